#pragma once
// A stock set of arcade sounds as synthesiser descriptions: three music loops, two jingles, one
// short sound per bullet kind and the popup clicks. A game renders the ones it wants once at
// start-up (Render in Synth.h) and hands the buffers to its audio device.

#include "engine/synth/Synth.h"

namespace Engine::Synth::Presets {

// Calm music for the lobby; loops seamlessly.
Sequence LobbyLoop();
// Driving music during a run; loops seamlessly.
Sequence PlayingLoop();
// Quiet music under the result screen; loops seamlessly.
Sequence ResultLoop();
// A rising flourish when a run starts (about one second).
Sequence StartJingle();
// A falling-then-resolving phrase when a run ends (about 1.5 seconds).
Sequence ResultJingle();
// Number of distinct bullet sounds; BulletShot wraps other kinds onto these.
inline constexpr int kBulletKinds = 6;
// A short (under 0.3 s) sound for a bullet of the given kind; any int is accepted (negative and
// large kinds wrap), so each bullet table row can name its own.
Sequence BulletShot(int kind);
// The popup open and close clicks (under 0.1 s).
Sequence PopupOpen();
Sequence PopupClose();

} // namespace Engine::Synth::Presets
