/*
 * Casts rays at boxes in a small world and checks which collider is reported and which are passed
 * over because of layer, trigger flag, active state or distance. Tests place objects with the
 * fixture's Box helper and query Physics right away without stepping a frame, so new colliders
 * must be visible to queries at once. Physics::queriesHitTriggers is global, and the fixture puts
 * it back after each test. A separate table pins the layer names and numbers that masks are built
 * from.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace rw {
namespace {

class RaycastTest : public test::TestWorld {
 protected:
  GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, const char* layer = "Default") {
    auto* go = world().CreateGameObject(name);
    go->transform()->SetPosition(pos);
    go->SetLayer(LayerMask::NameToLayer(layer));
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  void TearDown() override {
    // Done here and not in the test, because TearDown also runs after a failed ASSERT has left the
    // test early.
    Physics::queriesHitTriggers = true;
    TestWorld::TearDown();
  }
};

TEST_F(RaycastTest, DownRayFindsTheNearestColliderOnTheMaskedLayers) {
  // Positions are box centres: the ground's top is at -0.5 + 0.5 = 0 and the stage's at 1 + 1 = 2.
  // From y = 10 the ray meets them at distances 10 and 8.
  Box("ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground");
  Box("stage", {0, 1, 0}, {2, 2, 2}, "Stage");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 100, Physics::AllLayers));
  EXPECT_EQ(hit.collider->gameObject()->name(), "stage");
  EXPECT_NEAR(hit.point.y, 2, 1e-5f);
  EXPECT_NEAR(hit.distance, 8, 1e-5f);
  EXPECT_EQ(hit.transform(), hit.collider->transform());

  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 100, LayerMask::GetMask("Ground")));
  EXPECT_EQ(hit.collider->gameObject()->name(), "ground");
  EXPECT_NEAR(hit.point.y, 0, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-5f);

  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 100, 0)) << "an empty mask hits nothing";
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 9.5f, LayerMask::GetMask("Ground")))
      << "the ground lies beyond the maximum distance";
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::up(), 100, Physics::AllLayers));
}

TEST_F(RaycastTest, IgnoredLayersTriggersAndInactiveCollidersAreSkippedAsAsked) {
  // From the top down, the ray would meet "off" at 4.5, "ignored" at 3.5, "trigger" at 2.5 and
  // "floor" at 0.5. Each query below removes or restores one reason for skipping.
  auto* ignored = Box("ignored", {0, 3, 0}, {1, 1, 1}, "Ignore Raycast");
  auto* trigger = Box("trigger", {0, 2, 0}, {1, 1, 1});
  trigger->GetComponent<BoxCollider>()->isTrigger = true;
  auto* off = Box("off", {0, 4, 0}, {1, 1, 1});
  off->SetActive(false);
  Box("floor", {0, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "trigger");
  Physics::queriesHitTriggers = false;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "floor");
  // Unlike the default mask, AllLayers includes the "Ignore Raycast" layer, so the box at 3.5 now
  // stops the ray.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 100, Physics::AllLayers));
  EXPECT_EQ(hit.collider->gameObject()->name(), "ignored");
  (void)ignored;
}

TEST(LayerMaskTest, NamesAndMasks) {
  struct Case {
    const char* name;
    int layer;
  };
  for (const Case& c : {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2},
                        Case{"Water", 4}, Case{"UI", 5}, Case{"Player", 6}, Case{"Ground", 9},
                        Case{"", -1}, Case{"Nope", -1}}) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    if (c.layer >= 0) {
      EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
  }
  // A number without a name and one beyond the 32 bits of a mask both give an empty name, yet
  // looking up the empty name gives -1 and not layer 3.
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask("Default", "UI"), (1 << 0) | (1 << 5));
  // An unknown name adds no bit, so its -1 never reaches a shift.
  EXPECT_EQ(LayerMask::GetMask("Nope"), 0);
}

}  // namespace
}  // namespace rw
