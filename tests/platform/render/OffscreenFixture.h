#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace rw::test {

// A test world drawing into a real offscreen GL surface; tests skip when this machine
// cannot make one (no EGL).
class OffscreenTest : public TestWorld {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    available_ = Display::Open(DisplayMode::Offscreen, 450, 800, &why);
    if (!available_) skipReason_ = why;
  }
  static void TearDownTestSuite() {
    PinGlDriver();
    Display::Close();
  }
  void SetUp() override {
    if (!available_) GTEST_SKIP() << "no offscreen GL: " << skipReason_;
    TestWorld::SetUp();
    Screen::SetSize(450, 800);
  }
  // RGBA at a pixel (x, y from the bottom left) of the last rendered frame.
  static std::array<int, 4> PixelAt(const ImagePixels& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Keeps the GL driver mapped after the display closes: Mesa never frees a few one-time
  // allocations, and once its driver is unloaded the sanitizer build reports them as leaks.
  static void PinGlDriver() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
          std::string name = info->dlpi_name ? info->dlpi_name : "";
          if (name.find("_dri.so") != std::string::npos ||
              name.find("libgallium") != std::string::npos)
            static_cast<std::vector<std::string>*>(out)->push_back(name);
          return 0;
        },
        &drivers);
    for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  inline static bool available_ = false;
  inline static std::string skipReason_;
};

}  // namespace rw::test
