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
  std::string inputFile;
  std::vector<ScreenshotRequest> screenshots;
  std::string reportFile;
  std::string dataDir;
  std::string assetsDir;
  int soakSample = 0;  // every this many frames, memory and frame cost into the report

  // Fills `out` from the command line. Returns -1 to go on, otherwise the exit code
  // (0 after --help, non-zero after a bad option, with the message printed).
  static int Parse(int argc, const char* const* argv, AppOptions& out);
};

const char* ModeName(AppOptions::Mode mode);

}  // namespace rw
