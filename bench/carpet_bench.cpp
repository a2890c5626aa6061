// The carpet roll's mesh rebuild for 100 and 400 bones (time and heap allocations per call
// once its buffers have grown), and one capsule cut across four blocks of a 10 x 10 slab,
// including the rebuild of those blocks.
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "carpet/DynamicRollVerticles.h"
#include "carpet/DynamicRollVerticlesRender.h"
#include "carpet/NewDestructibleTerrain.h"
#include "carpet/PlayerRuntimeCircleClipper.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

namespace {

using namespace rw;

// A roll wound up to `bones` bones by the real winding steps, then held.
DynamicRollVerticles* WindRoll(World& world, int bones) {
  GameObject* go = world.CreateGameObject("CarpetRoll");
  auto* render = go->AddComponent<DynamicRollVerticlesRender>();
  auto* roll = go->AddComponent<DynamicRollVerticles>();
  roll->Render = render;
  roll->rotateSpeed = 1e6f;  // one finished step per frame
  while (static_cast<int>(roll->BoneList().size()) < bones) world.Frame(0.01f);
  roll->SetPause(true);
  return roll;
}

void BM_UpdateMesh(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  DynamicRollVerticles* roll = WindRoll(world, static_cast<int>(state.range(0)));
  DynamicRollVerticlesRender* render = roll->Render.get();
  const std::vector<Vector3>& bones = roll->BoneList();
  for (int i = 0; i < 3; ++i) render->UpdateMesh(bones);
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    render->UpdateMesh(bones);
    benchmark::DoNotOptimize(render->mesh->vertices().data());
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["bones"] = static_cast<double>(bones.size());
  state.counters["vertices"] = static_cast<double>(render->mesh->vertexCount());
}
BENCHMARK(BM_UpdateMesh)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_CapsuleCutAcrossFourBlocks(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  GameObject* go = world.CreateGameObject("Petals");
  go->SetActive(false);
  auto* slab = go->AddComponent<NewDestructibleTerrain>();
  slab->blockSize = 1;
  slab->simplifyEpsilonPercent = 2;
  go->SetActive(true);

  GameObject* cgo = world.CreateGameObject("Clipper");
  auto* clipper = cgo->AddComponent<PlayerRuntimeCircleClipper>();
  clipper->radius = 0.3f;
  clipper->touchPhase = 1;
  clipper->previousTouchPoint = {4.6f, 4.6f};
  clipper->currentTouchPoint = {5.4f, 5.4f};
  clipper->BuildVertices(clipper->previousTouchPoint, clipper->currentTouchPoint);

  // The four blocks around (5, 5) are put back whole, untimed, before every cut.
  const int64_t S = slab->blockSizeScaled;
  auto restore = [&] {
    for (int x = 4; x <= 5; ++x)
      for (int y = 4; y <= 5; ++y) {
        ClipperLib::Paths square{{{x * S, (y + 1) * S}, {x * S, y * S}, {(x + 1) * S, y * S}, {(x + 1) * S, (y + 1) * S}}};
        slab->UpdateBlockBounds(x, y);
        slab->blocks[x + y * slab->resolutionX]->UpdateGeometryWithMoreVertices(square, slab->width, slab->height,
                                                                                slab->depth);
      }
  };
  int blocksCut = 0;
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restore();
    blocksCut = 0;
    const long before = bench::AllocationCount();
    state.ResumeTiming();
    slab->ExecuteClip(clipper, [&] { ++blocksCut; });
    state.PauseTiming();
    allocations += bench::AllocationCount() - before;
    state.ResumeTiming();
  }
  state.counters["blocks_cut"] = blocksCut;
  state.counters["allocs_per_cut"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CapsuleCutAcrossFourBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
