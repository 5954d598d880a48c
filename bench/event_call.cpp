// Cost of raising an event: EventEx::Type<T>::Call against a plain loop over std::function and
// against Boost.Signals2, with 1, 10 and 100 handlers; the cost of Add/Delete; an ObEncFloat
// change with one observer, and adding and removing one of its observers. "allocs" counts heap
// allocations per iteration.

#include "framework/events/EventEx.h"
#include "framework/events/ObservableType.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <boost/signals2/signal.hpp>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace {
using BenchSupport::g_allocations;
} // namespace

namespace {

using namespace Tolvan;

// The handler side shared by the three dispatch benchmarks. Its body is one addition, so what
// differs between their timings is the cost of reaching the handler. The running sum gives the
// loops a result that can be kept alive.
struct Receiver {
    long sum = 0;
    void OnValue(int value) { sum += value; }
};

// Call it after the timed loop with the counter value read just before that loop, so setup such as
// registering handlers is left out. kAvgIterations divides the difference by the iteration count:
// 500 allocations over 1000 iterations show as 0.5.
void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_TypeCall(benchmark::State& state) {
    // Sized once and not grown afterwards: the handlers hold the addresses of these elements,
    // which a reallocation would leave dangling.
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    EventEx::Type<int> event;
    for (Receiver& receiver : receivers)
        event.Add(EventEx::Bind<&Receiver::OnValue>(&receiver));
    int value = 0;
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        event.Call(++value);
        // Makes the compiler treat the sums as observed after each round, so it can't merge the
        // additions of several iterations.
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(receivers.front().sum);
}
BENCHMARK(BM_TypeCall)->Arg(1)->Arg(10)->Arg(100);

void BM_StdFunctionLoop(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(int)>> handlers;
    // The loop variable is itself a reference, so the capture refers to the vector's element and
    // stays valid after this loop ends.
    for (Receiver& receiver : receivers)
        handlers.emplace_back([&receiver](int v) { receiver.OnValue(v); });
    int value = 0;
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        // Raised once per round, outside the inner loop, so all handlers of a round get the same
        // value, as with a single event call.
        ++value;
        for (const auto& handler : handlers)
            handler(value);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(receivers.front().sum);
}
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(10)->Arg(100);

void BM_Signals2(benchmark::State& state) {
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    boost::signals2::signal<void(int)> signal;
    for (Receiver& receiver : receivers)
        signal.connect([&receiver](int v) { receiver.OnValue(v); });
    int value = 0;
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        signal(++value);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(receivers.front().sum);
}
BENCHMARK(BM_Signals2)->Arg(1)->Arg(10)->Arg(100);

// Add one handler to an event of N handlers and delete it again.
void BM_TypeAddDelete(benchmark::State& state) {
    // Slot 0 is kept for the handler that comes and goes, the rest stay registered. With an
    // argument of 10 there are 11 receivers and 10 standing handlers.
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)) + 1);
    EventEx::Type<int> event;
    for (std::size_t i = 1; i < receivers.size(); ++i)
        event.Add(EventEx::Bind<&Receiver::OnValue>(&receivers[i]));
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(event.Add(EventEx::Bind<&Receiver::OnValue>(&receivers[0])));
        // The handler is named by building the same binding again, not by a token from Add.
        // Pairing it with the add keeps the handler count from growing over the run, and "allocs"
        // covers the pair.
        event.Delete(EventEx::Bind<&Receiver::OnValue>(&receivers[0]));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TypeAddDelete)->Arg(1)->Arg(10)->Arg(100);

struct TimeWatcher {
    float last = 0;
    // Receives the observable, not the number, so a measured change includes reading the value
    // back.
    void OnTime(ObservableType::ObEncFloat& time) { last = time.Value(); }
};

void BM_ObEncFloatSet(benchmark::State& state) {
    ObservableType::ObEncFloat time(0.0f);
    TimeWatcher watcher;
    time.AddObserver(EventEx::Bind<&TimeWatcher::OnTime>(&watcher));
    float value = 0.0f;
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        // Stepped before the set, so even the first one, 0.016 against the initial 0, is a change.
        value += 0.016f;
        time.Value(value);
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(watcher.last);
}
BENCHMARK(BM_ObEncFloatSet);

// Add one observer to an ObEncFloat of N observers and remove it again (both take the value's lock).
void BM_ObserverAddDelete(benchmark::State& state) {
    // One watcher more than the standing observers, with slot 0 again the one added and removed.
    std::vector<TimeWatcher> watchers(static_cast<std::size_t>(state.range(0)) + 1);
    ObservableType::ObEncFloat time(0.0f);
    for (std::size_t i = 1; i < watchers.size(); ++i)
        time.AddObserver(EventEx::Bind<&TimeWatcher::OnTime>(&watchers[i]));
    const std::size_t before = g_allocations.load();
    for (auto _ : state) {
        time.AddObserver(EventEx::Bind<&TimeWatcher::OnTime>(&watchers[0]));
        time.DelObserver(EventEx::Bind<&TimeWatcher::OnTime>(&watchers[0]));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ObserverAddDelete)->Arg(1)->Arg(10);

} // namespace

BENCHMARK_MAIN();
