/*
 * Collects the hero's movement input and turns it into a position. The static requests act on the
 * current instance and do nothing without one. Arrow input is kept as one flag per direction, pad
 * and tilt input as one unit vector; UpdateMove adds both and keeps the hero inside a circle
 * around the origin. OnScreenResolution sets that circle's radius, and OnClearPlay returns
 * position and input to their starting state.
 */
#include "game/hero/Player.h"

#include "game/run/PlayManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/ui/UIEventManager.h"

#include "engine/device/Screen.h"

namespace Zibber {

namespace {

// Indexed by MOVE_DIRECTION; summed in this order.
constexpr std::array<Engine::Vector3, 4> kDirectionVectors{
    Engine::Vector3{-1.0f, 0.0f, 0.0f},
    Engine::Vector3{1.0f, 0.0f, 0.0f},
    Engine::Vector3{0.0f, 1.0f, 0.0f},
    Engine::Vector3{0.0f, -1.0f, 0.0f},
};

struct PlayerEvents {
    Tolvan::EventEx::Type<Player*> onMoveDirections;
};

// The reset replaces the contents and keeps the object, so references from onMoveDirections stay
// valid.
PlayerEvents& Events() {
    static PlayerEvents* events = [] {
        Tolvan::RegisterStaticReset([] { Events() = PlayerEvents{}; });
        return new PlayerEvents();
    }();
    return *events;
}

} // namespace

Tolvan::EventEx::Type<Player*>& Player::onMoveDirections() {
    return Events().onMoveDirections;
}

void Player::ReqAddMove(MOVE_DIRECTION direction) {
    if (Player* player = currentInstance())
        player->AddMoveDirection(direction);
}

void Player::ReqDelMove(MOVE_DIRECTION direction) {
    if (Player* player = currentInstance())
        player->DelMoveDirection(direction);
}

void Player::SetMoveDirection(Engine::Vector3 argDirection) {
    if (Player* player = currentInstance())
        player->m_dirForward = argDirection.normalized();
}

void Player::SetInputSpeed(float argSpeed) {
    if (Player* player = currentInstance())
        player->m_fInputSpeed = argSpeed;
}

Engine::Vector3 Player::position() {
    Player* player = currentInstance();
    return player != nullptr ? player->transform()->position() : Engine::Vector3::zero();
}

bool Player::IsMoving(MOVE_DIRECTION direction) const {
    return InRange(direction) && m_arrMoveDirection[static_cast<size_t>(direction)];
}

// A direction already held changes nothing and calls no event. One that is out of range sets no
// flag but still calls the event.
void Player::AddMoveDirection(MOVE_DIRECTION direction) {
    if (IsMoving(direction))
        return;
    if (InRange(direction))
        m_arrMoveDirection[static_cast<size_t>(direction)] = true;
    onMoveDirections().Call(this);
}

// IsMoving is false for an out-of-range direction, so the index below is valid.
void Player::DelMoveDirection(MOVE_DIRECTION direction) {
    if (!IsMoving(direction))
        return;
    m_arrMoveDirection[static_cast<size_t>(direction)] = false;
    onMoveDirections().Call(this);
}

// Unlike adding and removing, this does not call onMoveDirections.
void Player::ClearMoveDirections() {
    m_arrMoveDirection.fill(false);
}

void Player::UpdateMove() {
    const float speed = m_fMoveSpeed * m_fInputSpeed * PlayManager::deltaTime();

    // Opposite arrows cancel, so left, right and up together move straight up. The analogue
    // direction weighs as much as one arrow.
    Engine::Vector3 sum;
    for (size_t i = 0; i < kDirectionVectors.size(); ++i)
        if (m_arrMoveDirection[i])
            sum += kDirectionVectors[i];
    sum += m_dirForward;
    // Normalised so that two arrows at once are no faster than one.
    const Engine::Vector3 step = sum.normalized() * speed;

    Engine::Transform* self = transform();
    Engine::Vector3 next = self->position() + step;
    // Also when standing still, so a hero placed outside the circle is pulled onto its edge.
    if (next.magnitude() > m_fAdjustMoveRange)
        next = next.normalized() * m_fAdjustMoveRange;

    // Facing follows the wanted step, not the clamped position, so a hero held at the edge still
    // turns. A step without x keeps the last facing.
    if (Engine::SpriteRenderer* sprite = m_spritePlayer.Get()) {
        if (step.x < 0.0f)
            sprite->flipX(true);
        else if (step.x > 0.0f)
            sprite->flipX(false);
    }
    self->position(next);
}

void Player::OnClearPlay() {
    transform()->position(Engine::Vector3::zero());
    m_dirForward = Engine::Vector3::zero();
    m_fInputSpeed = 1.0f;
    ClearMoveDirections();
}

// The radius scales with the screen's aspect against the reference: a range of 4 with reference
// 720 x 1280 stays 4 on 1080 x 1920 and becomes about 3.56 on 1080 x 2160.
void Player::OnScreenResolution(Engine::Vector2 /*argResolution*/) {
    const float screenWidth = static_cast<float>(Engine::Screen::width());
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    // A zero reference width would make the radius infinite and let the hero leave the field.
    if (m_vecMoveRangeRes.y > 0.0f && m_vecMoveRangeRes.x > 0.0f && screenHeight >= 1.0f)
        m_fAdjustMoveRange =
            m_fMoveRange * (screenWidth / screenHeight) / (m_vecMoveRangeRes.x / m_vecMoveRangeRes.y);
    else
        m_fAdjustMoveRange = m_fMoveRange;
}

void Player::Start() {
    PlayManager::onClearPlay().Add(Tolvan::EventEx::Bind<&Player::OnClearPlay>(this));
    Tolvan::UIEventManager::onScreenResolution().AddObserver(
        Tolvan::EventEx::Bind<&Player::OnScreenResolution>(this), true);
}

// Both bindings hold this object, so they must be removed before it is gone.
void Player::OnDestroy() {
    StaticBehaviour::OnDestroy();
    PlayManager::onClearPlay().Delete(Tolvan::EventEx::Bind<&Player::OnClearPlay>(this));
    Tolvan::UIEventManager::onScreenResolution().DelObserver(
        Tolvan::EventEx::Bind<&Player::OnScreenResolution>(this));
}

// The collider is not examined: whatever enters the trigger requests the result unless the hero is
// invincible.
void Player::OnTriggerEnter2D(Engine::Collider2D* /*other*/) {
    if (!m_bInvincible)
        PlayManager::ReqResultPlay();
}

} // namespace Zibber
