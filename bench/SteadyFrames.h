// Shared by the benchmarks that time a world pass and count the heap allocations of a
// steady frame. Include it (it brings the counting allocator) in one .cpp per benchmark.
#pragma once
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "platform/core/World.h"

namespace bench {

// Frames before measuring: Start passes done, pools and buffers grown.
inline void WarmUp(rw::World& world, float dt, int frames = 10) {
  for (int i = 0; i < frames; ++i) world.Frame(dt);
}

// The cost of one of `items` per iteration (shown in the benchmark's time unit per item).
inline benchmark::Counter PerItem(double items) {
  return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Runs one warmed-up world frame per iteration and reports "allocs_per_frame".
inline void MeasureFrameAllocations(benchmark::State& state, rw::World& world, float dt) {
  WarmUp(world, dt);
  const long before = AllocationCount();
  for (auto _ : state) world.Frame(dt);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace bench
