#pragma once
// A particle effect as the pooled effects see it: played, stopped and cleared, alive while it
// plays for its duration. This engine draws no particles; an effect that shows something derives
// from it and draws in Update. Main thread only.

#include "engine/core/SceneObject.h"

namespace Engine {

class ParticleSystem : public Behaviour {
public:
    // Seconds of game time one play lasts; 0 or less: until stopped.
    float duration = 1.0f;

    // Starts (or restarts) the effect at the current game time.
    void Play();
    // Ends the effect; it is no longer alive.
    void Stop();
    // Forgets the emitted particles (nothing to forget here beyond the play).
    void Clear();
    // Whether the effect is playing and its duration has not run out.
    bool IsAlive() const;
    bool isPlaying() const { return m_playing; }

private:
    bool m_playing = false;
    double m_startTime = 0.0;
};

} // namespace Engine
