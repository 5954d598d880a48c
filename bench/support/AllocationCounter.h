#pragma once
// Counts the heap allocations of the whole program, for benchmarks that report allocations per
// call or per frame (and tests that count them in a program of their own). Include it from
// exactly one source file of the program: it replaces the global operator new and delete with
// their array and nothrow forms, since a sanitizer's runtime would otherwise supply the forms
// left out and pair its own allocations with this free().

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace BenchSupport {
// Allocations made so far by any thread of the program.
inline std::atomic<long long> g_allocations{0};
// Allocations made so far by the calling thread: a frame's own, apart from what the writer
// threads of the logs do with the lines the frame handed them.
inline thread_local long long t_threadAllocations = 0;
} // namespace BenchSupport

// GCC sees the free() of a pointer from this operator new once both are inlined into one caller.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    BenchSupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++BenchSupport::t_threadAllocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
