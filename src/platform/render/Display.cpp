/*
 * Opens, shows, captures and closes the process's single display, whose state sits in one static
 * struct. Open picks headless, window or offscreen, creates the SDL window and GL context for the
 * last two, then hands the backend built on them to RenderBackend; Close undoes that in reverse
 * and resets the struct. Headless leaves window, context and backend null, so methods that need
 * one test the pointer first. Window size changes flow into Screen, whose size Capture reads.
 */
#include "platform/render/Display.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "platform/log/Log.h"
#include "platform/render/GlBackend.h"
#include "platform/render/Screen.h"

namespace rw {

namespace {

struct State {
  DisplayMode mode = DisplayMode::Headless;
  bool open = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlBackend> backend;
  int windowedWidth = 0, windowedHeight = 0;  // the window's size before fullscreen
};
State g;

void SyncScreenSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(g.window, &w, &h);
  // The drawable size is in pixels, which on a high-DPI screen can exceed the window's size in
  // screen units. A zero size is ignored, so the last usable one stays.
  if (w > 0 && h > 0) Screen::SetSize(w, h);
}

// SDL calls a watch as the event is queued, before SDL_PollEvent returns it, so Screen is already
// up to date when the event is handled. The return value is ignored for watches.
int OnWindowEvent(void*, SDL_Event* e) {
  if (g.window && e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreenSize();
  return 0;
}

// Only sets attributes; the context itself is made in Open. SDL reads them when the window is
// created, so this must run before SDL_CreateWindow.
bool CreateContext(bool es) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  return true;
}

}  // namespace

bool Display::HasDisplayServer() {
#if defined(__linux__)
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!w || !*w)) return false;
#endif
  return true;
}

bool Display::Open(DisplayMode mode, int width, int height, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Close();
    return false;
  };
  Close();
  // Set even for headless, where no window will supply a size.
  Screen::SetSize(width, height);
  g.mode = mode;
  if (mode == DisplayMode::Headless) {
    g.open = true;
    return true;
  }
  if (mode == DisplayMode::Window && !HasDisplayServer())
    return fail(
        "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); run with --offscreen to "
        "render without a window (add --screenshot FRAME:PNG to save frames), or with --headless to run "
        "without rendering");
  // SDL reads the driver hint during video initialisation, so it has to be set first.
  if (mode == DisplayMode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string why = SDL_GetError();
    if (mode == DisplayMode::Window)
      return fail("cannot open the display (" + why + "); run with --offscreen to render without a window");
    return fail("offscreen rendering is not available (" + why + ")");
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= mode == DisplayMode::Window ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
  bool desktop = false;
  // ES 3.0 is tried first, then desktop GL 3.3 core. A failed try destroys its window, since the
  // next profile needs a window made with its own attributes.
  for (bool es : {true, false}) {
    CreateContext(es);
    g.window = SDL_CreateWindow("runway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (g.window) g.context = SDL_GL_CreateContext(g.window);
    if (g.context) {
      desktop = !es;
      break;
    }
    if (g.window) SDL_DestroyWindow(g.window);
    g.window = nullptr;
  }
  if (!g.context) return fail(std::string("no OpenGL ES 3 or GL 3.3 context (") + SDL_GetError() + ")");
  SDL_GL_MakeCurrent(g.window, g.context);
  SDL_GL_SetSwapInterval(mode == DisplayMode::Window ? 1 : 0);
  // GL calls act on the current context, so the backend is built only after SDL_GL_MakeCurrent.
  g.backend = std::make_unique<GlBackend>(desktop);
  RenderBackend::SetCurrent(g.backend.get());
  g.open = true;
  if (mode == DisplayMode::Window) {
    SDL_AddEventWatch(OnWindowEvent, nullptr);
    SyncScreenSize();
  }
  Log::Info("Display: " + std::string(mode == DisplayMode::Window ? "window" : "offscreen") + " " +
            std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + ", " +
            g.backend->description());
  return true;
}

void Display::Close() {
  if (g.backend) {
    // The backend goes while its context still exists, and RenderBackend lets go of the pointer
    // before the object dies.
    RenderBackend::SetCurrent(nullptr);
    g.backend.reset();
  }
  if (g.context) SDL_GL_DeleteContext(g.context);
  if (g.window) {
    SDL_DelEventWatch(OnWindowEvent, nullptr);
    SDL_DestroyWindow(g.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  g = State{};
}

void Display::ToggleFullscreen() {
  if (!g.window || g.mode != DisplayMode::Window) return;
  const bool full = (SDL_GetWindowFlags(g.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // Remembered before the switch, because once fullscreen the window reports the desktop's size.
  if (!full) SDL_GetWindowSize(g.window, &g.windowedWidth, &g.windowedHeight);
  if (SDL_SetWindowFullscreen(g.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("Display: cannot switch fullscreen: ") + SDL_GetError());
  // Not every window manager (or none at all) gives the window its size back.
  else if (full && g.windowedWidth > 0)
    SDL_SetWindowSize(g.window, g.windowedWidth, g.windowedHeight);
  SyncScreenSize();
}

bool Display::isOpen() { return g.open; }
DisplayMode Display::mode() { return g.mode; }

void Display::Present() {
  if (g.window) SDL_GL_SwapWindow(g.window);
}

ImagePixels Display::Capture() {
  ImagePixels img;
  if (!g.backend) return img;
  img.width = Screen::width();
  img.height = Screen::height();
  std::vector<uint8_t> px = g.backend->ReadPixels(0, 0, img.width, img.height);
  img.rgba.resize(px.size());
  const size_t row = static_cast<size_t>(img.width) * 4;
  // GL returns the bottom row first, so rows are flipped: with height 4, output row 0 comes from
  // row 3.
  for (int y = 0; y < img.height; ++y)
    std::copy_n(&px[(img.height - 1 - y) * row], row, &img.rgba[y * row]);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the frame is opaque
  return img;
}

bool Display::SaveScreenshot(const std::filesystem::path& file) {
  if (!g.backend) {
    Log::Warning("Screenshot " + file.string() + " skipped: nothing is rendered in headless mode");
    return false;
  }
  if (!ImageFile::SavePng(file, Capture())) {
    Log::Error("Screenshot " + file.string() + " could not be written");
    return false;
  }
  Log::Info("Screenshot saved to " + file.string());
  return true;
}

std::string Display::description() { return g.backend ? g.backend->description() : "headless"; }

}  // namespace rw
