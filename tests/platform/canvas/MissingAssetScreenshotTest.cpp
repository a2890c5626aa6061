#include <filesystem>
#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/render/ImageFile.h"
#include "platform/render/OffscreenFixture.h"
#include "platform/scene/SceneLoader.h"

namespace rw::test {

namespace {

// Accepts shades of magenta, since lighting may darken the box: red and blue must be close and
// green below a quarter of red. (100, 20, 100) passes because 20 < 25, while the background
// #2B2D5C, which is (43, 45, 92), already fails on red.
bool Magenta(std::array<int, 4> px) {
  return px[0] > 60 && std::abs(px[0] - px[2]) < 30 && px[1] < px[0] / 4;
}

}  // namespace

using MissingAssets = OffscreenTest;

// A scene naming images and materials that are not there still shows where they belong.
TEST_F(MissingAssets, MissingImageAndMaterialShowMagentaAndAMissingClipIsSilent) {
  // The file name matters: the expected log messages begin with it.
  const auto file = MakeTempDir("runway-missing") / "Missing.scene.json";
  std::ofstream(file) << R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -5]},
     "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#2B2D5C"}]},
    {"name": "Sun", "transform": {"rotation": [30, -20, 0]}, "components": [{"type": "Light"}]},
    {"name": "Box", "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                   {"type": "MeshRenderer", "material": "res:Materials/Gone"}]},
    {"name": "Sound", "components": [{"type": "AudioSource", "clip": "res:Sounds/Gone"}]},
    {"name": "UIRoot", "components": [{"type": "RectTransform", "sizeDelta": [750, 1334]}, {"type": "Canvas"},
                                      {"type": "CanvasScaler", "referenceResolution": [750, 1334]}],
     "children": [{"name": "Pic", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, -450], "sizeDelta": [300, 200]},
       {"type": "Image", "sprite": "res:UI/Gone"}]}]}
  ]})";
  SceneLoader::LoadFile(file);
  // The total of three, with each text below found once, leaves no room for a further error.
  ASSERT_EQ(log().Count(LogLevel::Error), 3);
  for (const char* where :
       {"Missing.scene.json: Box: MeshRenderer.material: no Material \"Materials/Gone\"",
        "Missing.scene.json: UIRoot/Pic: Image.sprite: no Sprite \"UI/Gone\"",
        "Missing.scene.json: Sound: AudioSource.clip: no AudioClip \"Sounds/Gone\""})
    EXPECT_EQ(log().Count(LogLevel::Error, where), 1) << where;
  EXPECT_FALSE(GameObject::Find("Sound")->GetComponent<AudioSource>()->clip)
      << "no clip: the source stays silent";

  Step(3);
  ImagePixels img = Display::Capture();
  // Saved before the pixel checks, so the picture exists even when they fail.
  ImageFile::SavePng(std::filesystem::path(RW_BUILD_DIR) / "missing_assets.png", img);
  EXPECT_TRUE(Magenta(PixelAt(img, 225, 400))) << "the box";
  // At 0.6 pixels per canvas unit the offset of -450 is 270 pixels below the centre at 400, hence
  // 130 counted from the bottom.
  EXPECT_TRUE(Magenta(PixelAt(img, 225, 130))) << "the image";
  EXPECT_FALSE(Magenta(PixelAt(img, 40, 700))) << "the background";
}

}  // namespace rw::test
