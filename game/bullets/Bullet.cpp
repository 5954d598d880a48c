#include "game/bullets/Bullet.h"

#include "game/tables/BulletData.h"
#include "game/tables/BulletSpawnData.h"
#include "game/run/Constants.h"
#include "game/sound/GameSounds.h"
#include "game/run/PlayManager.h"

#include "framework/behaviour/StaticReset.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/sound/SoundManager.h"

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <unordered_map>

namespace Zibber {

// What the step of one flight reads, copied from the bullet whenever it changes there, and the
// component's own switches as the engine's Update walk would test them (started, enabled and
// active). A torn-down bullet leaves an empty record (no bullet) until the records are packed.
struct Bullet::Flight {
    Bullet* bullet = nullptr;
    // The own object's transform, set at launch: it lives as long as the component.
    Engine::Transform* transform = nullptr;
    Engine::Vector3 localForward; // the up axis in the parent's space, set at launch
    float moveSpeed = 0.0f;
    float lifeTime = 0.0f;
    bool hasRow = false;
    bool started = false;
    bool enabled = false;

    static Flight Of(Bullet* owner) {
        Flight flight;
        flight.bullet = owner;
        return flight;
    }
};

namespace {

struct BulletStatics {
    std::unordered_map<std::string, std::shared_ptr<const Engine::Template>> s_dicBulletTemplates;
    std::unordered_map<std::string, Bullet::BulletStack> s_dicBulletStacks;
    std::vector<Engine::Ref<Bullet>> flying;
    // Every bullet's record, in the order the bullets were made, which is the order the
    // engine's walk would update them in.
    std::vector<Bullet::Flight> flights;
    std::size_t emptyFlights = 0; // records of torn-down bullets
    std::uint64_t launches = 0;
    bool clearSubscribed = false;
};

BulletStatics& State() {
    static BulletStatics* statics = [] {
        Tolvan::RegisterStaticReset([] { State() = BulletStatics{}; });
        return new BulletStatics();
    }();
    return *statics;
}

// The hook that steps the flights; kept across statics resets (a world reset removes it, and
// the next bullet made installs it again), so it is never installed twice.
Engine::HookId s_flightHook = 0;

// One class-wide reset handler instead of one subscription per bullet: every copy subscribing
// on its own would make each registration copy the whole handler list, which is quadratic in
// the number of bullets ever made. Idle bullets would ignore the call anyway.
void ClearAllFlying() {
    std::vector<Engine::Ref<Bullet>>& flying = State().flying;
    // Backwards, because each return moves the last entry into the returned one's place; a
    // bullet that cannot be returned stays and is passed over.
    for (std::size_t i = flying.size(); i-- > 0;) {
        if (i >= flying.size())
            continue;
        if (Bullet* bullet = flying[i].Get())
            bullet->OnClearPlay();
    }
}

// Formats a position for the log only when a log sink wants the line.
struct PositionText {
    Engine::Vector3 value;
    friend std::ostream& operator<<(std::ostream& out, const PositionText& p) {
        return out << '(' << p.value.x << ", " << p.value.y << ", " << p.value.z << ')';
    }
};

} // namespace

Bullet* Bullet::SpawnBullet(const std::shared_ptr<BulletData>& row, Engine::Transform* parent,
                            const BulletSpawnData* spawn) {
    if (!row || row->bulletResource().empty())
        return nullptr;
    BulletStatics& statics = State();
    BulletStack& stack = statics.s_dicBulletStacks[row->bulletResource()];

    Bullet* bullet = nullptr;
    if (!stack.empty()) {
        bullet = stack.back().Get();
        stack.pop_back();
        if (bullet != nullptr)
            bullet->m_bStacked = false;
        // Marked for destruction: gone at the end of the frame, so not worth reusing.
        if (bullet != nullptr && (bullet->isDestroying() || bullet->sceneObject()->isDestroying()))
            bullet = nullptr;
    }
    if (bullet == nullptr) {
        const std::shared_ptr<const Engine::Template> templ = GetTemplate(row->bulletResource());
        if (!templ)
            return nullptr;
        Engine::SceneObject* copy = templ->Instantiate(parent).Get();
        if (copy == nullptr)
            return nullptr;
        // A template may describe only the looks and the collider; the flight is this component.
        bullet = copy->GetComponent<Bullet>();
        if (bullet == nullptr)
            bullet = copy->AddComponent<Bullet>();
    }
    bullet->Initialzie(row);
    bullet->OnSpawn(spawn);
    ++statics.launches;
    return bullet;
}

void Bullet::DespawnBullet(Bullet* bullet) {
    if (bullet == nullptr)
        return;
    const std::string* path = bullet->resourcePath();
    if (path == nullptr || path->empty())
        return;
    BulletStack& stack = State().s_dicBulletStacks[*path];
    // The flag stands for "the stack holds it", so the check costs nothing with many bullets.
    if (bullet->m_bStacked)
        return;
    Tolvan::DebugEmpty::LogFormat("Bullet.DespawnBullet() pos = {0}, m_fLifeTime = {1}",
                                  PositionText{bullet->transform()->position()}, bullet->m_fLifeTime);
    bullet->OnDespawn();
    stack.push_back(bullet);
    bullet->m_bStacked = true;
}

std::shared_ptr<const Engine::Template> Bullet::GetTemplate(const std::string& path) {
    if (path.empty())
        return nullptr;
    auto& templates = State().s_dicBulletTemplates;
    if (auto it = templates.find(path); it != templates.end())
        return it->second;
    std::shared_ptr<const Engine::Template> templ = Engine::Resources::LoadTemplate(path);
    if (!templ)
        Tolvan::DebugEmpty::LogErrorFormat("Bullet.GetTemplate() - the resource does not exist. path = [{0}]",
                                           path);
    templates.emplace(path, templ);
    return templ;
}

void Bullet::WarmBulletStacks(const std::map<std::string, std::size_t>& counts, Engine::Transform* parent) {
    BulletStatics& statics = State();
    std::size_t all = 0;
    for (const auto& [path, count] : counts) {
        if (path.empty() || count == 0)
            continue;
        all += count;
        BulletStack& stack = statics.s_dicBulletStacks[path];
        std::size_t existing = 0;
        for (const Engine::Ref<Bullet>& idle : stack)
            existing += idle.Get() != nullptr ? 1 : 0;
        for (const Engine::Ref<Bullet>& flying : statics.flying) {
            const Bullet* bullet = flying.Get();
            const std::string* flyingPath = bullet != nullptr ? bullet->resourcePath() : nullptr;
            existing += flyingPath != nullptr && *flyingPath == path ? 1 : 0;
        }
        if (existing >= count)
            continue;
        const std::shared_ptr<const Engine::Template> templ = GetTemplate(path);
        if (!templ)
            continue;
        const std::size_t first = stack.size();
        stack.reserve(first + (count - existing));
        for (; existing < count; ++existing) {
            Engine::SceneObject* copy = templ->Instantiate(parent).Get();
            if (copy == nullptr)
                break;
            Bullet* bullet = copy->GetComponent<Bullet>();
            if (bullet == nullptr)
                bullet = copy->AddComponent<Bullet>();
            // The bank makes a clip on its first ask: here, not when the first bullet shows.
            if (!bullet->m_acShoot && !bullet->m_szShootClip.empty())
                bullet->m_acShoot = GameSounds::Get(bullet->m_szShootClip);
            stack.push_back(bullet);
            bullet->m_bStacked = true;
        }
        // The first made on top, so launches take them in the order they were made, as copies
        // made on demand would be; in that order their memory and their physics slots are walked
        // in sequence (the other way round, a frame of 50,000 bullets took a fifth longer).
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
        // Idle, like returned bullets (their rows come with their launches). All of them were
        // enabled together first, so the engine's lists of enabled sprites and colliders have
        // grown to hold them all at once.
        for (std::size_t i = first; i < stack.size(); ++i)
            if (Bullet* bullet = stack[i].Get())
                bullet->sceneObject()->SetActive(false);
    }
    statics.flying.reserve(all);
}

const Bullet::BulletStack* Bullet::GetBulletStack(const std::string& path) {
    if (path.empty())
        return nullptr;
    return &State().s_dicBulletStacks[path];
}

const std::vector<Engine::Ref<Bullet>>& Bullet::flyingBullets() {
    return State().flying;
}

std::uint64_t Bullet::launchCount() {
    return State().launches;
}

const std::string* Bullet::resourcePath() const {
    return m_bulletData ? &m_bulletData->bulletResource() : nullptr;
}

Engine::Vector3 Bullet::flightDirection() {
    return transform()->up();
}

void Bullet::Initialzie(std::shared_ptr<BulletData> row) {
    if (row) {
        m_bulletData = std::move(row);
        OwnFlight().hasRow = true;
    }
}

void Bullet::OnSpawn(const BulletSpawnData* spawn) {
    if (!m_bulletData)
        return;
    const float angleAdder = spawn != nullptr ? spawn->lastAngleAdder() : 0.0f;
    Engine::Transform* self = transform();
    const Engine::Vector3 start = m_bulletData->GetStartPosition(angleAdder);
    self->position(start);
    // From upright, so a zero direction (the hero on the start point) flies up rather than along
    // whatever this reused bullet flew last time.
    self->rotation(Engine::Quaternion::identity());
    self->up(m_bulletData->GetForward(start));
    // The up axis in the parent's space, once: the flight then steps the local position alone
    // instead of walking the hierarchy twice a frame. The parent holds still during flights.
    const Engine::Vector3 up = self->up();
    const Engine::Transform* parent = self->parent();
    const Engine::Vector3 localForward =
        parent != nullptr ? parent->InverseTransformPoint(start + up) - parent->InverseTransformPoint(start) : up;
    m_fMoveSpeed = m_bulletData->GetSpeed();
    m_fLifeTime = Engine::Time::time() + m_bulletData->lifeTime();
    Flight& flight = OwnFlight();
    flight.transform = self;
    flight.localForward = localForward;
    flight.moveSpeed = m_fMoveSpeed;
    flight.lifeTime = m_fLifeTime;
    JoinFlying();
    sceneObject()->SetActive(true);
}

void Bullet::OnDespawn() {
    m_fLifeTime = 0.0f;
    OwnFlight().lifeTime = 0.0f;
    LeaveFlying();
    sceneObject()->SetActive(false);
}

void Bullet::Destroy() {
    DespawnBullet(this);
}

void Bullet::OnClearPlay() {
    Destroy();
}

void Bullet::Awake() {
    BulletStatics& statics = State();
    if (!statics.clearSubscribed)
        statics.clearSubscribed = PlayManager::onClearPlay().Add(&ClearAllFlying);
}

Bullet::Bullet() {
    BulletStatics& statics = State();
    m_flightSlot = statics.flights.size();
    statics.flights.push_back(Flight::Of(this));
    if (!Engine::Runtime::HasHook(s_flightHook))
        s_flightHook = Engine::Runtime::AddHook(Engine::FramePhase::Update, &Bullet::FlyAll);
}

Bullet::~Bullet() {
    BulletStatics& statics = State();
    std::vector<Flight>& flights = statics.flights;
    if (m_flightSlot >= flights.size() || flights[m_flightSlot].bullet != this)
        return;
    flights[m_flightSlot] = Flight{};
    // Packed, in order, once most records are empty: a bullet is torn down only with its scene.
    if (++statics.emptyFlights * 2 < flights.size() + 64)
        return;
    std::size_t kept = 0;
    for (Flight& flight : flights) {
        if (flight.bullet == nullptr)
            continue;
        flight.bullet->m_flightSlot = kept;
        flights[kept++] = flight;
    }
    flights.resize(kept);
    statics.emptyFlights = 0;
}

Bullet::Flight& Bullet::OwnFlight() {
    std::vector<Flight>& flights = State().flights;
    if (m_flightSlot >= flights.size() || flights[m_flightSlot].bullet != this) {
        m_flightSlot = flights.size();
        flights.push_back(Flight::Of(this));
    }
    return flights[m_flightSlot];
}

void Bullet::FlyAll() {
    std::vector<Flight>& flights = State().flights;
    // Some records ahead, the transform a flight moves is fetched while this one moves its own:
    // a step is a few instructions, a fetch from memory hundreds of cycles.
    constexpr std::size_t kAhead = 32;
    float now = Engine::Time::time();
    float frameTime = PlayManager::deltaTime();
    // Only a return runs other code, so only a return can mark something for destruction.
    bool destroyPending = Engine::DestroyPending();
    // A failing return is reported once the other flights have had their step.
    std::exception_ptr failure;
    // By index, re-reading the size: a return runs the object's disable steps, which may make
    // bullets (records only join at the end) but tear none down within the frame.
    for (std::size_t i = 0; i < flights.size(); ++i) {
        if (i + kAhead < flights.size())
            if (const Engine::Transform* ahead = flights[i + kAhead].transform)
                ahead->PrefetchPlacement();
        const Flight& flight = flights[i];
        if (!flight.started || !flight.enabled || !flight.hasRow)
            continue;
        Bullet* bullet = flight.bullet;
        // Only while something is marked does a component have to be asked whether it is going.
        if (destroyPending && (bullet->isDestroying() || bullet->sceneObject()->isDestroying()))
            continue;
        if (now > flight.lifeTime) {
            try {
                bullet->Destroy();
            } catch (...) {
                failure = std::current_exception();
            }
            now = Engine::Time::time();
            frameTime = PlayManager::deltaTime();
            destroyPending = Engine::DestroyPending();
            continue;
        }
        const float step = flight.moveSpeed * frameTime;
        if (step != 0.0f && flight.transform != nullptr)
            flight.transform->localPosition(flight.transform->localPosition() + flight.localForward * step);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void Bullet::OnEnable() {
    OwnFlight().enabled = true;
}

void Bullet::Start() {
    OwnFlight().started = true;
}

void Bullet::OnDisable() {
    OwnFlight().enabled = false;
}

void Bullet::OnDestroy() {
    LeaveFlying();
    CachedBehaviour::OnDestroy();
}

void Bullet::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (other == nullptr)
        return;
    const int layer = other->sceneObject()->layer();
    if (layer == Constants::LAYER_PLAYER()) {
        Destroy();
    } else if (layer == Constants::LAYER_SCREEN()) {
        if (!m_acShoot && !m_szShootClip.empty())
            m_acShoot = GameSounds::Get(m_szShootClip);
        // Without a clip nothing would sound; asking for the manager would only create one.
        if (m_acShoot)
            if (Tolvan::SoundManager* sound = Tolvan::SoundManager::Instance())
                sound->PlayEffectGroup(m_acShoot);
    }
}

void Bullet::JoinFlying() {
    if (m_iFlyingIndex >= 0)
        return;
    std::vector<Engine::Ref<Bullet>>& flying = State().flying;
    m_iFlyingIndex = static_cast<std::ptrdiff_t>(flying.size());
    flying.push_back(this);
}

void Bullet::LeaveFlying() {
    if (m_iFlyingIndex < 0)
        return;
    std::vector<Engine::Ref<Bullet>>& flying = State().flying;
    const auto index = static_cast<std::size_t>(m_iFlyingIndex);
    m_iFlyingIndex = -1;
    if (index >= flying.size())
        return;
    if (index + 1 != flying.size()) {
        flying[index] = flying.back();
        if (Bullet* moved = flying[index].Get())
            moved->m_iFlyingIndex = static_cast<std::ptrdiff_t>(index);
    }
    flying.pop_back();
}

} // namespace Zibber
