/*
 * Turns the command line into an AppOptions. The parser library writes plain fields directly,
 * while size, frame time, frame count, seed and screenshots arrive as text and are checked
 * afterwards, so a bad value gets a message saying what was expected. The first fault ends the
 * work with an exit code and can leave the result partly filled, so use it only after -1.
 */
#include "platform/app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <limits>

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

// std::stoi stops at the first character that is not a digit, so the used counts must cover both
// halves: "450x800px" uses 3 of 5 characters after the x and fails. Text without a number, or one
// too large for int, throws and also gives false. The sides may already be overwritten when it
// fails.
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

// The whole text as one number of type T, or nothing.
template <class T>
std::optional<T> Number(const std::string& s) {
  T value{};
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  // Trailing text such as "30fps" leaves ptr short of the end. Empty text, a leading space or plus
  // sign, an out-of-range value and a minus sign for an unsigned type fail too.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "%s\nRun with --help for the options.\n", message.c_str());
  return AppOptions::kUsageError;
}

constexpr const char* kExitCodes =
    "Exit codes: 0 the run ended as asked; 1 an error ended it, or a screenshot or the report could not be "
    "written; 2 it could not start (no display, no boot scene); 64 a usage error (an unknown option or a bad "
    "value); 128+N stopped by signal N.\n";

// Splits at the first colon, so the file name may hold more of them; "300:out/a.png" is frame 300
// and out/a.png. Neither side may be empty.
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
  std::string size, fixedDt, frames, seed;
  std::vector<std::string> shots;
  auto* h = app.add_flag("--headless", headless, "Simulate without rendering (no GL at all)");
  auto* o = app.add_flag("--offscreen", offscreen, "Render without a window (for screenshots)");
  // Giving both flags is a parse error, so the choice of mode at the end never has to settle a
  // conflict.
  h->excludes(o);
  app.add_option("--size", size, "Window or image size WxH (default 450x800); the window can be resized");
  app.add_option("--fixed-dt", fixedDt, "Seconds per frame instead of real time, above 0 and at most 1");
  app.add_option("--frames", frames, "Run this many frames (0 or more), then quit");
  app.add_option("--seed", seed, "Seed of the random source, 0 to 4294967295");
  app.add_option("--scene", out.scene, "Start from this scene file instead of build index 0");
  // The bare flag stores "bot", and --autoplay=hold stores "hold". The name is not checked here.
  auto* autoplay = app.add_flag("--autoplay{bot}", out.player,
                                "Let a developer player play: bot (the default), hold, random:SEED");
  // Zero is refused because it is the field's value for no level given.
  app.add_option("--level", out.level, "Play only this level (build index), from a fresh start there")
      ->check(CLI::PositiveNumber);
  app.add_option("--input", out.inputFile, "Scripted touches (JSON)");
  app.add_option("--record", out.recordFile, "Write the run's touches to this file, in the --input format");
  app.add_option("--screenshot", shots, "FRAME:PNG, a screenshot after that frame (repeatable)");
  app.add_option("--report", out.reportFile, "Write what happened to this JSON file when the run ends");
  app.add_option("--data-dir", out.dataDir, "Writable data folder (saves)");
  app.add_option("--assets", out.assetsDir, "Packaged data folder (default: next to the executable)");
  app.footer(kExitCodes);
  app.add_option("--soak-sample", out.soakSample, "Every N frames, memory and frame cost into the report")
      ->check(CLI::PositiveNumber);
  try {
    // The library throws for --help as well as for faults, so both arrive in the handler.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help prints and ends the run well; every other fault is a usage error.
    if (e.get_exit_code() == 0) return app.exit(e);
    return Usage(e.what());
  }
  auto quoted = [](const std::string& v) { return " got \"" + v + "\""; };
  // Empty text counts as not given and leaves the default, here and in the checks that follow.
  if (!size.empty() && !ParseSize(size, out.width, out.height))
    return Usage("--size: expected WxH with each side from 1 to 16384, such as 450x800;" + quoted(size));
  if (!fixedDt.empty()) {
    // The conversion accepts "nan", which would slip through both range comparisons, hence the
    // finite test. Zero is refused because it stands for real time in the field.
    auto dt = Number<float>(fixedDt);
    if (!dt || !std::isfinite(*dt) || *dt <= 0 || *dt > 1)
      return Usage("--fixed-dt: expected seconds per frame above 0 and at most 1, such as 0.0166667;" + quoted(fixedDt));
    out.fixedDt = *dt;
  }
  if (!frames.empty()) {
    auto n = Number<int>(frames);
    if (!n || *n < 0) return Usage("--frames: expected a whole number of frames, 0 or more;" + quoted(frames));
    out.frames = *n;
  }
  if (!seed.empty()) {
    // The type sets the range: 4294967296 does not fit and is refused. Since the field is
    // optional, 0 remains a real seed, distinct from none.
    auto n = Number<uint32_t>(seed);
    if (!n) return Usage("--seed: expected a whole number from 0 to 4294967295;" + quoted(seed));
    out.seed = *n;
  }
  for (const std::string& shot : shots) {
    ScreenshotRequest r;
    if (!ParseShot(shot, r))
      return Usage("--screenshot: expected FRAME:PNG with FRAME 0 or more, such as 300:out/start.png;" + quoted(shot));
    out.screenshots.push_back(r);
  }
  // The player's name is "bot" even without the flag, so only the count tells whether autoplay was
  // asked for.
  out.autoplay = autoplay->count() > 0;
  out.mode = headless ? Mode::Headless : offscreen ? Mode::Offscreen : Mode::Window;
  // Zero is already taken as the exit code after help, so going on needs a negative value.
  return -1;
}

}  // namespace rw
