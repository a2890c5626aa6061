/*
 * Plays the star's level from start to stage and checks the rules of walking, steering, charm,
 * fans and the ending. A typical test places its objects, calls StartLevel, steps until a
 * condition holds within a frame limit, and then reads the state of the star, the fan or the
 * camera. Steps without a given length are 0.02 s, so 50 of them make a second. The finger pressed
 * by StartLevel stays down, which keeps her walking until a test lifts it.
 */
#include <gtest/gtest.h>

#include "StarFixture.h"
#include "runway/LevelCheck.h"

using namespace rw;

TEST_F(StarFixture, WiresTheLevelAndHoldsToWalk) {
  ASSERT_EQ(LevelCheck::Missing(), "");
  // No frame has been stepped yet, so these links must already be made when SetUp activates the
  // player.
  EXPECT_EQ(star->PCamera->transform()->parent(), star->transform());
  EXPECT_EQ(star->FollowList.size(), 1u);
  EXPECT_EQ(star->FollowList[0].size(), 5u);

  StartLevel();
  Step(25);
  float z = star->transform()->position().z;
  EXPECT_GT(z, 1.0f);
  Finger(TouchPhase::Ended);
  EXPECT_FALSE(star->IsRun);
  z = star->transform()->position().z;
  float speed = star->PathMove->speed;
  Step(10);
  // Exact equality is meant here: even one more frame of travel after the lift would change z.
  EXPECT_EQ(star->transform()->position().z, z);   // stops at once
  EXPECT_EQ(star->PathMove->speed, speed);         // no deceleration
  Finger(TouchPhase::Began);
  EXPECT_TRUE(star->IsRun);
  Step(5);
  EXPECT_GT(star->transform()->position().z, z);
}

TEST_F(StarFixture, StaysWithinTheLimitsOfTheCentreLineThroughTheCorner) {
  StartLevel();
  Finger(TouchPhase::Ended);
  // Lifting and pressing again puts the reference point at x = 100, from where the finger then
  // drags right by 30 pixels in every frame.
  Finger(TouchPhase::Began, 100);
  float x = 100;
  float worst = 0;
  for (int i = 0; i < 400 && !star->PathMove->isMoveEnd; ++i) {
    x += 30;
    InputSystem::Current().Inject(0, TouchPhase::Moved, x, 300);
    Step(1);
    Vector3 p = part->transform()->position();
    Vector3 r = star->transform()->position();
    // Distance from the centre line: the first leg is x = 0, the last z = 20, and the
    // arc around (2.5, 17.5) in between; the root says which part she is on.
    float d;
    // The root picks the formula and the model is measured: with the root on the first leg and the
    // model at x = 4, the distance is 4.
    if (r.z <= 17.5f) d = std::fabs(p.x);
    else if (r.x >= 2.5f) d = std::fabs(p.z - 20);
    else d = std::fabs(Vector3::Distance({p.x, 0, p.z}, {2.5f, 0, 17.5f}) - 2.5f);
    worst = std::max(worst, d);
  }
  EXPECT_TRUE(star->PathMove->isMoveEnd);
  // The sideways limit is 4; the extra 0.05 leaves room for rounding around the bend.
  EXPECT_LE(worst, 4.05f);
  EXPECT_GT(worst, 3.5f);  // she did reach the edge
}

TEST_F(StarFixture, PickUpsChangeCharmOnce) {
  PickUp({0, 0, 4}, 5);
  PickUp({0, 0, 8}, -5);
  PickUp({0, 0, 12}, 0);
  std::vector<int> seen;
  StartLevel();
  int last = star->CharmValue;
  for (int i = 0; i < 200; ++i) {
    Step(1);
    // Only changes are recorded, so a pick-up that fired twice would show as a second 5, and the
    // one worth 0 must leave no entry.
    if (star->CharmValue != last) seen.push_back(star->CharmValue - last);
    last = star->CharmValue;
  }
  EXPECT_EQ(seen, (std::vector<int>{5, -5}));
  EXPECT_EQ(star->CharmValue, 10);
}

