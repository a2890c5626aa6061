// A level with 500 fans and 200 pick-ups while the star walks, headless: the cost per
// frame of the game's behaviours, routines and tweens (target under 0.2 ms), the whole
// frame (the benchmark's time) with the render collection on the null backend apart,
// and the heap allocations of a steady frame (target none), also over the second half
// of the frames alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "SteadyFrames.h"
#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataPaths.h"
#include "runway/PlayerController.h"
#include "shell/LevelManager.h"

namespace {

using namespace rw;
using Clock = std::chrono::steady_clock;

// The build's packaged assets, beside the benchmark's own folder.
std::filesystem::path AssetsDir() {
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "assets";
}

// Time stamps inside one frame: the game's passes (Update with the routines after it,
// the tweens, LateUpdate) are told apart from physics, animation and rendering.
struct PassClock {
  Clock::time_point afterPhysics, afterRoutines, afterAnimation, afterLate, afterRender;
  long allocsAfterPhysics = 0, allocsAfterRoutines = 0, allocsAfterAnimation = 0, allocsAfterLate = 0;
  double updateSeconds = 0, lateSeconds = 0, renderSeconds = 0;
  long updateAllocs = 0, lateAllocs = 0;
  void Add() {
    using S = std::chrono::duration<double>;
    updateSeconds += S(afterRoutines - afterPhysics).count();
    lateSeconds += S(afterLate - afterAnimation).count();
    renderSeconds += S(afterRender - afterLate).count();
    updateAllocs += allocsAfterRoutines - allocsAfterPhysics;
    lateAllocs += allocsAfterLate - allocsAfterAnimation;
  }
};

class Level {
 public:
  Level() {
    Log::SetConsoleEnabled(false);
    DataPaths::SetPackagedDir(AssetsDir());
    // Hooks before the animation, tween and render services exist run before theirs.
    world_.AddHook(FramePhase::Animation, [this] {
      clock_.afterRoutines = Clock::now();
      clock_.allocsAfterRoutines = bench::AllocationCount();
    });
    world_.AddHook(FramePhase::Render, [this] {
      clock_.afterLate = Clock::now();
      clock_.allocsAfterLate = bench::AllocationCount();
    });
    GameObject* flow = world_.CreateGameObject("LevelManager");
    DontDestroyOnLoad(flow);
    manager_ = flow->AddComponent<LevelManager>();
    auto op = SceneManager::LoadScene("Level01");
    while (!op->isDone()) world_.Frame(0.02f);
    manager_->InitPlayer();
    PlayerController* star = manager_->Player.get();
    // A long straight runway so that she keeps walking; the level's own crowd stays home.
    GameObject::Find("Crowd")->SetActive(false);
    GameObject::Find("PickUps")->SetActive(false);
    star->Points->points = {{0, 0, 0}, {0, 0, 100000}};
    star->PathMove->SetPath(star->Points->GetPath());
    // Fans along both sides facing the runway, out of her reach; pick-ups beyond them.
    auto fan = Resources::Load<Prefab>("Runway/Fan");
    auto gift = Resources::Load<Prefab>("Runway/PickUpGood");
    for (int i = 0; i < 500; ++i) {
      GameObject* go = Instantiate(*fan);
      go->transform()->SetPosition({i % 2 ? 3.4f : -3.4f, 0, 6.0f + i * 0.8f});
      go->transform()->SetEulerAngles({0, i % 2 ? 270.0f : 90.0f, 0});
    }
    for (int i = 0; i < 200; ++i)
      Instantiate(*gift)->transform()->SetPosition({i % 2 ? 7.0f : -7.0f, 0, 6.0f + i * 2.0f});
    world_.AddHook(FramePhase::AfterFixedStep, [this] {
      clock_.afterPhysics = Clock::now();
      clock_.allocsAfterPhysics = bench::AllocationCount();
    });
    world_.AddHook(FramePhase::Animation, [this] {
      clock_.afterAnimation = Clock::now();
      clock_.allocsAfterAnimation = bench::AllocationCount();
    });
    world_.AddHook(FramePhase::FrameEnd, [this] { clock_.afterRender = Clock::now(); });
    // A finger held on the runway, as when a player starts the level and keeps walking.
    InputSystem::Current().Inject(0, TouchPhase::Began, 225, 300);
    manager_->StartLevel();
    bench::WarmUp(world_, 0.02f, 120);
  }
  ~Level() { Log::SetConsoleEnabled(true); }

  void Frame() {
    world_.Frame(0.02f);
    clock_.Add();
  }
  PassClock& clock() { return clock_; }
  PlayerController* star() { return manager_->Player.get(); }

 private:
  World world_;
  LevelManager* manager_ = nullptr;
  PassClock clock_;
};

void BM_LevelFrame(benchmark::State& state) {
  Level level;
  const float z0 = level.star()->transform()->position().z;
  level.clock() = PassClock{};
  const long before = bench::AllocationCount();
  // The second half apart: by then every pooled effect has played once and grown its
  // buffers, so what is left is what a frame itself allocates.
  const int64_t half = state.max_iterations / 2;
  long atHalf = before;
  int64_t frame = 0;
  for (auto _ : state) {
    if (frame++ == half) atHalf = bench::AllocationCount();
    level.Frame();
  }
  // Both counts are read before the counters below, whose map entries allocate.
  const long end = bench::AllocationCount();
  if (level.star()->transform()->position().z <= z0) state.SkipWithError("the star did not walk");
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(end - before), benchmark::Counter::kAvgIterations);
  state.counters["late_allocs_per_frame"] =
      static_cast<double>(end - atHalf) / static_cast<double>(std::max<int64_t>(1, frame - half));
  const PassClock& c = level.clock();
  auto perFrame = [](double v) { return benchmark::Counter(v, benchmark::Counter::kAvgIterations); };
  // Behaviours' Update with the routines after it; tweens with LateUpdate.
  state.counters["game_ms_per_frame"] = perFrame((c.updateSeconds + c.lateSeconds) * 1000.0);
  state.counters["update_ms"] = perFrame(c.updateSeconds * 1000.0);
  state.counters["tweens_late_ms"] = perFrame(c.lateSeconds * 1000.0);
  // Rendering with the end of the frame after it (its routines, deferred destruction).
  state.counters["render_ms"] = perFrame(c.renderSeconds * 1000.0);
  state.counters["game_allocs_per_frame"] = perFrame(static_cast<double>(c.updateAllocs + c.lateAllocs));
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(2000);

// The fan's watch test alone, over a ring of star positions.
void BM_WatchTest(benchmark::State& state) {
  const long before = bench::AllocationCount();
  int hits = 0, i = 0;
  for (auto _ : state) {
    float a = (i++ % 360) * 0.0174533f;
    hits += NpcController::IsInSector({0, 0, 0}, 2, {std::sin(a) * 1.5f, 0, std::cos(a) * 1.5f},
                                      {0.7071f, 0, 0.7071f});
  }
  benchmark::DoNotOptimize(hits);
  state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - before);
}
BENCHMARK(BM_WatchTest);

}  // namespace

BENCHMARK_MAIN();
