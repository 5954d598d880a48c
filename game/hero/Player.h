#pragma once
// The hero: collects held arrows and an analogue direction from the controllers, moves at a
// fixed speed inside a circle around the field's centre while a run is playing, faces the side it
// moves to, and ends the run on its first trigger contact. One current hero at a time; the
// controllers reach it through the static requests and never keep a reference. Main thread only.

#include "framework/behaviour/StaticBehaviour.h"
#include "framework/events/EventEx.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/SpriteRenderer.h"

#include <array>

namespace Zibber {

class Player : public Tolvan::StaticBehaviour<Player> {
public:
    // The arrow directions; values outside LEFT..DOWN are never held.
    enum class MOVE_DIRECTION : int {
        NONE = -1,
        LEFT = 0,  // (-1, 0, 0)
        RIGHT = 1, // (1, 0, 0)
        UP = 2,    // (0, 1, 0)
        DOWN = 3,  // (0, -1, 0)
        COUNT = 4, // number of directions
    };

    // Radius, in world units, of the circle around the world origin the hero may not leave, at
    // the reference screen shape. Scene setting.
    float m_fMoveRange = 2.0f;
    // Reference screen size (width, height) for m_fMoveRange; only the ratio matters. Scene setting.
    Engine::Vector2 m_vecMoveRangeRes{720.0f, 1280.0f};
    // When set, contacts do not end the run. Scene setting.
    bool m_bInvincible = false;
    // The hero's sprite, flipped to face the side it moves to; optional, not owned. Scene setting.
    Engine::Ref<Engine::SpriteRenderer> m_spritePlayer;
    // Speed in world units per second at full input. Scene setting.
    float m_fMoveSpeed = 0.0f;

    // Raised with the hero (transient pointer) whenever a held direction is added or removed.
    static Tolvan::EventEx::Type<Player*>& onMoveDirections();

    // Marks the direction as held on the current hero; nothing without one.
    static void ReqAddMove(MOVE_DIRECTION direction);
    // Marks the direction as released on the current hero; nothing without one.
    static void ReqDelMove(MOVE_DIRECTION direction);
    // Sets the current hero's analogue direction, scaled to unit length (a zero vector stays
    // zero); nothing without a hero.
    static void SetMoveDirection(Engine::Vector3 argDirection);
    // Sets the current hero's speed factor from the analogue controller (normally 0 to 1);
    // nothing without a hero.
    static void SetInputSpeed(float argSpeed);
    // The current hero's world position, or (0, 0, 0) without a hero.
    static Engine::Vector3 position();

    // Whether the direction is held; false for values outside LEFT..DOWN.
    bool IsMoving(MOVE_DIRECTION direction) const;
    // Marks the direction held and raises onMoveDirections, unless it was already held. A value
    // outside LEFT..DOWN marks nothing but still raises the event.
    void AddMoveDirection(MOVE_DIRECTION direction);
    // Marks the direction released and raises onMoveDirections, if it was held.
    void DelMoveDirection(MOVE_DIRECTION direction);
    // Releases all four directions without raising onMoveDirections.
    void ClearMoveDirections();

    // The movement step, every frame in every status: moves by speed x input x the run's frame
    // time along the summed directions, then keeps the hero inside the circle.
    void UpdateMove();
    // Handler of PlayManager::onClearPlay: back to the origin with all input forgotten.
    void OnClearPlay();
    // Handler of UIEventManager::onScreenResolution: recomputes the radius for the engine's
    // current screen shape (the value given is not used).
    void OnScreenResolution(Engine::Vector2 argResolution);

    // The radius in use, in world units, for the current screen shape.
    float adjustMoveRange() const { return m_fAdjustMoveRange; }
    // The analogue direction: unit length or zero.
    Engine::Vector3 dirForward() const { return m_dirForward; }
    // The analogue speed factor.
    float inputSpeed() const { return m_fInputSpeed; }

protected:
    void Start() override;
    void Update() override { UpdateMove(); }
    void OnDestroy() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    static constexpr int kDirectionCount = static_cast<int>(MOVE_DIRECTION::COUNT);
    static bool InRange(MOVE_DIRECTION direction) {
        return static_cast<int>(direction) >= 0 && static_cast<int>(direction) < kDirectionCount;
    }

    float m_fAdjustMoveRange = 0.0f;
    std::array<bool, kDirectionCount> m_arrMoveDirection{};
    Engine::Vector3 m_dirForward;
    float m_fInputSpeed = 1.0f;
};

} // namespace Zibber
