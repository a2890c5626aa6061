// The executable's display: Display behind the application's AppDisplay seam.
#include <SDL2/SDL.h>

#include "platform/app/AppDisplay.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Display.h"

namespace rw {

namespace {

class AppWindowDisplay : public AppDisplay {
 public:
  ~AppWindowDisplay() override { Display::Close(); }

  bool PumpEvents() override {
    if (Display::mode() != DisplayMode::Window) return true;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) open = false;
      else if (World::HasCurrent()) InputSystem::Current().HandleEvent(e);
    }
    return open;
  }
  bool SaveScreenshot(const std::filesystem::path& png) override { return Display::SaveScreenshot(png); }
  void Present() override { Display::Present(); }
};

const bool registered = AppDisplay::SetFactory([](const AppOptions& o, std::string& why) -> std::unique_ptr<AppDisplay> {
  DisplayMode mode = o.mode == AppOptions::Mode::Offscreen ? DisplayMode::Offscreen : DisplayMode::Window;
  if (!Display::Open(mode, o.width, o.height, &why)) return nullptr;
  return std::make_unique<AppWindowDisplay>();
});

}  // namespace

}  // namespace rw
