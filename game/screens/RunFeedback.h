#pragma once
// What the player sees when a run starts and when it ends: a ring that grows out of the hero and
// fades (the start), and on the result a red flash over the screen that fades out and a short
// shake of the play camera. Flashes keep at least FLASH_INTERVAL apart, under three a second;
// the shake stays off while the "reduce motion" preference is on. Effects run on real time, as
// the field stands still on the result. Main thread only.

#include "framework/behaviour/CachedBehaviour.h"
#include "framework/persistence/PrefsValue.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace Zibber {

class Player;

class RunFeedback : public Tolvan::CachedBehaviour {
public:
    // The preference key of "reduce motion" (1 on, 0 or absent off); the options popup binds
    // its switch to reduceMotion().
    static constexpr const char* PREFS_REDUCE_MOTION = "PREFS_REDUCE_MOTION";
    static Tolvan::PrefsBool& reduceMotion();

    // Seconds between two flashes at least (a third of a second: under three a second).
    static constexpr float FLASH_INTERVAL = 0.34f;

    // Scene settings: the hero the ring starts from, the ring's sprite, the flash's full-screen
    // image and the camera to shake.
    Engine::Ref<Player> m_hero;
    Engine::Ref<Engine::SpriteRenderer> m_ring;
    Engine::Ref<Engine::UI::Image> m_flash;
    Engine::Ref<Engine::Camera> m_camera;
    float m_fRingSeconds = 0.5f;
    float m_fRingFrom = 0.4f; // world units across
    float m_fRingTo = 2.6f;
    float m_fFlashSeconds = 0.3f;
    float m_fFlashAlpha = 0.45f;
    float m_fShakeSeconds = 0.25f;
    float m_fShakeAmplitude = 0.12f; // world units

    // Starts the ring at the hero.
    void OnPlayStarted();
    // Flashes (unless one began less than FLASH_INTERVAL ago) and shakes unless motion is reduced.
    void OnPlayResult();

    // Whether each effect is running, and how many flashes have begun since creation.
    bool isRingShowing() const { return m_fRingLeft > 0.0f; }
    bool isFlashing() const { return m_fFlashLeft > 0.0f; }
    bool isShaking() const { return m_fShakeLeft > 0.0f; }
    int flashCount() const { return m_iFlashes; }

protected:
    void Start() override;
    void OnDestroy() override;
    // After every other step, so the shake offsets the camera where the framing left it.
    void LateUpdate() override;

private:
    float m_fRingLeft = 0.0f;
    float m_fFlashLeft = 0.0f;
    float m_fShakeLeft = 0.0f;
    float m_fLastFlashAt = -1000.0f; // real seconds
    int m_iFlashes = 0;
    Engine::Vector3 m_shakeBase{};
    Engine::Vector3 m_shakeOffset{};
};

} // namespace Zibber
