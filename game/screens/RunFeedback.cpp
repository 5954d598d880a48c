/*
 * Turns the play manager's start and result events into three effects, each driven by its own
 * countdown in unscaled seconds. The event handlers load the countdowns; LateUpdate then draws
 * each effect from the share of time left and counts it down, hiding the ring or flash, or putting
 * the camera back, once it has run out. An effect whose scene reference is missing is skipped
 * without disturbing the others.
 */
#include "game/screens/RunFeedback.h"

#include "game/hero/Player.h"
#include "game/run/PlayManager.h"
#include "game/screens/ScreenStyle.h"

#include "framework/behaviour/StaticReset.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Zibber {

Tolvan::PrefsBool& RunFeedback::reduceMotion() {
    // Built on the first call and not deleted. The reset assigns a fresh PrefsBool to the same
    // object, so a reference taken earlier stays valid across it.
    static auto* pref = [] {
        Tolvan::RegisterStaticReset([] { reduceMotion() = Tolvan::PrefsBool(PREFS_REDUCE_MOTION, false); });
        return new Tolvan::PrefsBool(PREFS_REDUCE_MOTION, false);
    }();
    return *pref;
}

void RunFeedback::Start() {
    CachedBehaviour::Start();
    PlayManager::onPlayStarted().Add(Tolvan::EventEx::Bind<&RunFeedback::OnPlayStarted>(this));
    PlayManager::onPlayResult().Add(Tolvan::EventEx::Bind<&RunFeedback::OnPlayResult>(this));
    if (Engine::SpriteRenderer* ring = m_ring.Get())
        ring->enabled(false);
    if (Engine::UI::Image* flash = m_flash.Get())
        flash->enabled(false);
}

void RunFeedback::OnDestroy() {
    PlayManager::onPlayStarted().Delete(Tolvan::EventEx::Bind<&RunFeedback::OnPlayStarted>(this));
    PlayManager::onPlayResult().Delete(Tolvan::EventEx::Bind<&RunFeedback::OnPlayResult>(this));
    CachedBehaviour::OnDestroy();
}

void RunFeedback::OnPlayStarted() {
    Engine::SpriteRenderer* ring = m_ring.Get();
    Player* hero = m_hero.Get();
    // Without both ring and hero the countdown stays untouched, so isRingShowing() does not report
    // a ring that could not be drawn.
    if (ring == nullptr || hero == nullptr)
        return;
    ring->transform()->position(hero->transform()->position());
    m_fRingLeft = m_fRingSeconds;
}

void RunFeedback::OnPlayResult() {
    const float now = Engine::Time::unscaledTime();
    // With results at 10.0 s and 10.2 s the second is only 0.2 s later, below 0.34, so it neither
    // flashes nor counts. The starting value of -1000 lets the first result through.
    if (m_flash.Get() != nullptr && now - m_fLastFlashAt >= FLASH_INTERVAL) {
        m_fLastFlashAt = now;
        m_fFlashLeft = m_fFlashSeconds;
        ++m_iFlashes;
    }
    if (m_camera.Get() != nullptr && !reduceMotion().Value()) {
        if (!isShaking())
            m_shakeBase = m_camera.Get()->transform()->position();
        // A result during a shake starts the countdown over; m_shakeOffset is kept, as LateUpdate
        // still has to take it off the camera.
        m_fShakeLeft = m_fShakeSeconds;
    }
}

void RunFeedback::LateUpdate() {
    const float dt = Engine::Time::unscaledDeltaTime();
    if (Engine::SpriteRenderer* ring = m_ring.Get()) {
        // Decided before the countdown is lowered, so the frame in which the time runs out is
        // still drawn and the next one disables the renderer.
        const bool showing = m_fRingLeft > 0.0f;
        if (showing) {
            // With the default settings and 0.25 s of 0.5 s left, t is 0.5: the ring is 0.4 + 2.2
            // * 0.5 = 1.5 units across at half opacity.
            const float t = 1.0f - m_fRingLeft / m_fRingSeconds; // 0 .. 1
            const float across = m_fRingFrom + (m_fRingTo - m_fRingFrom) * t;
            ring->size({across, across});
            Engine::Color color = ScreenStyle::HERO;
            color.a = 1.0f - t;
            ring->color(color);
            m_fRingLeft -= dt;
        }
        if (ring->enabled() != showing)
            ring->enabled(showing);
    }
    if (Engine::UI::Image* flash = m_flash.Get()) {
        const bool showing = m_fFlashLeft > 0.0f;
        if (showing) {
            Engine::Color color = ScreenStyle::HIT_FLASH;
            color.a = m_fFlashAlpha * (m_fFlashLeft / m_fFlashSeconds);
            flash->color(color);
            m_fFlashLeft -= dt;
        }
        if (flash->enabled() != showing)
            flash->enabled(showing);
    }
    if (Engine::Camera* camera = m_camera.Get(); camera != nullptr && m_fShakeLeft > 0.0f) {
        // The framing may have moved the camera since the last frame: the base is where it
        // stands less this shake's own offset.
        m_shakeBase = camera->transform()->position() - m_shakeOffset;
        m_fShakeLeft -= dt;
        if (m_fShakeLeft <= 0.0f || reduceMotion().Value()) {
            // With the offset cleared, the position set below is the bare base, so the camera ends
            // without a leftover shift. Turning "reduce motion" on during a shake ends it here
            // too.
            m_fShakeLeft = 0.0f;
            m_shakeOffset = {};
        } else {
            // Halfway through the default 0.25 s the fade is 0.5, so each axis moves by at most
            // 0.06 units. The differing factors on the phase keep the two axes from swinging in
            // step.
            const float fade = m_fShakeLeft / m_fShakeSeconds;
            const float phase = m_fShakeLeft * 60.0f;
            m_shakeOffset = {std::sin(phase * 1.7f) * m_fShakeAmplitude * fade,
                             std::cos(phase * 2.3f) * m_fShakeAmplitude * fade, 0.0f};
        }
        camera->transform()->position(m_shakeBase + m_shakeOffset);
    }
}

} // namespace Zibber
