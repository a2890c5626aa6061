#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rw {

struct ScreenshotRequest {
  int frame = 0;  // 0-based: taken after that frame is rendered
  std::string file;
};

// The executable's options (platform only; the game's rules have none).
struct AppOptions {
  enum class Mode { Window, Offscreen, Headless };
  Mode mode = Mode::Window;
  int width = 450;
  int height = 800;
  float fixedDt = 0;  // seconds per frame; 0 = real time
  int frames = -1;    // -1 = until quit
  std::optional<uint32_t> seed;
  std::string scene;  // a scene file to start from instead of build index 0
  bool autoplay = false;
  std::string player = "bot";  // who --autoplay=PLAYER puts at the controls (developer tools read it)
  int level = 0;               // --level: a developer run of this build index only; 0 = saved progress
  std::string inputFile;
  std::string recordFile;  // the run's touches, written in the --input format
  std::vector<ScreenshotRequest> screenshots;
  std::string reportFile;
  std::string dataDir;
  std::string assetsDir;
  int soakSample = 0;  // every this many frames, memory and frame cost into the report

  // The exit code of every usage error (an unknown option, a bad value).
  static constexpr int kUsageError = 64;

  // Fills `out` from the command line. Returns -1 to go on, otherwise the exit code
  // (0 after --help, kUsageError after a bad option, with the message printed).
  static int Parse(int argc, const char* const* argv, AppOptions& out);
};

const char* ModeName(AppOptions::Mode mode);

}  // namespace rw
