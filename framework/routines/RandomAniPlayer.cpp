/*
 * Switches the animator off in Start, then leaves it to a routine to wait out the random delay and
 * switch it on again.
 */
#include "framework/routines/RandomAniPlayer.h"

#include "engine/device/Random.h"
#include "framework/routines/RoutineBehaviour.h"

#include <utility>

namespace Tolvan {

void RandomAniPlayer::Start() {
    m_animator = GetComponent<Engine::Animator>();
    if (Engine::Animator* animator = m_animator.Get())
        animator->enabled(false);
    StartRoutine(CoPlayAfter(Engine::Random::Range(m_delayMin, m_delayMax)));
}

Engine::Routine RandomAniPlayer::CoPlayAfter(float delay) {
    // Named first: GCC 12 destroys a conditional's temporary routine twice inside co_yield.
    Engine::Routine wait = m_unscaledTime ? RoutineBehaviour::CoWaitForUnscaledSeconds(delay)
                                          : RoutineBehaviour::CoWaitForSeconds(delay);
    co_yield std::move(wait);
    // Resolved again after the wait, since the animator may have been destroyed in the meantime;
    // then there is nothing to switch on.
    if (Engine::Animator* animator = m_animator.Get())
        animator->enabled(true);
}

} // namespace Tolvan
