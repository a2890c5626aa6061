// The wound roll as the player sees it at a level start: its meshes carry no normals, so
// only a material that lights each face by its own plane shows it round, not as a flat
// shape of one colour.
#include <algorithm>
#include <filesystem>

#include "carpet/DynamicRollVerticles.h"
#include "carpet/DynamicRollVerticlesRender.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/OffscreenFixture.h"
#include "platform/resources/Resources.h"
#include "platform/storage/DataPaths.h"

using namespace rw;

namespace {

class RollLook : public rw::test::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    if (IsSkipped()) return;
    DataPaths::SetPackagedDir(std::filesystem::path(RW_BUILD_DIR) / "assets");
  }
  void TearDown() override {
    DataPaths::SetPackagedDir({});
    OffscreenTest::TearDown();
  }
};

int Luminance(std::array<int, 4> p) { return p[0] + p[1] + p[2]; }

}  // namespace

TEST_F(RollLook, TheWoundRollShadesRoundWithTheCarpetMaterials) {
  GameObject* cam = world().CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 3, -3});
  cam->transform()->LookAt({0, 0.5f, 1});
  cam->AddComponent<Camera>()->SetBackgroundColor(Color::black());
  world().CreateGameObject("light")->AddComponent<Light>()->transform()->SetRotation(Quaternion::Euler(50, -30, 0));

  // Set up as the prefab does: materials from the asset store, 40 bones, a 0.3 scale.
  GameObject* go = world().CreateGameObject("Roll");
  go->SetActive(false);
  auto* render = go->AddComponent<DynamicRollVerticlesRender>();
  render->SurfaceMat = Resources::Load<Material>("Carpet/RollSurface");
  render->SideMat = Resources::Load<Material>("Carpet/RollSide");
  ASSERT_TRUE(render->SurfaceMat && render->SideMat);
  render->Width = 4;
  render->PointDis = 0.25f;
  auto* roll = go->AddComponent<DynamicRollVerticles>();
  roll->Render = render;
  roll->rotateSpeed = 1e5f;
  go->transform()->SetLocalScale({1, 0.3f, 0.3f});
  go->SetActive(true);
  while (roll->BoneList().size() < 40) Step();
  roll->SetPause(true);
  Step();

  // A column down the middle of the picture crosses the roll's outer layer from its top
  // to where it meets the floor.
  ImagePixels img = Display::Capture();
  int lo = 1000, hi = 0, covered = 0;
  for (int y = 0; y < img.height; ++y) {
    const int l = Luminance(PixelAt(img, img.width / 2, y));
    if (l == 0) continue;  // background
    ++covered;
    lo = std::min(lo, l);
    hi = std::max(hi, l);
  }
  EXPECT_GT(covered, 100) << "the roll fills a good part of the column";
  EXPECT_GT(hi - lo, 60) << "lit from above, darker towards its underside";
}
