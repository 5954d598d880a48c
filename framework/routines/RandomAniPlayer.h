#pragma once
// A component that holds the animation of its object back for a random delay: before its first
// frame it switches the object's animation player (Engine::Animator) off, and back on after a
// delay drawn uniformly between m_delayMin and m_delayMax seconds. Main thread only.

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"

namespace Tolvan {

class RandomAniPlayer : public Engine::Behaviour {
public:
    float m_delayMin = 0.0f; // seconds
    float m_delayMax = 0.0f; // seconds
    // Wait on unscaled time (runs on while the game is paused) instead of game time.
    bool m_unscaledTime = false;

protected:
    void Start() override;

private:
    Engine::Routine CoPlayAfter(float delay);

    Engine::Ref<Engine::Animator> m_animator; // the animation player of this object, taken at Start
};

} // namespace Tolvan
