/*
 * Winds, cuts and unrolls the carpet's chain of bones frame by frame and checks its joints, cached
 * tables and meshes. The chain runs from the free end at boneList.front() to the base at
 * boneList.back(), with 0.4 between neighbours. The fixture links the render component to the roll
 * and then calls SetUp(), which leaves three bones lying flat. Longer tests wind to a known count
 * with WindTo(), switch mode through the roll's flags or setters, and step the world for the
 * change to take effect.
 */
#include <gtest/gtest.h>

#include "carpet/DynamicRollFollow.h"
#include "carpet/CurvesTools.h"
#include "carpet/DynamicRollVerticles.h"
#include "carpet/DynamicRollVerticlesRender.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

class Roll : public rw::test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    GameObject* go = world().CreateGameObject("CarpetRoll");
    render = go->AddComponent<DynamicRollVerticlesRender>();
    roll = go->AddComponent<DynamicRollVerticles>();
    roll->Render = render;
    roll->SetUp();
  }
  // Winds with one completed step per frame until the chain has `bones` bones.
  void WindTo(size_t bones) {
    // Fast enough to finish a whole bend in one frame: at 0.02 s this turns 200, against a first
    // bend of about 98. IsAdd and the speed stay set afterwards, so a test that needs winding to
    // stop must switch it off itself.
    roll->rotateSpeed = 10000;
    roll->IsAdd = true;
    while (roll->boneList.size() < bones) Step();
  }
  DynamicRollVerticlesRender* render = nullptr;
  DynamicRollVerticles* roll = nullptr;
};

}  // namespace

TEST_F(Roll, ChainRightAfterSetUp) {
  ASSERT_EQ(roll->boneList.size(), 3u);
  EXPECT_EQ(roll->boneList[0], Vector3(0, 0, 0.8f));
  EXPECT_EQ(roll->boneList[1], Vector3(0, 0, 0.4f));
  EXPECT_EQ(roll->boneList[2], Vector3(0, 0, 0));
  EXPECT_NEAR(roll->boneRotations[0], 97.9f, 0.1f);
  // θ(0.4) twice (the second search resumes from the narrowed bracket, so the two agree
  // only to the search tolerance), then θ(0.8).
  ASSERT_EQ(roll->boneAngles.size(), 3u);
  // The stored angles are turned back into arc lengths, since the lengths are what the search aims
  // for. The 0.01 tolerance covers the search's own error.
  const float expected[] = {0.4f, 0.4f, 0.8f};
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(CurvesTools::GetArchimeLength(DynamicRollVerticles::A, roll->boneAngles[i]), expected[i], 0.01f)
        << i;
  ASSERT_EQ(roll->boneRefCache.size(), 3u);
  // Each cached point after the first belongs to the angle at the same index. Forwards are kept
  // per segment, so there is one fewer than bones.
  EXPECT_EQ(roll->boneRefCache[0], Vector3::zero());
  EXPECT_EQ(roll->boneRefCache[1], roll->GetPosByAngle(roll->boneAngles[1]));
  EXPECT_EQ(roll->boneRefCache[2], roll->GetPosByAngle(roll->boneAngles[2]));
  EXPECT_EQ(roll->boneForwards.size(), 2u);
}

