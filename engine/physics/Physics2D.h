#pragma once
// The scene's 2D trigger physics: one process-wide PhysicsWorld holding the shapes of every
// enabled collider, stepped once per frame in the frame loop's physics phase. A step moves each
// collider's shape to its object, finds the contacts that began, and only then delivers them:
// for each new pair, first the earlier-enabled collider's object, then the other's, each gets
// OnTriggerEnter2D(the other collider). Both sides come from the buffered pair, so a handler
// that deactivates or destroys its own object does not keep the other side from its call; a
// side whose object (or collider) is destroyed by then is skipped. Main thread only.

#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Collider2D;

class Physics2D {
public:
    // The scene's world, created on first use with the project's layer settings (lives for the
    // process). Its cellSize may be tuned; its shapes belong to the colliders.
    static PhysicsWorld& world();

    // One physics step: sync, step and deliver as above. The frame loop runs it in its physics
    // phase while any collider is enabled (the hook is added with the first and removed with the
    // last). Ignored when called from a trigger handler.
    static void Simulate();

    // The project's layer collision matrix (PhysicsLayers::Project()).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true) {
        PhysicsLayers::Project().IgnoreLayerCollision(layerA, layerB, ignore);
    }
    static bool GetIgnoreLayerCollision(int layerA, int layerB) {
        return PhysicsLayers::Project().GetIgnoreLayerCollision(layerA, layerB);
    }

    // Number of colliders in the world now (enabled, on active objects).
    static int colliderCount();
    // Makes room for `colliders` enabled colliders at once in the list and the world, so that a
    // frame reaching that many allocates nothing.
    static void Reserve(int colliders);

private:
    friend class Collider2D;
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);
    // Takes a registered collider's changed settings into the world's copy.
    static void Refresh(const Collider2D* collider);
};

} // namespace Engine
