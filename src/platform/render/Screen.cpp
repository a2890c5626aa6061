/*
 * Keeps the surface size and safe area as process-wide state and forwards each change to Device
 * when that header is available.
 */
#include "platform/render/Screen.h"

#if __has_include("platform/device/Device.h")
#include "platform/device/Device.h"
#define RW_HAS_DEVICE 1
#endif

namespace rw {

namespace {
int g_width = 450, g_height = 800;
Rect g_safe{0, 0, 450, 800};
// Set by SetSafeArea and not cleared here, so later SetSize calls leave the chosen area as it is.
bool g_customSafe = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
Rect Screen::safeArea() { return g_safe; }

void Screen::SetSize(int width, int height) {
  g_width = width > 0 ? width : 1;
  g_height = height > 0 ? height : 1;
  if (!g_customSafe) g_safe = Rect(0, 0, static_cast<float>(g_width), static_cast<float>(g_height));
#ifdef RW_HAS_DEVICE
  Device::SetScreen(g_width, g_height);
#endif
}

void Screen::SetSafeArea(Rect area) {
  g_safe = area;
  g_customSafe = true;
#ifdef RW_HAS_DEVICE
  Device::SetSafeArea(area);
#endif
}

}  // namespace rw