TEST_F(StarFixture, HostileFanFromTheSideConfrontsEqualCharmIsAFanWin) {
  struct Case {
    int fanCharm;
    // The star has 10. Against 10 the fan wins and she drops by 4 to 6; against 9 she wins and
    // gains 7 to reach 17.
    int charmAfter;
  } cases[] = {{10, 6}, {9, 17}};
  for (const auto& c : cases) {
    // Each case needs an untouched level with the charm back at 10; SetUp also points star and
    // part at the new objects.
    TearDown();
    SetUp();
    // At the edge of the runway, facing along it: the star comes up behind it.
    auto* fan = Fan({1.5f, 0, 8}, {0, 0, 1}, c.fanCharm)->GetComponent<NpcController>();
    StartLevel();
    ASSERT_TRUE(StepUntil([&] { return fan->IsInHit; }, 300)) << c.fanCharm;
    EXPECT_FALSE(star->CanInput);
    float z = star->transform()->position().z;
    Step(10);
    EXPECT_EQ(star->transform()->position().z, z) << "she is stopped";
    // CheckCount reaching 1 marks the end of the confrontation, by which time the charm is settled
    // and input is back.
    ASSERT_TRUE(StepUntil([&] { return fan->CheckCount == 1; }, 400)) << c.fanCharm;
    EXPECT_EQ(star->CharmValue, c.charmAfter) << c.fanCharm;
    EXPECT_TRUE(star->CanInput);
    // Still held: she walks on, and the fan never reacts again.
    Step(60);
    EXPECT_GT(star->transform()->position().z, z);
    EXPECT_EQ(fan->CheckCount, 1);
    EXPECT_EQ(star->CharmValue, c.charmAfter);
  }
}

TEST_F(StarFixture, FanStraightAheadNeverReacts) {
  // The fan stands on the centre line and faces her. With 50 against her 10 a reaction would cost
  // charm, so an unchanged 10 confirms that none took place.
  auto* fan = Fan({0, 0, 10}, {0, 0, -1}, 50)->GetComponent<NpcController>();
  StartLevel();
  StepUntil([&] { return star->transform()->position().z > 9; }, 300);
  Step(5);
  EXPECT_FALSE(fan->IsInHit);
  EXPECT_EQ(star->CharmValue, 10);
}

TEST_F(StarFixture, KnockDownToZeroLoses) {
  auto* fan = Fan({1.5f, 0, 8}, {0, 0, 1}, 30)->GetComponent<NpcController>();
  // The loss equals her whole charm, 10 - 10 = 0, which ends the level instead of just costing
  // points.
  fan->MinusCharmValue = 10;
  StartLevel();
  ASSERT_TRUE(StepUntil([&] { return star->CharmValue == 0; }, 400));
  EXPECT_FALSE(star->CanInput);
  EXPECT_FALSE(star->PCamera->Isfollow);
  // In an ordinary confrontation control returns at this point, so the check after it must wait
  // until here to mean anything.
  ASSERT_TRUE(StepUntil([&] { return fan->CheckCount == 1; }, 400));
  EXPECT_FALSE(star->CanInput);  // control does not come back
}

TEST_F(StarFixture, FriendlyFansFillTheFormationAndTheSixthStaysPut) {
  std::vector<NpcController*> fans;
  for (int i = 0; i < 6; ++i)
    fans.push_back(Fan({1.5f, 0, 3.0f + 2.5f * i}, {0, 0, 1}, 0, true)->GetComponent<NpcController>());
  StartLevel();
  // The fans stand at z = 3, 5.5, 8, 10.5, 13 and 15.5, so past 18 she has met all six; the 30
  // frames that follow let the last follower reach its slot.
  StepUntil([&] { return star->transform()->position().z > 18; }, 600);
  Step(30);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(fans[i]->IsInFollow) << i;
    EXPECT_EQ(fans[i]->FollowIndex, i);
    EXPECT_LT(Vector3::Distance(fans[i]->transform()->position(), fans[i]->FollowTr->position()), 1e-3f);
  }
  EXPECT_FALSE(fans[5]->IsInFollow);
  // The sixth fan did react to her, but with the five slots taken it has none to walk to.
  EXPECT_TRUE(fans[5]->IsInHit);
  EXPECT_EQ(fans[5]->transform()->position(), Vector3(1.5f, 0, 15.5f));
  EXPECT_EQ(star->FollowNpcs.size(), 5u);
}

TEST_F(StarFixture, EndOfRunwayWalksToTheStageAndTurns) {
  StartLevel();
  ASSERT_TRUE(StepUntil([&] { return star->PathMove->isMoveEnd; }, 1000));
  EXPECT_FALSE(star->CanInput);
  // 155 steps are 3.1 s, just over the length of the walk; the 60 steps further down leave 1.2 s
  // for the turn and the camera.
  Step(155);  // the 3 s walk to the stage
  Vector3 p = star->transform()->position();
  EXPECT_NEAR(p.x, 26, 1e-3f);
  EXPECT_NEAR(p.z, 20, 1e-3f);
  EXPECT_FALSE(star->PCamera->Isfollow);
  Step(60);
  // She faces back along the runway (-x), and the camera took the end framing.
  Vector3 f = part->transform()->forward();
  EXPECT_NEAR(f.x, -1, 1e-2f);
  EXPECT_LT(Vector3::Distance(star->PCamera->transform()->position(), star->EndCamera->transform()->position()),
            1e-2f);
}
