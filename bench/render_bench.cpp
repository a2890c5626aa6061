// Offscreen frame cost of the dev gallery and of the first level against an empty
// scene, and text re-rendering.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextCache.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/DataPaths.h"

using namespace rw;

namespace {

bool OpenOffscreen(benchmark::State& state) {
  static bool tried = false, ok = false;
  if (!tried) {
    tried = true;
    Log::SetConsoleEnabled(false);
    std::string why;
    ok = Display::Open(DisplayMode::Offscreen, 450, 800, &why);
    if (!ok) state.SkipWithError(("no offscreen GL: " + why).c_str());
  }
  return ok;
}

double g_emptyMedianMs = 0;  // BM_EmptyFrame runs first and sets it

// Runs frames, each finished on the GPU, and reports the median and the draw calls;
// returns the median.
double MeasureFrames(benchmark::State& state, World& world) {
  for (int i = 0; i < 5; ++i) world.Frame(0.02f);  // warm caches and uploads
  std::vector<double> ms;
  int draws = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world.Frame(0.02f);
    glFinish();
    Display::Present();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    draws = RenderSystem::Ensure().lastFrame().drawCalls;
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["draw_calls"] = draws;
  return median;
}

void BM_EmptyFrame(benchmark::State& state) {
  if (!OpenOffscreen(state)) return;
  World world;
  RenderSystem::Ensure();
  g_emptyMedianMs = MeasureFrames(state, world);
}

void BM_GalleryFrame(benchmark::State& state) {
  if (!OpenOffscreen(state)) return;
  World world;
  SceneLoader::LoadFile(DataPaths::PackagedDir() / "Scenes/dev/Gallery.scene.json");
  const double median = MeasureFrames(state, world);
  if (g_emptyMedianMs > 0) state.counters["ratio_to_empty"] = median / g_emptyMedianMs;
}

// The first level as the player sees it before walking: runway, crowd, press, stage.
void BM_LevelFrame(benchmark::State& state) {
  if (!OpenOffscreen(state)) return;
  World world;
  SceneLoader::LoadFile(DataPaths::PackagedDir() / "Scenes/Level01.scene.json");
  const double median = MeasureFrames(state, world);
  if (g_emptyMedianMs > 0) state.counters["ratio_to_empty"] = median / g_emptyMedianMs;
}

// Fifty labels drawn every frame: after the first frame no text is rasterised again.
void BM_UnchangedText(benchmark::State& state) {
  World world;
  GameObject* root = world.CreateGameObject("Canvas");
  root->AddComponent<Canvas>();
  for (int i = 0; i < 50; ++i) {
    GameObject* go = world.CreateGameObject("label");
    go->transform()->SetParent(root->transform(), false);
    go->AddComponent<RectTransform>()->SetSizeDelta({300, 40});
    go->AddComponent<Text>()->SetText("Coins " + std::to_string(i * 1000));
  }
  world.Frame(0.02f);
  int before = TextCache::rasterizations();
  int frames = 0;
  for (auto _ : state) {
    world.Frame(0.02f);
    ++frames;
  }
  state.counters["rasterizations_per_frame"] =
      frames ? static_cast<double>(TextCache::rasterizations() - before) / frames : 0;
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_UnchangedText)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
