#pragma once
#include "platform/math/Rect.h"

namespace rw {

// The drawing surface's size in pixels (the window, the offscreen surface, or the
// headless default of 450x800). Changes are passed on to rw::Device.
class Screen {
 public:
  static int width();
  static int height();
  /// Pixels from the bottom left.
  static Rect safeArea();
  /// Pixels; sizes below 1 count as 1. Resets the safe area to the whole screen unless
  /// one was set.
  static void SetSize(int width, int height);
  static void SetSafeArea(Rect area);
};

}  // namespace rw
