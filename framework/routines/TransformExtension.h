#pragma once
// Helpers on transforms: layers and children of a hierarchy, and the motion routines that move,
// jump, scale, rotate or resize an object over a time of game seconds. A motion routine records
// its start at its first step (a duration of 0 or less sets the destination at once instead),
// moves nothing in that step, and sets the exact destination at the step where the duration has
// passed. It ends without effect when its transform is absent or gone. Main thread only.

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "framework/routines/JumpData.h"

namespace Engine::UI {
class RectTransform;
}

namespace Tolvan {

class TransformExtension {
public:
    // The layer (physics and drawing) of the object and of all its descendants.
    static void SetLayerRecursively(Engine::Transform* source, int argLayer);
    // The same for the descendants only.
    static void SetChildLayer(Engine::Transform* source, int argLayer);
    // From the last child to the first: detaches the child and destroys its scene object (at the
    // end of the frame).
    static void DestroyChildren(Engine::Transform* source);

    // World position, at `speed` units per second: CoMoveFor with the distance over `speed` as
    // its duration (0, so at once, for a speed of 0 or less).
    static Engine::Routine CoMoveTo(Engine::Ref<Engine::Transform> transform, Engine::Vector3 destination,
                                    float speed);
    // World position, linear from the start to `destination`.
    static Engine::Routine CoMoveFor(Engine::Ref<Engine::Transform> transform, Engine::Vector3 destination,
                                     float duration);
    // World position, linear toward the destination transform's position plus `offset`, re-read at
    // every step so a moving target is followed. Ends without effect once the destination is gone.
    static Engine::Routine CoMoveFor(Engine::Ref<Engine::Transform> transform,
                                     Engine::Ref<Engine::Transform> destination, float duration,
                                     Engine::Vector3 offset = Engine::Vector3::zero());
    // World position along a throw arc in the x-y plane that lands on `destination` (x and y)
    // after jumpData.duration(), launched upward at jumpData.power(); z stays the start's.
    static Engine::Routine CoJumpFor(Engine::Ref<Engine::Transform> transform, Engine::Vector3 destination,
                                     JumpData jumpData);
    // Local scale, linear per component; the float form scales all three alike.
    static Engine::Routine CoScaleFor(Engine::Ref<Engine::Transform> transform, float fScale, float duration);
    static Engine::Routine CoScaleFor(Engine::Ref<Engine::Transform> transform, Engine::Vector3 destScale,
                                      float duration);
    // Local rotation, linear per Euler angle (degrees) from the start angles, each taken in
    // -180..180: from 270 to 0 turns through 90 degrees.
    static Engine::Routine CoRotateFor(Engine::Ref<Engine::Transform> transform, Engine::Vector3 destRotation,
                                       float duration);
    // Local rotation, a normalised linear blend of the start and destination rotations.
    static Engine::Routine CoRotateFor(Engine::Ref<Engine::Transform> transform,
                                       Engine::Quaternion destRotation, float duration);
    // Size (x and y) of a UI rectangle, linear per component.
    static Engine::Routine CoSizingFor(Engine::Ref<Engine::UI::RectTransform> transform,
                                       Engine::Vector2 destSize, float duration);
};

} // namespace Tolvan
