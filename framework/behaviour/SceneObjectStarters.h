#pragma once
// Small scene components that make or switch on listed scene objects when the scene starts, and
// one that removes its object after a set time. Main thread only.

#include "engine/animation/ParticleSystem.h"
#include "framework/behaviour/BehaviourPool.h"

#include <limits>
#include <vector>

namespace Tolvan {

// Copies each template of m_objAwakes under its transform when created, and of m_objStarts
// before its first frame, in list order; empty entries are skipped.
class SceneObjectInstantiater : public CachedBehaviour {
public:
    std::vector<ObjectTemplate> m_objAwakes;
    std::vector<ObjectTemplate> m_objStarts;

protected:
    void Awake() override;
    void Start() override;
};

// Activates every scene object of m_objAwakes when created, and of m_objStarts before its first
// frame; missing ones are skipped.
class SceneObjectActivator : public CachedBehaviour {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> m_objAwakes;
    std::vector<Engine::Ref<Engine::SceneObject>> m_objStarts;

protected:
    void Awake() override;
    void Start() override;
};

// m_fTime seconds of game time after each enabling, deactivates its object (m_bDisable) or
// destroys it; it fires once per enabling.
class DestroyTimer : public Engine::Behaviour {
public:
    float m_fTime = 1.0f;
    bool m_bDisable = false;
    float m_fDestroyTime = std::numeric_limits<float>::max();

protected:
    void OnEnable() override;
    void Update() override;
};

// A pooled particle effect that goes back to its pool by itself once the effect has ended.
class PooledParticle : public PooledBehaviour<PooledParticle> {
public:
    // The effect; found on the object or its children when created, unless set.
    Engine::Ref<Engine::ParticleSystem> m_particleSystem;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void RestoreDefault(const ObjectTemplate& argTemplate) override;
};

} // namespace Tolvan
