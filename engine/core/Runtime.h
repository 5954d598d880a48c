#pragma once
// The frame loop. One frame, in order:
//   1. input: the backend polls window and input events, then the Input hooks run
//   2. time: game time is sampled (scaled by Time::timeScale)
//   3. physics: the Physics hooks run (the physics step delivers trigger-enter calls)
//   4. Start of components that have not started, then Update of every enabled component,
//      both in creation order, then the Update hooks (systems that step many objects at once)
//   5. routines take their step
//   6. LateUpdate
//   7. rendering: the Render hooks, then the backend renders
//   8. routines waiting for the end of the frame
//   9. the backend presents, then the Present hooks run
//  10. end of frame: objects and components destroyed during the frame are torn down, and a
//      requested scene load happens
// Subsystems install their phase as a hook; core never depends on them. Main thread only.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace Engine {

// What a platform backend does for the frame loop. Small and fixed; SDL and headless implement it.
class Backend {
public:
    virtual ~Backend() = default;
    // Reads pending window and input events into the engine's input state.
    virtual void PollEvents() = 0;
    // Draws the world (after the Render hooks).
    virtual void Render() = 0;
    // Shows the drawn frame, waiting for vertical sync or the target frame rate if it paces.
    virtual void Present() = 0;
    // Seconds on a monotonic clock; only differences matter.
    virtual double Now() = 0;
    // True once the player or the system asked the application to close.
    virtual bool ShouldQuit() = 0;
    // The drawable size, in pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
};

// The phases a subsystem can hook into (see the frame above).
enum class FramePhase { Input, Physics, Update, Render, Present };

// Identifies an installed hook; 0 means none.
using HookId = uint64_t;

class Runtime {
public:
    // Installs the backend the loop drives, replacing (and destroying) the previous one; nullptr
    // returns to the built-in clock, which advances 1/60 s per frame and has no window. Returns
    // the backend, owned by the runtime until replaced or Reset. Restarts real time at 0.
    static Backend* SetBackend(std::unique_ptr<Backend> backend);
    // The installed backend, or nullptr for the built-in clock. Transient.
    static Backend* backend();

    // Adds a hook that runs in `phase` every frame, after the hooks added before it.
    static HookId AddHook(FramePhase phase, std::function<void()> hook);
    // Removes a hook; unknown ids are ignored. Safe to call from within a hook.
    static void RemoveHook(HookId id);
    // Whether the hook is installed (Reset removes every hook).
    static bool HasHook(HookId id);

    // Runs one frame. Ignored when called from within a frame.
    static void Step();
    // Runs frames until the backend asks to quit, or `maxFrames` frames when it is > 0.
    // Returns the number of frames run (0 when called from within a frame).
    static int Run(int maxFrames = 0);
    // True while Step is running.
    static bool inFrame();

    // Sends the application messages to every awake component of every active object.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();
    // Sends the layout message to every enabled component (after a screen size change).
    static void SendRectTransformDimensionsChange();

    // Where failures thrown by lifecycle calls, hooks and routines go (the loop goes on). The
    // default writes one line to standard error. `step` names the call ("Update").
    static void SetFailureHandler(std::function<void(const char* step, std::exception_ptr error)> handler);

    // A fresh world for tests: tears down every object (running destroy steps), stops every
    // routine, removes the backend and every hook, resets time and scenes. Registered scene
    // builders, templates and component types are kept. Not to be called during a frame.
    static void Reset();
};

} // namespace Engine