TEST_F(Roll, WindingStepSlidesTheBaseThenAddsABone) {
  const float target = roll->boneRotations[0];
  // With a bend of about 97.9 this turns some 24.5 per frame. The base slides 0.4 / 4 = 0.1 each
  // time, reaching 0.3 after three frames; the fourth completes the step.
  roll->rotateSpeed = target / 4 / 0.02f;  // a quarter of the bend per frame
  for (int frame = 1; frame <= 3; ++frame) {
    Step();
    ASSERT_EQ(roll->boneList.size(), 3u);
    EXPECT_NEAR(roll->boneList.back().z, 0.1f * frame, 1e-4) << frame;
    // Every segment keeps its length while the joint bends.
    EXPECT_NEAR(Vector3::Distance(roll->boneList[0], roll->boneList[1]), 0.4f, 1e-5);
  }
  EXPECT_GT(roll->boneList[0].y, 0);  // the free end rises off the floor
  Step();
  ASSERT_EQ(roll->boneList.size(), 4u);
  // The new base goes in at the origin, and the old one, now at index 2, has moved a full segment
  // away.
  EXPECT_EQ(roll->boneList.back(), Vector3::zero());
  EXPECT_NEAR(roll->boneList[2].z, 0.4f, 1e-5);
  EXPECT_EQ(roll->startIndex, 1);
  EXPECT_EQ(roll->expandIndex, 1);
  // Four bones make three segments, so the length is 1.2.
  EXPECT_FLOAT_EQ(roll->curLength, 0.4f * 3);
  EXPECT_NEAR(roll->boneRotations[1], 56.2f, 0.1f);
}

TEST_F(Roll, CuttingStopsAtFourBones) {
  WindTo(5);
  roll->SetCut(true);
  // One bone goes per frame, and the second Step() below finds the chain already at its minimum of
  // four.
  Step();
  EXPECT_EQ(roll->boneList.size(), 4u);
  EXPECT_EQ(roll->startIndex, 1);
  EXPECT_EQ(roll->boneForwards.size(), 3u);
  EXPECT_EQ(roll->boneRefCache.size(), 4u);
  // The rotation stored for the step that was cut is dropped, whereas boneAngles keeps all five
  // entries for winding again.
  EXPECT_FALSE(roll->boneRotations.count(2));
  Step();
  EXPECT_EQ(roll->boneList.size(), 4u);
  EXPECT_EQ(roll->boneAngles.size(), 5u);  // never shortened
}

TEST_F(Roll, WindingAfterACutReusesTheStoredAngles) {
  WindTo(8);
  const auto refBefore = roll->boneRefCache;
  const auto anglesBefore = roll->boneAngles;
  roll->SetCut(true);
  // Four frames take the chain from eight bones down to four.
  Step(4);
  ASSERT_EQ(roll->boneList.size(), 4u);
  roll->SetCut(false);
  WindTo(8);
  // Compared exactly, without tolerance: a new search could settle on slightly different angles,
  // so equality shows that the stored ones were used.
  EXPECT_EQ(roll->boneAngles, anglesBefore);
  ASSERT_EQ(roll->boneRefCache.size(), refBefore.size());
  for (size_t i = 0; i < refBefore.size(); ++i) EXPECT_EQ(roll->boneRefCache[i], refBefore[i]) << i;
}

TEST_F(Roll, UnrollingLaysTheRollFlat) {
  WindTo(24);
  ASSERT_EQ(roll->boneList.size(), 24u);
  EXPECT_LT(roll->boneList[0].z, 2.0f);  // rolled up near the base
  // WindTo() leaves winding switched on, so it is turned off before unrolling starts.
  roll->IsAdd = false;
  roll->IsExpand = true;
  // expandIndex counts down and falls below zero once the unrolling is finished. The frame limit
  // keeps a stuck roll from hanging the test.
  ASSERT_TRUE(StepUntil([&] { return roll->expandIndex < 0; }, 5000));
  Step();
  for (const Vector3& b : roll->boneList) {
    EXPECT_NEAR(b.x, 0, 1e-4);
    EXPECT_NEAR(b.y, 0, 1e-3);
  }
  // 24 bones make 23 segments, and 23 · 0.4 = 9.2.
  EXPECT_NEAR(roll->boneList.front().z, 9.2f, 1e-3);
}

