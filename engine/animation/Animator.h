#pragma once
// The base of the components that play an animation on their object. Playback runs while the
// component is enabled and pauses while it is not, so other components start and hold an
// animation through the enabled switch alone (RandomAniPlayer does). This engine ships no
// animation clips: a component that animates (frames of a sprite, a property over time) derives
// from Animator and does its work in Update. Main thread only.

#include "engine/core/SceneObject.h"

namespace Engine {

class Animator : public Behaviour {
public:
    Animator() = default;
};

} // namespace Engine
