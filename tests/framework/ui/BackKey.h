#pragma once
// One press of the back key, as the escape key that goes down in one frame and up in the next.

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace UITest {

inline void PressBack() {
    Engine::InputFeed::KeyDown(Engine::KeyCode::Escape);
    Engine::Runtime::Step();
    Engine::InputFeed::KeyUp(Engine::KeyCode::Escape);
    Engine::Runtime::Step();
}

} // namespace UITest