TEST_F(Roll, FollowerKeepsTheChainLengthAhead) {
  WindTo(6);
  GameObject* target = world().CreateGameObject("Target");
  target->transform()->SetPosition({1, 0, 2});
  GameObject* go = world().CreateGameObject("Follower");
  auto* follow = go->AddComponent<DynamicRollFollow>();
  follow->Target = target->transform();
  follow->Offset = {0.5f, 0.25f, 0};
  follow->Verticles = roll;
  // Pausing keeps the chain still, so the length measured after the step is the one the follower
  // used.
  roll->SetPause(true);
  Step();
  float len = Vector3::Distance(roll->boneList.front(), roll->boneList.back());
  // The follower overwrites Offset.z with the straight distance between the chain's ends. Its
  // position is then target plus offset: x = 1 + 0.5, y = 0 + 0.25, z = 2 + len.
  EXPECT_FLOAT_EQ(follow->Offset.z, len);
  Vector3 p = go->transform()->position();
  EXPECT_NEAR(p.x, 1.5f, 1e-5);
  EXPECT_NEAR(p.y, 0.25f, 1e-5);
  EXPECT_NEAR(p.z, 2 + len, 1e-5);
}

TEST_F(Roll, MeshIndexLayoutForThreeTwoAndOnePoints) {
  // n points give n - 1 layers of 4 vertices, with 12 indices reserved per layer. Three points
  // make 8 vertices and 24 indices, but two layers have only one gap to bridge, so the last 12
  // indices stay zero.
  render->UpdateMesh({{0, 0, 0.8f}, {0, 0, 0.4f}, {0, 0, 0}});
  ASSERT_EQ(render->Verlists.size(), 8u);
  ASSERT_EQ(render->SideVers.size(), 8u);
  ASSERT_EQ(render->TriInts.size(), 24u);
  ASSERT_EQ(render->SideTris.size(), 24u);
  // Within a layer, even vertices lie at +x and odd ones at -x, the first pair above the second.
  // The surface joins the pairs of equal height, and the side mesh those of equal x.
  const std::vector<int> surface = {1, 0, 4, 1, 4, 5, 2, 3, 7, 2, 7, 6};
  const std::vector<int> side = {3, 1, 5, 3, 5, 7, 2, 6, 4, 2, 4, 0};
  EXPECT_EQ(std::vector<int>(render->TriInts.begin(), render->TriInts.begin() + 12), surface);
  EXPECT_EQ(std::vector<int>(render->SideTris.begin(), render->SideTris.begin() + 12), side);
  for (int i = 12; i < 24; ++i) EXPECT_EQ(render->TriInts[i] | render->SideTris[i], 0);
  // Flat carpet: the second layer lies below the bone line, half the width to each side.
  EXPECT_EQ(render->Verlists[4], Vector3(0.25f, 0, 0.4f));
  EXPECT_EQ(render->Verlists[5], Vector3(-0.25f, 0, 0.4f));
  EXPECT_NEAR(render->Verlists[6].y, -0.1f, 1e-6);
  EXPECT_EQ(render->mesh->vertexCount(), 8);
  EXPECT_EQ(render->mesh->triangles().size(), 24u);
  EXPECT_EQ(render->sideMesh->vertexCount(), 8);

  // Two points make a single layer with nothing to join it to, so all 12 indices are zero.
  render->UpdateMesh({{0, 0, 0.4f}, {0, 0, 0}});
  EXPECT_EQ(render->Verlists.size(), 4u);
  EXPECT_EQ(render->TriInts, std::vector<int>(12, 0));
  EXPECT_EQ(render->mesh->vertexCount(), 4);

  // A single point makes no layer. The lists are emptied, but both meshes keep the four vertices
  // from the call before.
  render->UpdateMesh({{0, 0, 0}});
  EXPECT_TRUE(render->Verlists.empty());
  EXPECT_TRUE(render->TriInts.empty());
  EXPECT_EQ(render->mesh->vertexCount(), 4);  // left as it was
  EXPECT_EQ(render->sideMesh->vertexCount(), 4);
}

TEST_F(Roll, SideMeshLivesOnItsOwnChild) {
  Transform* side = render->transform()->Find("SideMesh");
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(render->SideMFilter.get(), side->gameObject()->GetComponent<MeshFilter>());
  auto mat = std::make_shared<Material>();
  render->SetMat(mat);
  EXPECT_EQ(render->MRenderer->sharedMaterial(), mat);
}
