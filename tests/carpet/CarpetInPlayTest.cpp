// The rolled carpet and the petal slab as Level02 places them, played through the level
// flow: the roll waits wound up until the level starts, the star's walk cuts the trail.
#include <cmath>

#include "carpet/CarpetRollStarter.h"
#include "carpet/NewDestructibleTerrain.h"
#include "carpet/PetalTrailMount.h"
#include "levels/LevelFixture.h"
#include "platform/core/World.h"

using namespace rw;

namespace {

class CarpetInPlay : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    LoadSceneFile(std::filesystem::path(RW_BUILD_DIR) / "assets/Scenes/Level02.scene.json");
    ASSERT_NE(Star(), nullptr);
    ASSERT_TRUE(manager_->levelPlayable());
    starter = FindObjectOfType<CarpetRollStarter>();
    slab = FindObjectOfType<NewDestructibleTerrain>();
    mount = FindObjectOfType<PetalTrailMount>();
    ASSERT_TRUE(starter && slab && mount);
  }
  double PetalArea() const {
    double a = 0;
    for (auto& b : slab->blocks)
      for (auto& p : b->Polygons()) a += ClipperLib::Area(p);
    return a / 1e10;
  }
  CarpetRollStarter* starter = nullptr;
  NewDestructibleTerrain* slab = nullptr;
  PetalTrailMount* mount = nullptr;
};

}  // namespace

TEST_F(CarpetInPlay, RollWaitsWoundThenUnrollsAheadOfTheStar) {
  DynamicRollVerticles* roll = starter->Roll.get();
  ASSERT_TRUE(StepUntil([&] { return starter->wound(); }, 200));
  const size_t bones = roll->BoneList().size();
  EXPECT_EQ(static_cast<int>(bones), starter->WoundBones);
  Step(30);  // the start panel is up: the roll holds still
  EXPECT_FALSE(roll->IsAdd || roll->IsExpand);
  EXPECT_EQ(roll->BoneList().size(), bones);

  // The start tap alone sets it going. The start button's click comes with the finger's
  // release, which leaves her standing, waiting for the next press.
  Script({{0, 0, "down", 225, 200}, {1, 0, "up", 225, 200}, {20, 0, "down", 225, 300}});
  Step();
  StartLevel();
  Step();
  EXPECT_TRUE(starter->unrolling());
  EXPECT_TRUE(roll->IsExpand);
  Transform* rt = roll->transform();
  Transform* star = Star()->transform();
  const float starZ = star->position().z;
  // She walks from the next press on; the rolled-up part (around the tip) stays ahead of her.
  int frames = 0;
  while (roll->expandIndex >= 0 && frames < 600) {
    Step();
    ++frames;
    ASSERT_LT(star->position().z + 0.5f, rt->TransformPoint(roll->BoneList().front()).z) << "frame " << frames;
  }
  ASSERT_LT(roll->expandIndex, 0);
  EXPECT_GT(star->position().z, starZ);  // she did walk meanwhile
  Step();
  // Flat along the runway from the base, tip about 0.4 per segment out (in the roll's scale).
  const Vector3 base = rt->TransformPoint(roll->BoneList().back());
  const Vector3 tip = rt->TransformPoint(roll->BoneList().front());
  EXPECT_NEAR(tip.y, base.y, 1e-3);
  EXPECT_NEAR(tip.x, base.x, 1e-3);
  EXPECT_NEAR(tip.z - base.z, rt->lossyScale().z * 0.4f * (bones - 1), 1e-2);
  EXPECT_GT(base.z, starZ);  // laid ahead of where she started
}

TEST_F(CarpetInPlay, TheStarCutsATrailThroughThePetals) {
  const double full = PetalArea();
  EXPECT_NEAR(full, slab->width * slab->height, 1e-6);
  PlayerRuntimeCircleClipper* clipper = mount->clipper();
  ASSERT_NE(clipper, nullptr);
  EXPECT_EQ(clipper->gameObject(), Star()->movePart->gameObject());  // she carries it

  StartLevel();
  Script({{0, 0, "down", 225, 300}});
  Transform* root = Star()->transform();
  const float slabEnd = slab->transform()->position().z + slab->height;
  ASSERT_TRUE(StepUntil([&] { return root->position().z > slabEnd + 1; }, 1500));
  EXPECT_EQ(clipper->terrain.get(), slab);
  // Her walk across the whole slab removes a band about the clipper's width.
  const double cut = full - PetalArea();
  EXPECT_GT(cut, 0.8 * clipper->diameter * slab->height);
  EXPECT_LT(cut, 1.6 * clipper->diameter * slab->height);
  EXPECT_EQ(log().Count(LogLevel::Error, ""), 0);
}
