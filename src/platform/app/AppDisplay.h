#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/AppOptions.h"

namespace rw {

// What shows the frames: a window or an offscreen surface, provided by the rendering
// module through SetFactory. Headless runs have none.
class AppDisplay {
 public:
  virtual ~AppDisplay() = default;
  // Handles window and input events; false once the player has closed the window.
  virtual bool PumpEvents() = 0;
  // Writes the frame just rendered to a PNG; false (after logging why) on failure.
  virtual bool SaveScreenshot(const std::filesystem::path& png) = 0;
  // Shows the frame just rendered.
  virtual void Present() = 0;
  // Whether the player is looking at the game: false while its window is out of focus
  // or minimised. An offscreen surface is always in focus.
  virtual bool focused() const { return true; }

  // Makes the display for the window or offscreen mode, or returns null with `why`
  // set (no display, no GL) for the player to read.
  using Factory = std::function<std::unique_ptr<AppDisplay>(const AppOptions& options, std::string& why)>;
  // Returns true so a module can register from a static initialiser.
  static bool SetFactory(Factory factory);
  static const Factory& factory();
};

}  // namespace rw
