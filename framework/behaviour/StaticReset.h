#pragma once
// Process-wide state of the behaviour bases (singleton instances, quit flags, registered keys) is
// meant to live as long as the process. A test that starts a fresh engine world calls
// ResetBehaviourStatics() after Engine::Runtime::Reset() so each test begins as a new process would.

namespace Tolvan {

// Adds a function that returns one class's statics to their first-use state. Called once per class.
void RegisterStaticReset(void (*reset)());

// Runs every registered reset, in registration order. Not for use during a frame.
void ResetBehaviourStatics();

} // namespace Tolvan
