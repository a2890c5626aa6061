// App: one run of the executable: command-line options, the data folders and the
// key-value store, the seed, the display seam, plug-ins that join the run, the boot
// scene, the frame loop (real or fixed time), screenshots, and the run report.
// Depends on: core, scene (the boot scene), resources, storage, time, log, CLI11,
// nlohmann/json.
// Does not: draw or read input itself (render and input plug in), or know the game.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"
#include "platform/app/BackgroundPause.h"

namespace rw {

class AppDisplay;
class AppPlugin;

// One run of the executable: options, folders, the world, the display, the boot
// scene, the frame loop, and the report at the end (also after a signal or an error).
class Application {
 public:
  // The whole program: parse, run, exit code.
  /// Exit codes: 0 done, 1 an error ended the run, 2 it could not start (no display, no
  /// boot scene, a plug-in refused), 128 + n after signal n.
  static int Main(int argc, char** argv);

  explicit Application(AppOptions options);
  ~Application();
  /// Writes the report (--report) however the run ends, also after a signal or an error.
  int Run();

  // The options of the running application (defaults when there is none).
  static const AppOptions& options();
  // Ends the run after the current frame.
  /// Only raises a flag, so a behaviour hook may call it.
  static void Quit();

 private:
  int Start();
  int Loop();
  bool LoadBootScene();
  void TakeScreenshots(int frame);

  AppOptions options_;
  std::unique_ptr<AppDisplay> display_;
  std::vector<std::unique_ptr<AppPlugin>> plugins_;
  std::string endedBy_ = "frames";
  int framesRun_ = 0;
  bool warnedNoScreenshots_ = false;
  bool screenshotFailed_ = false;
  BackgroundPause backgroundPause_;
};

}  // namespace rw
