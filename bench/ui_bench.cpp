// The in-game panel redrawn every frame: its cost per frame (interface only and drawn
// offscreen), heap allocations, and how many texts are rasterised again while nothing
// changes and while the multiplier moves.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "CountingAllocator.h"
#include "data/GameData.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Display.h"
#include "platform/render/Screen.h"
#include "platform/render/TextCache.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "services/AssetManager.h"
#include "shell/BaseEvent.h"
#include "ui/AtlasManager.h"
#include "ui/UIManager.h"
#include "ui/panels/UILoadingPanel.h"
#include "ui/panels/UIMainPanel.h"

using namespace rw;

namespace {

// The statics make this one attempt per process: later calls return the remembered result, so
// after a failure each drawn benchmark is skipped without another try.
bool OpenOffscreen() {
  static bool tried = false, ok = false;
  if (!tried) {
    tried = true;
    std::string why;
    ok = Display::Open(DisplayMode::Offscreen, 450, 800, &why);
  }
  return ok;
}

// The boot scene's interface (without GameMain) with the in-game panel open and its
// multiplier bar loaded, settled for a second.
struct InGamePanel {
  World world;
  std::filesystem::path data = std::filesystem::temp_directory_path() / "runway-ui-bench";

  InGamePanel() {
    Log::SetConsoleEnabled(false);
    std::filesystem::create_directories(data);
    Prefs::Open(data / "prefs.sqlite");
    // Loaded resources outlive a single panel, so they are dropped here to give each benchmark the
    // same starting point.
    Resources::UnloadAll();
    Screen::SetSize(450, 800);
    GameData::level = 12;
    AtlasManager::LoadAllSprite();
    world.CreateGameObject("AssetManager")->AddComponent<AssetManager>();
    std::ifstream in(DataPaths::PackagedDir() / "Scenes/Boot.scene.json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, true, true);
    auto& objects = doc["objects"];
    // Erasing from the array returns the iterator to the next element, so the loop steps by itself
    // only when it keeps an object. The end is read again on each pass because an erase
    // invalidates the old one.
    for (auto it = objects.begin(); it != objects.end();) it = (*it)["name"] == "GameMain" ? objects.erase(it) : it + 1;
    SceneLoader::LoadDocument(doc, "Scenes/Boot.scene.json");
    // UIRoot comes from the scene, so this lookup has to follow LoadDocument.
    UIManager* ui = GameObject::Find("UIRoot")->GetComponent<UIManager>();
    ui->OnInit();
    ui->OnDataLoadEnd();
    UILoadingPanel::Ins->OnClose();
    ui->ClosePanel(UIPanelEnum::UIStartPanel);
    ui->OpenPanel(UIPanelEnum::UIMainPanel, {});
    BaseEvent::TriggerEvent("event_update_point", 0.5f);
    // These 200 steps of 0.02 advance the world by 4 seconds before anything is measured.
    for (int i = 0; i < 200; ++i) world.Frame(0.02f);  // animations, logo and bar have settled
  }
  // This body runs before the members are destroyed, so the store is closed first, then its folder
  // is removed, and the world goes last. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  ~InGamePanel() {
    Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

// Sorts ms in place and takes the element at size / 2, so 200 samples give the 101st smallest.
// With no frames, all three counters are 0 and nothing is divided by zero.
void Report(benchmark::State& state, std::vector<double>& ms, int rasterized, long allocations, int frames) {
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["rasterizations_per_frame"] = frames ? static_cast<double>(rasterized) / frames : 0;
  state.counters["allocations_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
}

// `changeEvery` > 0 moves the multiplier every that many frames (one text changes).
void Run(benchmark::State& state, bool drawn, int changeEvery) {
  if (drawn && !OpenOffscreen()) return state.SkipWithError("no offscreen GL");
  InGamePanel panel;
  std::vector<double> ms;
  int frames = 0;
  // Both baselines are read after the panel is built and settled, so its loading and first
  // rasterisations are left out of the per-frame figures.
  int raster0 = TextCache::rasterizations();
  long alloc0 = bench::AllocationCount();
  for (auto _ : state) {
    // With changeEvery 20, frame 0 sends 0.1, frame 20 sends 0.2 and frame 180 sends 1.0, then
    // frame 200 would start again at 0.1. The event fires before t0, so its handlers are not in
    // the median, though what they allocate is counted.
    if (changeEvery > 0 && frames % changeEvery == 0)
      BaseEvent::TriggerEvent("event_update_point", 0.1f * static_cast<float>(1 + frames / changeEvery % 10));
    auto t0 = std::chrono::steady_clock::now();
    panel.world.Frame(0.02f);
    // glFinish waits for the GPU, so the sample covers the drawing itself and not just the queuing
    // of commands. Undrawn runs make no GL call here, as they may have no context.
    if (drawn) {
      glFinish();
      Display::Present();
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++frames;
  }
  Report(state, ms, TextCache::rasterizations() - raster0, bench::AllocationCount() - alloc0, frames);
}

void BM_InGamePanelIdle(benchmark::State& state) { Run(state, false, 0); }
void BM_InGamePanelIdleDrawn(benchmark::State& state) { Run(state, true, 0); }
void BM_InGamePanelMultiplierMoving(benchmark::State& state) { Run(state, true, 20); }

}  // namespace

// Benchmarks run in the order they are registered, so this one measures the interface before any
// other here has opened the display.
BENCHMARK(BM_InGamePanelIdle)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_InGamePanelIdleDrawn)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_InGamePanelMultiplierMoving)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_MAIN();
