#pragma once
// Routines: C++20 coroutines advanced one step at a time. A body suspends with co_yield:
//   co_yield nullptr;                        the next step (the next frame when scheduled)
//   co_yield WaitForSeconds{1.5f};           until 1.5 s of game time passed (frozen at scale 0)
//   co_yield WaitForSecondsRealtime{1.5f};   until 1.5 s of real time passed
//   co_yield WaitForEndOfFrame{};            the scheduler resumes it after rendering
//   co_yield std::move(inner);               inner advances one step per step of this routine
// Waits are checked inside Step itself, so a routine advanced by hand honours them too.

#include "engine/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace Engine {

// Suspend until this many seconds of game time have passed since the yield.
struct WaitForSeconds {
    float seconds = 0.0f;
};
// Suspend until this many seconds of real (unscaled) time have passed since the yield.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
// Suspend until the end of the current frame (after rendering); by hand it is a plain step.
struct WaitForEndOfFrame {};

// A resumable routine. Owns its coroutine frame; move-only. An empty Routine is already done.
class Routine {
public:
    // What a suspended body waits for.
    enum class WaitKind { NextStep, GameTime, RealTime, EndOfFrame };

    // The coroutine's state, used by the compiler; the body starts only at the first Step.
    struct promise_type {
        WaitKind m_waitKind = WaitKind::NextStep; // what the last yield waits for
        double m_waitUntil = 0.0;                 // seconds on the clock of m_waitKind
        std::unique_ptr<Routine> m_nested;        // the routine the last yield waits on
        std::exception_ptr m_error;               // a failure of the body, passed on by Step
        const char* m_name;                       // the coroutine function's name (static storage)

        // Records the name of the coroutine function that is being called, for log lines. The
        // tag keeps a body's own arguments (a const char* among them) from matching instead.
        struct NameTag {};
        promise_type(NameTag = {}, const char* name = __builtin_FUNCTION()) noexcept : m_name(name) {}

        // Coroutine protocol.
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { m_error = std::current_exception(); }

        // The waits a body can yield (see the top of this file).
        coro::suspend_always yield_value(std::nullptr_t) noexcept;
        coro::suspend_always yield_value(WaitForSeconds wait) noexcept;
        coro::suspend_always yield_value(WaitForSecondsRealtime wait) noexcept;
        coro::suspend_always yield_value(WaitForEndOfFrame) noexcept;
        coro::suspend_always yield_value(Routine&& nested);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    // An empty routine (done). Routines come from calling a coroutine function that returns one.
    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Advances the routine by one step: resumes the body unless its wait still holds (or a
    // nested routine is still running). Answers whether it wants another step. A failure
    // thrown by the body passes to the caller, and the routine is done afterwards.
    bool Step();
    // True once the body has returned, failed, or for an empty routine.
    bool done() const;
    // True while the body waits for the end of the frame.
    bool waitsForEndOfFrame() const;
    // The unqualified name of the coroutine function that made it ("operator()" for a lambda;
    // "none" for an empty routine). Static storage.
    const char* name() const;

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle = nullptr;
};

// Identifies a routine started on a behaviour; 0 means none. Stays valid (and inert) after the
// routine has ended.
struct RoutineHandle {
    uint64_t id = 0;
    constexpr explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const RoutineHandle&) const = default;
};

} // namespace Engine
