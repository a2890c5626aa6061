// 1,000 running tweens: the tween pass's cost per tween per frame, and heap allocations
// per steady frame (target: none).
#include <benchmark/benchmark.h>

#include "SteadyFrames.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"

namespace {

using namespace rw;

constexpr int kTweens = 1000;

// Half transform moves, half free values, all endless yoyos so none ever finishes.
void MakeTweens(World& w, std::vector<float>& values) {
  values.assign(kTweens / 2, 0.0f);
  for (int i = 0; i < kTweens / 2; ++i) {
    GameObject* go = w.CreateGameObject("t");
    TweenMove(go->transform(), {1.0f * i, 2, 3}, 0.5f + 0.001f * i).SetLoops(-1, LoopType::Yoyo);
    float* v = &values[i];
    Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 10.0f, 1.0f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
}

void BM_TweenPassPerTween(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  std::vector<float> values;
  MakeTweens(world, values);
  bench::WarmUp(world, 0.016f);
  TweenManager& m = TweenManager::Instance();
  for (auto _ : state) m.Update();
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["per_tween"] = bench::PerItem(kTweens);
}
BENCHMARK(BM_TweenPassPerTween)->Unit(benchmark::kMicrosecond);

void BM_TweenFrameAllocations(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  World world;
  std::vector<float> values;
  MakeTweens(world, values);
  bench::MeasureFrameAllocations(state, world, 0.016f);
  state.counters["tweens"] = TweenManager::Instance().PlayingCount();
}
BENCHMARK(BM_TweenFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
