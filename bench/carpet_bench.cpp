// The carpet roll's mesh rebuild for 100 and 400 bones (time and heap allocations per call
// once its buffers have grown), one capsule cut across four blocks of a 10 x 10 slab,
// including the rebuild of those blocks, and Clipper's own share of that cut: the same
// four differences with nothing else.
#include <benchmark/benchmark.h>

#include <algorithm>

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

// Alternates two poses of the same chain, as winding moves it every frame, so every call
// writes a mesh that differs from the one before.
void BM_UpdateMesh(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  DynamicRollVerticles* roll = WindRoll(world, static_cast<int>(state.range(0)));
  DynamicRollVerticlesRender* render = roll->Render.get();
  const std::vector<Vector3> poses[2] = {roll->BoneList(), [&] {
                                           std::vector<Vector3> moved = roll->BoneList();
                                           for (Vector3& b : moved) b.z += 0.01f;
                                           moved.back().z = 0;
                                           return moved;
                                         }()};
  const std::vector<Vector3>& bones = poses[0];
  for (int i = 0; i < 4; ++i) render->UpdateMesh(poses[i & 1]);
  const long before = bench::AllocationCount();
  int pose = 0;
  for (auto _ : state) {
    render->UpdateMesh(poses[pose]);
    pose ^= 1;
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
  auto cut = [&] {
    restore();
    blocksCut = 0;
    slab->ExecuteClip(clipper, [&] { ++blocksCut; });
  };
  for (int i = 0; i < 3; ++i) cut();  // warm: buffers grown to their working size
  // and a frame, so the colliders the cuts switched on have started, as they have in play
  // (one that has not is queued to start again each time a cut switches it back on).
  world.Frame(0.01f);
  long allocations = 0, most = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restore();
    blocksCut = 0;
    const long before = bench::AllocationCount();
    state.ResumeTiming();
    slab->ExecuteClip(clipper, [&] { ++blocksCut; });
    state.PauseTiming();
    const long made = bench::AllocationCount() - before;
    allocations += made;
    most = std::max(most, made);
    state.ResumeTiming();
  }
  state.counters["blocks_cut"] = blocksCut;
  state.counters["allocs_per_cut"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["allocs_max_cut"] = static_cast<double>(most);
}
BENCHMARK(BM_CapsuleCutAcrossFourBlocks)->Unit(benchmark::kMicrosecond);

// The four block-square minus capsule differences of the cut above, with one warm Clipper,
// tree and result: the allocations Clipper makes inside every Execute.
void BM_ClipperDifferenceAlone(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  GameObject* cgo = world.CreateGameObject("Clipper");
  auto* clipper = cgo->AddComponent<PlayerRuntimeCircleClipper>();
  clipper->radius = 0.3f;
  clipper->BuildVertices({4.6f, 4.6f}, {5.4f, 5.4f});
  const int64_t S = IClip::float2int64;
  std::vector<ClipperLib::Paths> squares;
  for (int x = 4; x <= 5; ++x)
    for (int y = 4; y <= 5; ++y)
      squares.push_back({{{x * S, (y + 1) * S}, {x * S, y * S}, {(x + 1) * S, y * S}, {(x + 1) * S, (y + 1) * S}}});
  ClipperLib::Clipper c;
  ClipperLib::PolyTree tree;
  auto differences = [&] {
    for (const ClipperLib::Paths& square : squares) {
      c.Clear();
      c.AddPaths(square, ClipperLib::ptSubject, true);
      c.AddPath(clipper->GetVertices(), ClipperLib::ptClip, true);
      c.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    }
  };
  for (int i = 0; i < 3; ++i) differences();
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    differences();
    benchmark::DoNotOptimize(tree.Total());
  }
  state.counters["allocs_per_cut"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClipperDifferenceAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
