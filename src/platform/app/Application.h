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
  static int Main(int argc, char** argv);

  explicit Application(AppOptions options);
  ~Application();
  int Run();

  // The options of the running application (defaults when there is none).
  static const AppOptions& options();
  // Ends the run after the current frame.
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
