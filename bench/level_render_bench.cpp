// The shipped levels as a player sees them: the bot plays the whole game offscreen at
// 450x800 with a fixed step, and every frame is timed from one frame's start to the next
// (the GPU finished and the frame presented). Reported beside the empty frame (clear and
// present) and the fill floor (one full-screen textured quad), measured in the same run.
// Each level switch gets a line saying what its worst frame spent; --campaign adds the
// long run through every level.
// Also the time from process start to a start panel that takes a tap, headless and
// offscreen (the benchmark starts itself as a child process and reads the moment back).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/DevTools.h"
#include "platform/app/AppPlugin.h"
#include "platform/app/Application.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneSystem.h"
#include "platform/storage/DataPaths.h"
#include "runway/PlayerController.h"
#include "shell/GameStartup.h"
#include "shell/LevelManager.h"
#include "ui/UIManager.h"

extern char** environ;

namespace {

using namespace rw;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr float kDt = 0.0166667f;

std::filesystem::path AssetsDir() {
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "assets";
}

fs::path FreshDataDir(const char* tag) {
  fs::path d = fs::temp_directory_path() / ("runway-bench-" + std::string(tag) + "-" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// One frame: its time from start to the next frame's start, split into the scene load
// of the async pass, the rest of the game up to the tweens (starts, updates, animation),
// rendering (late updates, culling, uploads, draws) and the GPU finishing and presenting.
struct FrameSample {
  double ms = 0;
  RenderStats stats;
  double updateMs = 0, renderMs = 0, finishMs = 0;
  bool loaded = false;  // a scene load finished in this frame
  SceneSystem::LoadTimes load;
};

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// Times each frame from its start to the next one's and keeps its render counters.
class FrameClock : public AppPlugin {
 public:
  static inline std::vector<FrameSample> samples;
  static inline std::vector<int> levelLoads;  // frames at which a level scene finished loading
  static inline std::vector<std::string> levelNames;  // the scene of each of those loads
  // End the run half a second after the first level loads again after the others (the
  // whole campaign played), instead of running all its frames.
  static inline bool stopAtWrap = false;

  bool OnStart(const AppOptions&) override {
    samples.clear();
    levelLoads.clear();
    levelNames.clear();
    SceneManager::AddSceneLoaded([this](Scene& s, LoadSceneMode) {
      next_.loaded = true;
      if (s.buildIndex <= 0) return;
      levelLoads.push_back(static_cast<int>(samples.size()));
      levelNames.push_back(s.name);
      const size_t n = levelNames.size();
      if (stopAtWrap && n > 1 && levelNames[n - 1] == levelNames[0] && levelNames[n - 2] != levelNames[0])
        stopAt_ = samples.size() + 31;
    });
    World::Current().AddHook(FramePhase::Tweens, [this] { tweensEnd_ = Clock::now(); });
    return true;
  }
  void BeforeFrame(int frame) override {
    // After the renderer's own hook, which comes with the first camera.
    if (!renderHooked_ && World::Current().Find<RenderSystem>()) {
      renderHooked_ = true;
      World::Current().AddHook(FramePhase::Render, [this] { renderEnd_ = Clock::now(); });
    }
    const Clock::time_point now = Clock::now();
    if (frame > 0) {
      next_.ms = Ms(last_, now);
      next_.finishMs = Ms(renderEnd_, now);
      samples.push_back(next_);
      if (samples.size() >= stopAt_) Application::Quit();
    }
    next_ = {};
    last_ = now;
  }
  void AfterFrame(int) override {
    glFinish();
    next_.stats = RenderSystem::Ensure().lastFrame();
    if (next_.loaded) next_.load = World::Current().Get<SceneSystem>().lastLoadTimes();
    const SceneSystem::LoadTimes& l = next_.load;
    next_.updateMs = Ms(last_, tweensEnd_) - (next_.loaded ? l.unload + l.read + l.build + l.listeners : 0);
    next_.renderMs = Ms(tweensEnd_, renderEnd_);
  }

 private:
  Clock::time_point last_, tweensEnd_, renderEnd_;
  bool renderHooked_ = false;
  size_t stopAt_ = SIZE_MAX;
  FrameSample next_;
};

double g_emptyMs = 0, g_fillMs = 0;  // set by the two floor benchmarks, which run first

// Median frame of `world` on the open display, finished and presented like a game frame.
double MedianFrame(benchmark::State& state, World& world) {
  for (int i = 0; i < 10; ++i) world.Frame(kDt);
  std::vector<double> ms;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    world.Frame(kDt);
    glFinish();
    Display::Present();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  const double median = Percentile(ms, 0.5);
  state.counters["median_ms"] = median;
  state.counters["draw_calls"] = RenderSystem::Ensure().lastFrame().drawCalls;
  return median;
}

bool OpenOffscreen(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  std::string why;
  if (Display::Open(DisplayMode::Offscreen, 450, 800, &why)) return true;
  state.SkipWithError(("no offscreen GL: " + why).c_str());
  return false;
}

void BM_EmptyFrame(benchmark::State& state) {
  if (!OpenOffscreen(state)) return;
  {
    World world;
    RenderSystem::Ensure();
    g_emptyMs = MedianFrame(state, world);
  }
  Display::Close();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_FillFloor(benchmark::State& state) {
  if (!OpenOffscreen(state)) return;
  DataPaths::SetPackagedDir(AssetsDir());
  {
    World world;
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<Camera>();
    GameObject* quad = world.CreateGameObject("Quad");
    quad->transform()->SetPosition({0, 0, 1});
    quad->transform()->SetLocalScale({4, 4, 1});  // wider than the view at distance 1
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    auto mat = std::make_shared<Material>(Shader::Find("Unlit"));
    mat->SetMainTexture(Resources::Load<Texture2D>("Carpet/PetalsTex"));
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    g_fillMs = MedianFrame(state, world);
    if (g_emptyMs > 0) state.counters["ratio_to_empty"] = g_fillMs / g_emptyMs;
  }
  Display::Close();
}
BENCHMARK(BM_FillFloor)->Unit(benchmark::kMillisecond)->Iterations(300);

// The game played by the bot offscreen for at most `frames` frames, or until the whole
// campaign is played (`campaign`).
void PlayGame(benchmark::State& state, int frames, bool campaign) {
  Log::SetConsoleEnabled(false);
  const fs::path data = FreshDataDir("run");
  FrameClock::stopAtWrap = campaign;
  for (auto _ : state) {
    AppPlugin::ClearRegistered();
    GameStartup::Register();
    DevTools::Register();
    AppPlugin::Register<FrameClock>();
    const std::string n = std::to_string(frames), d = data.string(), a = AssetsDir().string();
    const char* argv[] = {"runway", "--offscreen", "--size", "450x800", "--autoplay", "--seed", "1",
                          "--fixed-dt", "0.0166667", "--frames", n.c_str(), "--data-dir", d.c_str(),
                          "--assets", a.c_str()};
    if (Application::Main(static_cast<int>(std::size(argv)), const_cast<char**>(argv)) != 0)
      state.SkipWithError("the run did not end cleanly");
  }
  AppPlugin::ClearRegistered();
  fs::remove_all(data);
}

// A level switch: the frames from a second before its load to half a second after.
bool NearSwitch(int frame, int load) { return frame + 60 >= load && frame <= load + 30; }

// One line per level switch (and reload): the worst frame around it and what it spent.
void PrintSwitches() {
  const auto& s = FrameClock::samples;
  const auto& loads = FrameClock::levelLoads;
  std::printf("%-22s %6s %8s %6s | %6s %6s %6s %6s | %6s %6s %6s | %4s %4s | %8s\n", "switch", "load", "worst_ms",
              "at", "unload", "read", "build", "setup", "update", "render", "finish", "mesh", "tex", "load_ms");
  for (size_t k = 0; k < loads.size(); ++k) {
    const int load = loads[k];
    int worst = load;
    for (int i = k == 0 ? load : std::max(0, load - 60); i <= load + 30 && i < static_cast<int>(s.size()); ++i)
      if (s[static_cast<size_t>(i)].ms > s[static_cast<size_t>(worst)].ms) worst = i;
    if (load >= static_cast<int>(s.size())) continue;
    const FrameSample& w = s[static_cast<size_t>(worst)];
    const FrameSample& l = s[static_cast<size_t>(load)];
    // The first level's load comes after the boot scene (start-up, not a switch).
    const std::string name = (k == 0 ? std::string("boot") : FrameClock::levelNames[k - 1]) + ">" + FrameClock::levelNames[k];
    std::printf("%-22s %6d %8.1f %+6d | %6.1f %6.1f %6.1f %6.1f | %6.1f %6.1f %6.1f | %4d %4d | %8.1f%s\n",
                name.c_str(), load, w.ms, worst - load, w.load.unload, w.load.read, w.load.build, w.load.listeners,
                w.updateMs, w.renderMs, w.finishMs, w.stats.meshUploads, w.stats.textureUploads, l.ms,
                l.load.prepared ? " prepared" : "");
  }
  std::fflush(stdout);
}

// The three slowest frames away from level switches, and what each spent.
void PrintSlowest() {
  const auto& s = FrameClock::samples;
  const auto& loads = FrameClock::levelLoads;
  std::vector<size_t> calm;
  for (size_t i = loads.empty() ? 0 : static_cast<size_t>(loads.front()) + 1; i < s.size(); ++i) {
    bool nearSwitch = false;
    for (size_t k = 1; k < loads.size(); ++k) nearSwitch |= NearSwitch(static_cast<int>(i), loads[k]);
    if (!nearSwitch) calm.push_back(i);
  }
  const size_t n = std::min<size_t>(3, calm.size());
  std::partial_sort(calm.begin(), calm.begin() + static_cast<long>(n), calm.end(),
                    [&](size_t a, size_t b) { return s[a].ms > s[b].ms; });
  std::printf("%-22s %6s %8s | %6s %6s %6s | %4s %4s\n", "slowest away", "frame", "ms", "update", "render", "finish",
              "mesh", "tex");
  for (size_t k = 0; k < n; ++k) {
    const FrameSample& f = s[calm[k]];
    std::printf("%-22s %6zu %8.1f | %6.1f %6.1f %6.1f | %4d %4d\n", "", calm[k], f.ms, f.updateMs, f.renderMs,
                f.finishMs, f.stats.meshUploads, f.stats.textureUploads);
  }
  std::fflush(stdout);
}

// Frame figures from the first level on (the boot frames are the start-up's, measured
// below); the first level's first frame is start-up too and is left out of the switches.
void ReportFrames(benchmark::State& state) {
  const auto& s = FrameClock::samples;
  const auto& loads = FrameClock::levelLoads;
  if (loads.empty()) return state.SkipWithError("no level was loaded");
  std::vector<double> all, calm;
  std::vector<double> draws, tris, changes, flushes, update, render, finish;
  double switchMax = 0;
  size_t slowest = static_cast<size_t>(loads.front());
  for (size_t i = static_cast<size_t>(loads.front()); i < s.size(); ++i) {
    all.push_back(s[i].ms);
    if (s[i].ms > s[slowest].ms) slowest = i;
    bool nearSwitch = false;
    for (size_t k = 1; k < loads.size(); ++k) nearSwitch |= NearSwitch(static_cast<int>(i), loads[k]);
    if (nearSwitch) switchMax = std::max(switchMax, s[i].ms);
    else if (static_cast<int>(i) != loads.front()) calm.push_back(s[i].ms);
    draws.push_back(s[i].stats.drawCalls);
    tris.push_back(s[i].stats.triangles);
    changes.push_back(s[i].stats.stateChanges);
    flushes.push_back(s[i].stats.flushes);
    update.push_back(s[i].updateMs);
    render.push_back(s[i].renderMs);
    finish.push_back(s[i].finishMs);
  }
  const double median = Percentile(all, 0.5);
  state.counters["frames"] = static_cast<double>(all.size());
  state.counters["level_switches"] = static_cast<double>(loads.size() - 1);
  state.counters["median_ms"] = median;
  state.counters["p90_ms"] = Percentile(all, 0.9);
  state.counters["p99_ms"] = Percentile(all, 0.99);
  state.counters["max_ms"] = Percentile(all, 1.0);
  state.counters["slowest_frame"] = static_cast<double>(slowest);  // counted as --screenshot counts
  state.counters["max_away_from_switch_ms"] = Percentile(calm, 1.0);
  state.counters["switch_max_ms"] = switchMax;
  state.counters["draw_calls"] = Percentile(draws, 0.5);
  state.counters["triangles"] = Percentile(tris, 0.5);
  state.counters["state_changes"] = Percentile(changes, 0.5);
  state.counters["flushes"] = Percentile(flushes, 0.5);  // slices handed to a software rasteriser
  // Where the median frame goes: the game, the draws handed to the driver, the GPU.
  state.counters["update_median_ms"] = Percentile(update, 0.5);
  state.counters["render_median_ms"] = Percentile(render, 0.5);
  state.counters["finish_median_ms"] = Percentile(finish, 0.5);
  state.counters["empty_ms"] = g_emptyMs;
  state.counters["fill_ms"] = g_fillMs;
  if (g_emptyMs > 0) state.counters["ratio_to_empty"] = median / g_emptyMs;
  if (g_fillMs > 0) state.counters["ratio_to_fill"] = median / g_fillMs;
}

// The whole game played by the bot for `frames` frames: the first level, the switch to
// the second, and round again. Every frame counts, level switches included.
void BM_LevelRun(benchmark::State& state) {
  PlayGame(state, static_cast<int>(state.range(0)), false);
  ReportFrames(state);
  PrintSwitches();
  PrintSlowest();
}
BENCHMARK(BM_LevelRun)->Arg(3000)->Unit(benchmark::kSecond)->Iterations(1);

// Every level of the build played through by the bot (about 25k frames, several
// minutes), up to the load of the first level again; registered by --campaign.
void BM_Campaign(benchmark::State& state) {
  PlayGame(state, 60000, true);
  if (FrameClock::levelNames.size() < 2 || FrameClock::levelNames.back() != FrameClock::levelNames.front())
    return state.SkipWithError("the campaign did not come round to the first level in 60000 frames");
  ReportFrames(state);
  PrintSwitches();
  PrintSlowest();
}

// In the child: a player who taps the middle of the screen as fast as frames come (down
// in one frame, up in the next) from the first frame on. Written to stdout: the moment
// (steady clock, shared by every process) the level is ready under the splash (start
// panel open, level playable), the moment one of those taps started the level (the star
// walks), and the worst frame, as the game paces it, from the level's load to a second
// after that tap, while the splash gets out of her way; then the run ends. A tap the
// game swallows while it loads counts against it, as it would for a player.
class StartTapper : public AppPlugin {
 public:
  void BeforeFrame(int) override {
    const Clock::time_point now = Clock::now();
    if (loaded_) worstMs_ = std::max(worstMs_, Ms(frameStart_, now));
    frameStart_ = now;
    down_ = !down_;
    InputSystem::Current().Inject(0, down_ ? TouchPhase::Began : TouchPhase::Ended, Screen::width() * 0.5f,
                                  Screen::height() * 0.5f);
  }
  void AfterFrame(int) override {
    UIManager* ui = UIManager::Instance.get();
    LevelManager* lm = LevelManager::Ins.get();
    if (started_) {
      if (++afterTap_ < 100) return;
      std::printf("%lld %lld %.3f\n", ready_, started_, worstMs_);
      std::fflush(stdout);
      Application::Quit();
      return;
    }
    if (!ui || !lm || !lm->levelPlayable()) return;
    loaded_ = true;
    const long long now = static_cast<long long>(Clock::now().time_since_epoch().count());
    if (!ready_ && ui->IsPanelActive(UIPanelEnum::UIStartPanel)) ready_ = now;
    PlayerController* star = lm->Player.get();
    if (!star || !star->IsRun) return;
    if (!ready_) ready_ = now;
    started_ = now;
  }

 private:
  bool down_ = false, loaded_ = false;
  long long ready_ = 0, started_ = 0;
  int afterTap_ = 0;
  Clock::time_point frameStart_;
  double worstMs_ = 0;
};

int StartupChild(const char* mode, const char* dataDir) {
  Log::SetConsoleEnabled(false);
  GameStartup::Register();
  AppPlugin::Register<StartTapper>();
  const std::string a = AssetsDir().string();
  std::vector<const char*> argv{"runway", mode, "--frames", "2000", "--data-dir", dataDir, "--assets", a.c_str()};
  if (std::strcmp(mode, "--offscreen") == 0) argv.insert(argv.end(), {"--size", "450x800"});
  return Application::Main(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
}

struct StartupTimes {
  double readyMs = -1, startedMs = -1, worstFrameMs = -1;
};

// Milliseconds from spawning the child to its level being ready and to a tap starting it.
StartupTimes SpawnStartup(const char* mode) {
  const fs::path data = FreshDataDir("startup");
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  const std::string self = fs::canonical("/proc/self/exe").string(), d = data.string();
  const char* argv[] = {self.c_str(), "--startup-child", mode, d.c_str(), nullptr};
  const Clock::time_point t0 = Clock::now();
  pid_t pid = 0;
  const int err = posix_spawn(&pid, self.c_str(), &fa, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  std::string text;
  char buf[64];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (err == 0) waitpid(pid, &status, 0);
  fs::remove_all(data);
  long long ready = 0, started = 0;
  double worst = -1;
  if (err != 0 || std::sscanf(text.c_str(), "%lld %lld %lf", &ready, &started, &worst) != 3) return {};
  auto since = [&](long long t) {
    return std::chrono::duration<double, std::milli>(Clock::time_point{Clock::duration(t)} - t0).count();
  };
  return {since(ready), since(started), worst};
}

void BM_StartUp(benchmark::State& state, const char* mode) {
  std::vector<double> ready, started, worst;
  for (auto _ : state) {
    const StartupTimes t = SpawnStartup(mode);
    if (t.startedMs < 0) return state.SkipWithError("no tap ever started the level");
    ready.push_back(t.readyMs);
    started.push_back(t.startedMs);
    worst.push_back(t.worstFrameMs);
  }
  state.counters["ready_median_ms"] = Percentile(ready, 0.5);
  state.counters["tap_started_median_ms"] = Percentile(started, 0.5);
  state.counters["tap_started_max_ms"] = Percentile(started, 1.0);
  // The worst frame from the level's load to a second after the tap, over the runs.
  state.counters["first_second_max_frame_ms"] = Percentile(worst, 1.0);
}
BENCHMARK_CAPTURE(BM_StartUp, headless, "--headless")->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_StartUp, offscreen, "--offscreen")->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--startup-child") == 0) return StartupChild(argv[2], argv[3]);
  // --campaign adds the long run through every level: --campaign --benchmark_filter=Campaign
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--campaign") == 0) {
      benchmark::RegisterBenchmark("BM_Campaign", BM_Campaign)->Unit(benchmark::kSecond)->Iterations(1);
      std::copy(argv + i + 1, argv + argc, argv + i);
      --argc;
      break;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
