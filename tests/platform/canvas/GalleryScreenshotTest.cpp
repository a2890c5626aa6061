#include <array>

#include "platform/canvas/RectTransform.h"
#include "platform/render/ImageFile.h"
#include "platform/render/OffscreenFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneLoader.h"

namespace rw::test {

namespace {

// The centre, in screen pixels, of a point of an overlay rectangle (u, v in 0..1).
Vector2 ScreenPoint(const char* path, float u, float v) {
  GameObject* go = GameObject::Find(path);
  EXPECT_TRUE(go) << path;
  Vector3 c[4];
  go->GetComponent<RectTransform>()->GetWorldCorners(c);
  return {c[0].x + (c[2].x - c[0].x) * u, c[0].y + (c[2].y - c[0].y) * v};
}

bool Near(std::array<int, 4> px, uint32_t rgb, int tol = 10) {
  return std::abs(px[0] - static_cast<int>(rgb >> 16)) <= tol &&
         std::abs(px[1] - static_cast<int>((rgb >> 8) & 0xff)) <= tol && std::abs(px[2] - static_cast<int>(rgb & 0xff)) <= tol;
}

}  // namespace

using Gallery = OffscreenTest;

TEST_F(Gallery, TheDevGalleryShowsFilledBarsTextAndAScene) {
  SceneLoader::LoadFile(std::filesystem::path(RW_SOURCE_DIR) / "assets/Scenes/dev/Gallery.scene.json");
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
  Step(10);
  ImagePixels img = Display::Capture();
  ImageFile::SavePng(std::filesystem::path(RW_BUILD_DIR) / "gallery.png", img);
  auto at = [&](Vector2 p) { return PixelAt(img, static_cast<int>(p.x), static_cast<int>(p.y)); };

  // Bars filled to one half: the horizontal one from the left, the vertical one from the bottom.
  EXPECT_TRUE(Near(at(ScreenPoint("UIRoot/Panel/Slider/Fill", 0.25f, 0.5f)), 0xFF5C8A));
  EXPECT_TRUE(Near(at(ScreenPoint("UIRoot/Panel/Slider/Fill", 0.75f, 0.5f)), 0xE3DAF3));
  EXPECT_TRUE(Near(at(ScreenPoint("UIRoot/Multiplier/mid", 0.5f, 0.25f)), 0x36BD37));
  EXPECT_TRUE(Near(at(ScreenPoint("UIRoot/Multiplier/mid", 0.5f, 0.75f)), 0x3A3570));

  // The title is drawn in its colour over the white panel.
  int ink = 0, paper = 0;
  Vector2 lo = ScreenPoint("UIRoot/Panel/Title", 0, 0), hi = ScreenPoint("UIRoot/Panel/Title", 1, 1);
  for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
      auto px = PixelAt(img, x, y);
      ink += Near(px, 0x5B3E96, 30);
      paper += px[0] > 225 && px[1] > 220 && px[2] > 235;
    }
  EXPECT_GT(ink, 400) << "LEVEL 12 is legible";
  EXPECT_GT(paper, ink) << "on the panel";
  EXPECT_GT(RenderSystem::Ensure().lastFrame().drawCalls, 15);
}

}  // namespace rw::test
