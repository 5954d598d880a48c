#pragma once
// The one place that picks the coroutine header: <coroutine> where the standard library has it,
// <experimental/coroutine> on older libc++ (the web build). Use Engine::coro::* everywhere.

#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace Engine::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace Engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Engine::coro
#else
#error "no coroutine support in this standard library"
#endif
