// The shipped levels as a player sees them: the bot plays the whole game offscreen at
// 450x800 with a fixed step, and every frame is timed from one frame's start to the next
// (the GPU finished and the frame presented). Reported beside the empty frame (clear and
// present) and the fill floor (one full-screen textured quad), measured in the same run.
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

struct FrameSample {
  double ms = 0;
  RenderStats stats;
};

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

  bool OnStart(const AppOptions&) override {
    samples.clear();
    levelLoads.clear();
    SceneManager::AddSceneLoaded([](Scene& s, LoadSceneMode) {
      if (s.buildIndex > 0) levelLoads.push_back(static_cast<int>(samples.size()));
    });
    return true;
  }
  void BeforeFrame(int frame) override {
    const Clock::time_point now = Clock::now();
    if (frame > 0) samples.push_back({std::chrono::duration<double, std::milli>(now - last_).count(), stats_});
    last_ = now;
  }
  void AfterFrame(int) override {
    glFinish();
    stats_ = RenderSystem::Ensure().lastFrame();
  }

 private:
  Clock::time_point last_;
  RenderStats stats_;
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

// The whole game played by the bot for `frames` frames: the first level, the switch to
// the second, and round again. Every frame counts, level switches included.
void BM_LevelRun(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  Log::SetConsoleEnabled(false);
  const fs::path data = FreshDataDir("run");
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

  const auto& s = FrameClock::samples;
  const auto& loads = FrameClock::levelLoads;
  if (loads.empty()) return state.SkipWithError("no level was loaded");
  // From the first level on (the boot frames are the start-up's, measured below).
  std::vector<double> all, calm;
  std::vector<double> draws, tris, changes;
  double switchMax = 0;
  size_t slowest = static_cast<size_t>(loads.front());
  for (size_t i = static_cast<size_t>(loads.front()); i < s.size(); ++i) {
    all.push_back(s[i].ms);
    if (s[i].ms > s[slowest].ms) slowest = i;
    bool nearSwitch = false;
    for (size_t k = 1; k < loads.size(); ++k)
      nearSwitch |= static_cast<int>(i) + 60 >= loads[k] && static_cast<int>(i) <= loads[k] + 30;
    if (nearSwitch) switchMax = std::max(switchMax, s[i].ms);
    else calm.push_back(s[i].ms);
    draws.push_back(s[i].stats.drawCalls);
    tris.push_back(s[i].stats.triangles);
    changes.push_back(s[i].stats.stateChanges);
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
  state.counters["empty_ms"] = g_emptyMs;
  state.counters["fill_ms"] = g_fillMs;
  if (g_emptyMs > 0) state.counters["ratio_to_empty"] = median / g_emptyMs;
  if (g_fillMs > 0) state.counters["ratio_to_fill"] = median / g_fillMs;
}
BENCHMARK(BM_LevelRun)->Arg(3000)->Unit(benchmark::kSecond)->Iterations(1);

// In the child: a player who taps the middle of the screen as fast as frames come (down
// in one frame, up in the next) from the first frame on. Written to stdout: the moment
// (steady clock, shared by every process) the level is ready under the splash (start
// panel open, level playable) and the moment one of those taps started the level (the
// star walks); then the run ends. A tap the game swallows while it loads counts against
// it, as it would for a player.
class StartTapper : public AppPlugin {
 public:
  void BeforeFrame(int) override {
    down_ = !down_;
    InputSystem::Current().Inject(0, down_ ? TouchPhase::Began : TouchPhase::Ended, Screen::width() * 0.5f,
                                  Screen::height() * 0.5f);
  }
  void AfterFrame(int) override {
    UIManager* ui = UIManager::Instance.get();
    LevelManager* lm = LevelManager::Ins.get();
    if (!ui || !lm || !lm->levelPlayable()) return;
    const long long now = static_cast<long long>(Clock::now().time_since_epoch().count());
    if (!ready_ && ui->IsPanelActive(UIPanelEnum::UIStartPanel)) ready_ = now;
    PlayerController* star = lm->Player.get();
    if (!star || !star->IsRun) return;
    std::printf("%lld %lld\n", ready_ ? ready_ : now, now);
    std::fflush(stdout);
    Application::Quit();
  }

 private:
  bool down_ = false;
  long long ready_ = 0;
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
  double readyMs = -1, startedMs = -1;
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
  if (err != 0 || std::sscanf(text.c_str(), "%lld %lld", &ready, &started) != 2) return {};
  auto since = [&](long long t) {
    return std::chrono::duration<double, std::milli>(Clock::time_point{Clock::duration(t)} - t0).count();
  };
  return {since(ready), since(started)};
}

void BM_StartUp(benchmark::State& state, const char* mode) {
  std::vector<double> ready, started;
  for (auto _ : state) {
    const StartupTimes t = SpawnStartup(mode);
    if (t.startedMs < 0) return state.SkipWithError("no tap ever started the level");
    ready.push_back(t.readyMs);
    started.push_back(t.startedMs);
  }
  state.counters["ready_median_ms"] = Percentile(ready, 0.5);
  state.counters["tap_started_median_ms"] = Percentile(started, 0.5);
  state.counters["tap_started_max_ms"] = Percentile(started, 1.0);
}
BENCHMARK_CAPTURE(BM_StartUp, headless, "--headless")->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_StartUp, offscreen, "--offscreen")->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--startup-child") == 0) return StartupChild(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
