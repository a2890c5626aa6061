#include "platform/app/Application.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cmath>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/app/AppDisplay.h"
#include "platform/app/AppPlugin.h"
#include "platform/app/RunReport.h"
#include "platform/app/SoakSampler.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/resources/AssetFile.h"
#include "platform/resources/AsyncLoadQueue.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"
#include "platform/time/Time.h"

namespace fs = std::filesystem;

namespace rw {

namespace {

// Exit codes: 0 done, 1 an error ended the run (or a screenshot or the report was not
// written), 2 it could not start, AppOptions::kUsageError a bad command line, 128 + n a
// signal. --help lists them.
constexpr int kExitError = 1;
constexpr int kExitCannotStart = 2;

volatile std::sig_atomic_t g_signal = 0;
bool g_quit = false;
const AppOptions* g_options = nullptr;

extern "C" void OnSignal(int sig) {
  g_signal = sig;
  // A second signal ends the process at once.
  std::signal(sig, SIG_DFL);
}

// Start-up problems the player must act on; the console log shows them on stderr.
void Fatal(const std::string& message) { Log::Error("runway: " + message); }

// A start scene that does not parse would run an empty world: as fatal as a missing one.
// The parse error itself is logged by the reader, naming the file.
bool ReadableScene(const fs::path& file) {
  bool ok = false;
  nlohmann::json doc = AssetFile::ReadJson(file, ok);
  return ok && doc.is_object();
}

}  // namespace

int Application::Main(int argc, char** argv) {
#ifdef __GLIBC__
  // Large buffers (scene file texts, decoded images) get pages of their own, given back
  // when freed. By default glibc raises this threshold after the first such free and
  // puts later ones in the heap, where each level's left holes that kept resident
  // memory creeping up over hours of play.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Fixing that threshold also fixes the heap's trim threshold at 128 KiB, so every
  // heap, the GL driver's threads' too, gave its top back and faulted it in again as
  // soon as it grew: with every thread's mappings flushed each time, the first second of
  // play had frames of 20 to 28 ms. Up to 512 KiB of a heap's free top is kept (more
  // takes little more off those frames and keeps more memory).
  mallopt(M_TRIM_THRESHOLD, 512 * 1024);
#endif
  AppOptions options;
  if (int code = AppOptions::Parse(argc, argv, options); code >= 0) return code;
  Application app(std::move(options));
  return app.Run();
}

Application::Application(AppOptions options) : options_(std::move(options)) {}

Application::~Application() {
  if (g_options == &options_) g_options = nullptr;
}

const AppOptions& Application::options() {
  static const AppOptions defaults;
  return g_options ? *g_options : defaults;
}

void Application::Quit() { g_quit = true; }

int Application::Run() {
  g_options = &options_;
  g_signal = 0;
  g_quit = false;
  RunReport& report = RunReport::Get();
  report.Begin();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  int code = 0;
  {
    World world;
    Time::SetStepped(options_.fixedDt > 0);
    try {
      code = Start();
      if (code == 0) code = Loop();
    } catch (const std::exception& e) {
      Log::Exception(std::string("the run ended on an error: ") + e.what());
      endedBy_ = "error";
      code = kExitError;
    }
    if (code != kExitCannotStart) {
      try {
        world.SendApplicationQuit();
        for (auto& p : plugins_) p->OnEnd();
      } catch (const std::exception& e) {
        Log::Exception(std::string("while quitting: ") + e.what());
      }
    }
    plugins_.clear();
    display_.reset();
  }
  Resources::UnloadAll();
  Prefs::Close();

  report.SetFrames(framesRun_);
  report.SetEnd(endedBy_, code);
  report.End();
  if (!options_.reportFile.empty() && !report.Write(options_.reportFile)) code = code ? code : kExitError;
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return code;
}

int Application::Start() {
  if (!options_.assetsDir.empty()) DataPaths::SetPackagedDir(options_.assetsDir);
  if (!options_.dataDir.empty()) DataPaths::SetWritableDir(options_.dataDir);
  Prefs::Open(Prefs::DefaultFile());

  uint32_t seed = options_.seed ? *options_.seed
                                : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random::InitState(seed);
  RunReport::Get().Section("run") = {{"mode", ModeName(options_.mode)},
                                     {"seed", seed},
                                     {"fixedDt", std::round(options_.fixedDt * 1e6) / 1e6},
                                     {"size", std::to_string(options_.width) + "x" + std::to_string(options_.height)},
                                     {"assets", DataPaths::PackagedDir().string()}};

  if (options_.mode != AppOptions::Mode::Headless) {
    std::string why;
    if (AppDisplay::factory()) display_ = AppDisplay::factory()(options_, why);
    if (!display_) {
      if (why.empty() && options_.mode == AppOptions::Mode::Window && !std::getenv("DISPLAY") &&
          !std::getenv("WAYLAND_DISPLAY"))
        why = "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
      if (why.empty()) why = std::string("this build cannot open a ") + ModeName(options_.mode) + " display";
      if (why.find("--offscreen") == std::string::npos)
        why += ". Run with --offscreen to render without a window, or --headless to play without rendering";
      Fatal(why + ".");
      endedBy_ = "no display";
      return kExitCannotStart;
    }
  }

  plugins_ = AppPlugin::MakeAll();
  for (auto& p : plugins_)
    if (!p->OnStart(options_)) {
      endedBy_ = "start-up failed";
      return kExitCannotStart;
    }

  SceneManager::AddSceneLoaded([](Scene& s, LoadSceneMode) {
    RunReport::Get().AddScene(s.buildIndex, s.name, Time::frameCount());
  });
  if (!LoadBootScene()) {
    endedBy_ = "no boot scene";
    return kExitCannotStart;
  }
  return 0;
}

bool Application::LoadBootScene() {
  std::error_code ec;
  if (!options_.scene.empty()) {
    fs::path file = options_.scene;
    if (!fs::is_regular_file(file, ec) && fs::is_regular_file(DataPaths::PackagedDir() / file, ec))
      file = DataPaths::PackagedDir() / file;
    if (!fs::is_regular_file(file, ec)) {
      Fatal("--scene: no scene file " + options_.scene);
      return false;
    }
    if (!ReadableScene(file)) {
      Fatal("--scene: " + file.string() + " is not a readable scene file");
      return false;
    }
    SceneManager::LoadSceneFile(file);
    return true;
  }
  fs::path boot = SceneManager::ScenePathByBuildIndex(0);
  if (boot.empty() || !fs::is_regular_file(boot, ec)) {
    Fatal("the boot scene (build index 0 of Scenes/build.json) is missing" +
          (boot.empty() ? std::string() : ": " + boot.string()) + "; the packaged folder is " +
          DataPaths::PackagedDir().string() + " (set it with --assets)");
    return false;
  }
  if (!ReadableScene(boot)) {
    Fatal("the boot scene " + boot.string() + " is not a readable scene file");
    return false;
  }
  SceneManager::LoadScene(0);
  return true;
}

int Application::Loop() {
  using Clock = std::chrono::steady_clock;
  World& world = World::Current();
  auto last = Clock::now();
  SoakSampler soak(options_.soakSample);
  for (int frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
    if (g_signal) break;
    if (g_quit) {
      endedBy_ = "quit";
      break;
    }
    if (display_ && !display_->PumpEvents()) {
      endedBy_ = "window closed";
      break;
    }
    if (display_) backgroundPause_.SetFocused(display_->focused());
    for (auto& p : plugins_) p->BeforeFrame(frame);
    auto now = Clock::now();
    float dt = options_.fixedDt > 0 ? options_.fixedDt : std::chrono::duration<float>(now - last).count();
    last = now;
    soak.BeforeFrame();
    world.Frame(dt);
    soak.AfterFrame(frame);
    for (auto& p : plugins_) p->AfterFrame(frame);
    TakeScreenshots(frame);
    if (display_) display_->Present();
    framesRun_ = frame + 1;
    // Real-time runs keep to the target frame rate instead of spinning, except while
    // something loads: a load spread over frames then takes as long as its work.
    const bool loading = Time::loading() || world.Get<AsyncLoadQueue>().pendingCount() > 0;
    if (options_.fixedDt <= 0 && Time::targetFrameRate() > 0 && !loading)
      std::this_thread::sleep_until(last + std::chrono::duration<double>(1.0 / Time::targetFrameRate()));
  }
  if (g_signal) {
    endedBy_ = g_signal == SIGINT ? "SIGINT" : g_signal == SIGTERM ? "SIGTERM" : "signal";
    Log::Warning("runway: stopped by " + endedBy_ + " after " + std::to_string(framesRun_) + " frames");
    return 128 + g_signal;
  }
  for (const ScreenshotRequest& s : options_.screenshots)
    if (display_ && s.frame >= framesRun_) {
      Log::Error("--screenshot " + std::to_string(s.frame) + ":" + s.file + ": the run ended after " +
                 std::to_string(framesRun_) + " frames");
      screenshotFailed_ = true;
    }
  // A screenshot asked for and not written fails the run, as an unwritten report does.
  return screenshotFailed_ ? kExitError : 0;
}

void Application::TakeScreenshots(int frame) {
  for (const ScreenshotRequest& s : options_.screenshots) {
    if (s.frame != frame) continue;
    if (!display_) {
      if (!warnedNoScreenshots_) Log::Warning("--screenshot needs --offscreen or a window; headless runs render nothing");
      warnedNoScreenshots_ = true;
      continue;
    }
    if (!display_->SaveScreenshot(s.file)) screenshotFailed_ = true;  // it logs why
  }
}

}  // namespace rw
