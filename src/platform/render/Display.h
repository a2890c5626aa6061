#pragma once
#include <filesystem>
#include <string>

#include "platform/render/ImageFile.h"

namespace rw {

enum class DisplayMode { Window, Offscreen, Headless };

// Where frames go: a resizable window, an offscreen GL surface (SDL's offscreen video
// driver over EGL), or nowhere (headless: the null backend, nothing drawn).
class Display {
 public:
  // False with the reason in `error` (for a window without a display server it says
  // how to run offscreen instead).
  static bool Open(DisplayMode mode, int width, int height, std::string* error = nullptr);
  static void Close();
  static bool isOpen();
  static DisplayMode mode();
  // Shows the frame just rendered (swaps buffers).
  static void Present();
  // Switches the window between fullscreen (the desktop's resolution) and windowed; the
  // screen size follows. Nothing for an offscreen surface.
  static void ToggleFullscreen();
  // The frame just rendered (before Present), rows top first.
  static ImagePixels Capture();
  /// False with a warning headless, or an error when the file cannot be written.
  static bool SaveScreenshot(const std::filesystem::path& file);
  // GL version and renderer, or "headless".
  static std::string description();
  // Whether a window could be opened here.
  static bool HasDisplayServer();
};

}  // namespace rw
