#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace Engine {

namespace {
// Waits are written in float seconds and clocks sum frame steps; without this slack a 0.1 s wait
// at 1/60 s per frame would end one frame late on rounding alone.
constexpr double kWaitSlack = 1e-6;
} // namespace

coro::suspend_always Routine::promise_type::yield_value(std::nullptr_t) noexcept {
    m_waitKind = WaitKind::NextStep;
    return {};
}

coro::suspend_always Routine::promise_type::yield_value(WaitForSeconds wait) noexcept {
    m_waitKind = WaitKind::GameTime;
    m_waitUntil = Time::timeAsDouble() + wait.seconds - kWaitSlack;
    return {};
}

coro::suspend_always Routine::promise_type::yield_value(WaitForSecondsRealtime wait) noexcept {
    m_waitKind = WaitKind::RealTime;
    m_waitUntil = Time::realtimeSinceStartupAsDouble() + wait.seconds - kWaitSlack;
    return {};
}

coro::suspend_always Routine::promise_type::yield_value(WaitForEndOfFrame) noexcept {
    m_waitKind = WaitKind::EndOfFrame;
    return {};
}

coro::suspend_always Routine::promise_type::yield_value(Routine&& nested) {
    m_waitKind = WaitKind::NextStep;
    m_nested = std::make_unique<Routine>(std::move(nested));
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle)
        m_handle.destroy();
}

bool Routine::done() const { return !m_handle || m_handle.done(); }

const char* Routine::name() const { return m_handle ? m_handle.promise().m_name : "none"; }

bool Routine::waitsForEndOfFrame() const {
    return !done() && !m_handle.promise().m_nested && m_handle.promise().m_waitKind == WaitKind::EndOfFrame;
}

bool Routine::Step() {
    if (done())
        return false;
    promise_type& promise = m_handle.promise();
    if (promise.m_nested) {
        if (promise.m_nested->Step())
            return true;
        promise.m_nested.reset();
    } else if (promise.m_waitKind == WaitKind::GameTime && Time::timeAsDouble() < promise.m_waitUntil) {
        return true;
    } else if (promise.m_waitKind == WaitKind::RealTime &&
               Time::realtimeSinceStartupAsDouble() < promise.m_waitUntil) {
        return true;
    }
    for (;;) {
        promise.m_waitKind = WaitKind::NextStep;
        m_handle.resume();
        if (promise.m_error) {
            promise.m_nested.reset();
            std::rethrow_exception(std::exchange(promise.m_error, nullptr));
        }
        if (m_handle.done())
            return false;
        // A nested routine takes its first step within this step, the way a hand-written
        // `while (inner.Step()) co_yield nullptr;` would; if it ends at once the body goes on.
        if (!promise.m_nested || promise.m_nested->Step())
            return true;
        promise.m_nested.reset();
    }
}

} // namespace Engine
