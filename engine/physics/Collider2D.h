#pragma once
// Trigger colliders: components that put a circle or a box of their scene object into the
// scene's physics world (Physics2D) while they are enabled and their object is active. Each
// physics step moves the shape to the object's world position, rotation and scale, on the
// object's layer. When a contact begins, every component of both objects gets
// OnTriggerEnter2D(other collider). Main thread only.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Physics2D;

// Base of the colliders. Owned by its scene object like every component.
class Collider2D : public Behaviour {
public:
    // What the collider says about its shape, apart from where its object is. Physics2D keeps a
    // copy of it for each collider in the world (the setters keep it current), so that a step
    // reads only the object's transform and layer.
    struct Settings {
        ShapeType type = ShapeType::Circle;
        bool isTrigger = true;
        bool isArea = false;
        Vector2 offset;
        float radius = 0.5f;     // circles, local units
        Vector2 size{1.0f, 1.0f}; // boxes, local units
    };

    // Whether this collider is a trigger. Contacts are reported for pairs in which at least one
    // collider is a trigger; this engine has no solid collisions. Default true.
    bool isTrigger() const { return m_settings.isTrigger; }
    void isTrigger(bool value) { Change(m_settings.isTrigger, value); }
    // Whether the shape is an area (ShapeDef::isArea): a large trigger many objects pass
    // through, such as the visible field, that keeps no pair with what stays inside it. Its
    // contacts are reported exactly as without. Default false.
    bool isArea() const { return m_settings.isArea; }
    void isArea(bool value) { Change(m_settings.isArea, value); }
    // Centre of the shape relative to the object, in its local space (scaled and rotated with it).
    Vector2 offset() const { return m_settings.offset; }
    void offset(Vector2 value) { Change(m_settings.offset, value); }
    // The scene object whose components receive this collider's contacts. Transient.
    SceneObject* attachedObject() const { return sceneObject(); }
    // The kind of shape.
    ShapeType shapeType() const { return m_settings.type; }

    // The shape as it is placed in the world now: object position and offset, lossy scale, the
    // object's rotation about z (boxes), the object's layer and this collider's switches.
    ShapeDef WorldShape() const;

protected:
    explicit Collider2D(ShapeType type) { m_settings.type = type; }
    // Joins and leaves the physics world; subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

    // Sets one setting and passes the change on to the world's copy.
    template <class T>
    void Change(T& setting, T value) {
        setting = value;
        if (m_registryIndex >= 0)
            SettingsChanged();
    }

    Settings m_settings;

private:
    friend class Physics2D;
    // Whether a parent is a root that adds its position and nothing else (unturned, unscaled),
    // like the game's parent of the bullets: its children's world placement is its position plus
    // their local one, exactly what the walk up the hierarchy computes, without the walk.
    static bool AddsOnlyPosition(const Transform* parent);
    // Writes into `def` the shape of a collider with these settings and owner on an object with
    // this transform and layer, leaving its enabled switch alone (the step's sync). `flatParent`
    // is AddsOnlyPosition(transform.parent()), which the step works out once for the colliders
    // that share a parent.
    static void PlaceShape(const Settings& settings, uint64_t owner, const Transform& transform, bool flatParent,
                           int layer, ShapeDef& def);
    void SettingsChanged();
    // The shape's owner: this collider's registry handle.
    uint64_t Owner() const;

    ShapeId m_shape;          // in Physics2D::world() while enabled and active
    int m_registryIndex = -1; // place among the registered colliders, -1 when out
};

// A circle collider; its radius scales with the larger of the object's x and y scale.
class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ShapeType::Circle) {}
    // Radius in local units; default 0.5.
    float radius() const { return m_settings.radius; }
    void radius(float value) { Change(m_settings.radius, value); }
};

// A box collider, turned with the object about z and scaled by its x and y scale.
class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(ShapeType::Box) {}
    // Width and height in local units; default (1, 1).
    Vector2 size() const { return m_settings.size; }
    void size(Vector2 value) { Change(m_settings.size, value); }
};

} // namespace Engine
