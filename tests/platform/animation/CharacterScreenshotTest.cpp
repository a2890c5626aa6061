#include <gtest/gtest.h>

#include <filesystem>

#include "../render/OffscreenFixture.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/storage/DataPaths.h"

namespace rw::test {
namespace {

// Each character caught mid-motion on a strip of red carpet, saved as a PNG under the
// build folder; the pose must show in the picture (limbs away from the still body).
class CharacterScreenshot : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    if (IsSkipped()) return;
    DataPaths::SetPackagedDir(std::filesystem::path(RW_SOURCE_DIR) / "assets");
    Resources::UnloadAll();
    GameObject* cam = world().CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->SetBackgroundColor(Color(0.17f, 0.18f, 0.36f, 1));
    camera->SetFieldOfView(35);
    GameObject* light = world().CreateGameObject("Light");
    light->transform()->SetEulerAngles({40, -30, 0});
    light->AddComponent<Light>();
    GameObject* carpet = world().CreateGameObject("Carpet");
    carpet->transform()->SetLocalScale({1.6f, 0.02f, 8});
    carpet->transform()->SetPosition({0, -0.06f, 0});
    carpet->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(PrimitiveType::Cube));
    auto red = std::make_shared<Material>(Shader::Find("Lit"));
    red->SetColor(Color(0.72f, 0.05f, 0.1f, 1));
    carpet->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
  }

  // Poses the character at a state's normalised time and saves the frame.
  ImagePixels Shoot(const char* character, const char* state, float normalizedTime, Vector3 eye,
                    const char* file) {
    auto prefab = Resources::Load<Prefab>(std::string("Characters/") + character);
    EXPECT_TRUE(prefab);
    if (!prefab) return {};
    GameObject* go = Instantiate(*prefab);
    Animator* a = go->GetComponent<Animator>();
    Step(1);
    a->Play(state, 0, normalizedTime);
    a->Advance(0);
    camera->transform()->SetPosition(eye);
    camera->transform()->LookAt(Vector3(0, 0.85f, 0));
    a->speed = 0;  // hold the pose for the picture
    Step(1);
    auto dir = std::filesystem::path(RW_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(Display::SaveScreenshot(dir / file));
    ImagePixels img = Display::Capture();
    Destroy(go);
    Step(1);
    return img;
  }

  // Columns (at the given row) that show something other than the background.
  static int Covered(const ImagePixels& img, int y) {
    int n = 0;
    for (int x = 0; x < img.width; ++x) {
      auto p = PixelAt(img, x, y);
      n += std::abs(p[0] - 43) + std::abs(p[1] - 46) + std::abs(p[2] - 92) > 30;
    }
    return n;
  }

  Camera* camera = nullptr;
};

TEST_F(CharacterScreenshot, StarMidWalkFanMidHipBumpReporterTakingAPhoto) {
  ImagePixels walk = Shoot("Star", "主角走", 0.0f, {3.8f, 1.4f, 1.9f}, "star_walk.png");
  ImagePixels bump = Shoot("Fan", "扭屁股-右", 0.35f, {0.4f, 1.3f, 4.2f}, "fan_hip_bump.png");
  ImagePixels photo = Shoot("Reporter", "photo1", 0.1f, {-1.8f, 1.4f, 3.6f}, "reporter_photo.png");
  for (const ImagePixels* img : {&walk, &bump, &photo}) {
    ASSERT_EQ(img->width, 450);
    // The figure stands in the middle of the picture, above the carpet.
    EXPECT_GT(Covered(*img, 560), 20);
  }
}

}  // namespace
}  // namespace rw::test
