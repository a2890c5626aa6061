#include "platform/app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace rw {

const char* ModeName(AppOptions::Mode mode) {
  switch (mode) {
    case AppOptions::Mode::Window: return "window";
    case AppOptions::Mode::Offscreen: return "offscreen";
    case AppOptions::Mode::Headless: return "headless";
  }
  return "window";
}

namespace {

bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    size_t a = 0, b = 0;
    w = std::stoi(s.substr(0, x), &a);
    h = std::stoi(s.substr(x + 1), &b);
    return a == x && b == s.size() - x - 1 && w > 0 && h > 0 && w <= 16384 && h <= 16384;
  } catch (const std::exception&) {
    return false;
  }
}

bool ParseShot(const std::string& s, ScreenshotRequest& out) {
  auto colon = s.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == s.size()) return false;
  try {
    size_t used = 0;
    out.frame = std::stoi(s.substr(0, colon), &used);
    out.file = s.substr(colon + 1);
    return used == colon && out.frame >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int AppOptions::Parse(int argc, const char* const* argv, AppOptions& out) {
  CLI::App app{"runway: a star walks the red carpet."};
  bool headless = false, offscreen = false;
  std::string size;
  std::vector<std::string> shots;
  uint32_t seed = 0;
  auto* h = app.add_flag("--headless", headless, "Simulate without rendering (no GL at all)");
  auto* o = app.add_flag("--offscreen", offscreen, "Render without a window (for screenshots)");
  h->excludes(o);
  app.add_option("--size", size, "Window or image size WxH (default 450x800)");
  app.add_option("--fixed-dt", out.fixedDt, "Seconds per frame instead of real time")->check(CLI::PositiveNumber);
  app.add_option("--frames", out.frames, "Run this many frames, then quit")->check(CLI::NonNegativeNumber);
  auto* s = app.add_option("--seed", seed, "Seed of the random source");
  app.add_option("--scene", out.scene, "Start from this scene file instead of build index 0");
  app.add_flag("--autoplay", out.autoplay, "Let the bot play");
  app.add_option("--input", out.inputFile, "Scripted touches (JSON)");
  app.add_option("--screenshot", shots, "FRAME:PNG, a screenshot after that frame (repeatable)");
  app.add_option("--report", out.reportFile, "Write what happened to this JSON file when the run ends");
  app.add_option("--data-dir", out.dataDir, "Writable data folder (saves)");
  app.add_option("--assets", out.assetsDir, "Packaged data folder (default: the build's assets)");
  app.add_option("--soak-sample", out.soakSample, "Every N frames, memory and frame cost into the report")
      ->check(CLI::PositiveNumber);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (!size.empty() && !ParseSize(size, out.width, out.height)) {
    std::fprintf(stderr, "--size: expected WxH such as 450x800, got \"%s\"\n", size.c_str());
    return 2;
  }
  for (const std::string& shot : shots) {
    ScreenshotRequest r;
    if (!ParseShot(shot, r)) {
      std::fprintf(stderr, "--screenshot: expected FRAME:PNG such as 300:out/start.png, got \"%s\"\n", shot.c_str());
      return 2;
    }
    out.screenshots.push_back(r);
  }
  if (s->count() > 0) out.seed = seed;
  out.mode = headless ? Mode::Headless : offscreen ? Mode::Offscreen : Mode::Window;
  return -1;
}

}  // namespace rw
