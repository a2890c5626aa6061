#pragma once
#include <gtest/gtest.h>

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
  static void TearDownTestSuite() { Display::Close(); }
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
  inline static bool available_ = false;
  inline static std::string skipReason_;
};

}  // namespace rw::test
