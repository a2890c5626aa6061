#pragma once
#include "platform/math/Rect.h"

namespace rw {

// The drawing surface's size in pixels (the window, the offscreen surface, or the
// headless default of 450x800). Changes are passed on to rw::Device.
class Screen {
 public:
  static int width();
  static int height();
  static Rect safeArea();
  static void SetSize(int width, int height);
  static void SetSafeArea(Rect area);
};

}  // namespace rw
