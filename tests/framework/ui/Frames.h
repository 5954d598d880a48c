#pragma once
// Runs the engine's frame loop for a number of frames (1/60 s each without a backend).

#include "engine/core/Runtime.h"

namespace UITest {

inline void Frames(int count) {
    for (int i = 0; i < count; ++i)
        Engine::Runtime::Step();
}

} // namespace UITest
