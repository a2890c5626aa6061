// The platform's own cost per frame: behaviours that do nothing, routines that wait a
// frame, and the heap allocations a steady frame makes (the target is none).
#include <benchmark/benchmark.h>

#include "SteadyFrames.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace {

using namespace rw;

struct Idle : Behaviour {
  void Update() override {}
};

struct Waiter : Behaviour {};

Routine WaitEveryFrame(long* resumes) {
  for (;;) {
    co_await NextFrame();
    ++*resumes;
  }
}

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Log::SetConsoleEnabled(false);
  World world;
  for (int i = 0; i < n; ++i) world.CreateGameObject("Idle")->AddComponent<Idle>();
  bench::MeasureFrameAllocations(state, world, 0.02f);
  state.counters["per_behaviour"] = bench::PerItem(n);
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Log::SetConsoleEnabled(false);
  World world;
  auto* owner = world.CreateGameObject("Owner")->AddComponent<Waiter>();
  long resumes = 0;
  for (int i = 0; i < n; ++i) owner->StartCoroutine(WaitEveryFrame(&resumes));
  bench::WarmUp(world, 0.02f);
  long before = bench::AllocationCount();
  resumes = 0;
  // The routine pass alone: the clock moves on a frame, every routine resumes once.
  for (auto _ : state) {
    Time::BeginFrame();
    Time::Advance(0.02f);
    world.routines().RunPass();
  }
  long allocs = bench::AllocationCount() - before;
  if (resumes != static_cast<long>(state.iterations()) * n) state.SkipWithError("not every routine resumed each pass");
  state.counters["allocs_per_pass"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
  state.counters["per_resume"] = bench::PerItem(n);
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
