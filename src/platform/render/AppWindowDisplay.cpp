// The executable's display: Display behind the application's AppDisplay seam.
#include <SDL2/SDL.h>

#include "platform/app/AppDisplay.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Display.h"

namespace rw {

namespace {

// Passes the application's calls to the static Display and turns SDL window events into the focus
// flag. The factory below creates one only after Display::Open succeeds, so the destructor has a
// display to close.
class AppWindowDisplay : public AppDisplay {
 public:
  ~AppWindowDisplay() override { Display::Close(); }

  bool PumpEvents() override {
    if (Display::mode() != DisplayMode::Window) return true;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // The loop goes on after a quit, so the remaining events still reach the focus flag and the
      // input system.
      if (e.type == SDL_QUIT) open = false;
      if (e.type == SDL_WINDOWEVENT) FollowWindow(e.window.event);
      // Key repeats are ignored, otherwise holding F11 would flip the window back and forth.
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) Display::ToggleFullscreen();
      if (e.type != SDL_QUIT && World::HasCurrent()) InputSystem::Current().HandleEvent(e);
    }
    return open;
  }
  bool focused() const override { return focused_; }
  bool SaveScreenshot(const std::filesystem::path& png) override { return Display::SaveScreenshot(png); }
  void Present() override { Display::Present(); }

 private:
  void FollowWindow(Uint8 event) {
    if (event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED) focused_ = false;
    if (event == SDL_WINDOWEVENT_FOCUS_GAINED || event == SDL_WINDOWEVENT_RESTORED) focused_ = true;
  }
  bool focused_ = true;
};

// Static initialisation of this constant installs the factory; any mode other than Offscreen opens
// a window.
const bool registered = AppDisplay::SetFactory([](const AppOptions& o, std::string& why) -> std::unique_ptr<AppDisplay> {
  DisplayMode mode = o.mode == AppOptions::Mode::Offscreen ? DisplayMode::Offscreen : DisplayMode::Window;
  if (!Display::Open(mode, o.width, o.height, &why)) return nullptr;
  return std::make_unique<AppWindowDisplay>();
});

}  // namespace

}  // namespace rw
