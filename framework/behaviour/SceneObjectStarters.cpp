/*
 * Ties small scene components to the engine's lifecycle calls. Two of them walk their lists once
 * in Awake and once in Start, and a timer compares a deadline with game time. The pooled effect is
 * found in Awake, played on enabling, polled in Update until it ends, and stopped and cleared by
 * RestoreDefault.
 */
#include "framework/behaviour/SceneObjectStarters.h"

#include "engine/core/Time.h"
#include "framework/behaviour/SceneObjectExtensions.h"

namespace Tolvan {

namespace {
void InstantiateAll(const std::vector<ObjectTemplate>& templates, Engine::Transform* parent) {
    for (const ObjectTemplate& entry : templates)
        if (entry)
            entry->Instantiate(parent);
}
} // namespace

void SceneObjectInstantiater::Awake() { InstantiateAll(m_objAwakes, transform()); }
void SceneObjectInstantiater::Start() { InstantiateAll(m_objStarts, transform()); }

void SceneObjectActivator::Awake() { SceneObjectExtensions::SetActiveAll(m_objAwakes, true); }
void SceneObjectActivator::Start() { SceneObjectExtensions::SetActiveAll(m_objStarts, true); }

// Enabled at time 10 with m_fTime 1, the deadline is 11, and the first Update later than 11 acts.
void DestroyTimer::OnEnable() { m_fDestroyTime = Engine::Time::time() + m_fTime; }

void DestroyTimer::Update() {
    if (!(m_fDestroyTime < Engine::Time::time()))
        return;
    // Moving the deadline out of reach keeps later updates from firing again until OnEnable sets a
    // new one.
    m_fDestroyTime = std::numeric_limits<float>::max();
    if (m_bDisable)
        sceneObject()->SetActive(false);
    else
        Engine::Destroy(sceneObject());
}

void PooledParticle::Awake() {
    if (!m_particleSystem)
        m_particleSystem = Engine::Ref<Engine::ParticleSystem>(GetComponentInChildren<Engine::ParticleSystem>(true));
}

void PooledParticle::OnEnable() {
    if (Engine::ParticleSystem* effect = m_particleSystem.Get())
        effect->Play();
}

void PooledParticle::Update() {
    Engine::ParticleSystem* effect = m_particleSystem.Get();
    if (effect != nullptr && m_bInPool && !effect->IsAlive())
        BackToPool();
}

void PooledParticle::RestoreDefault(const ObjectTemplate&) {
    if (Engine::ParticleSystem* effect = m_particleSystem.Get()) {
        effect->Stop();
        effect->Clear();
    }
}

} // namespace Tolvan
