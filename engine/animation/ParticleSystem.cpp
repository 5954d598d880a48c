/*
 * Derives an effect's life from a play flag and a game-time start stamp.
 */
#include "engine/animation/ParticleSystem.h"

#include "engine/core/Time.h"

namespace Engine {

void ParticleSystem::Play() {
    m_playing = true;
    m_startTime = Time::timeAsDouble();
}

void ParticleSystem::Stop() { m_playing = false; }

void ParticleSystem::Clear() { m_startTime = Time::timeAsDouble(); }

// Running out of time leaves m_playing set, so isPlaying() can still be true when this is false.
bool ParticleSystem::IsAlive() const {
    if (!m_playing)
        return false;
    return duration <= 0.0f || Time::timeAsDouble() - m_startTime < static_cast<double>(duration);
}

} // namespace Engine
