/*
 * Walks a PathFllowMove along short paths and checks its speed, its end events and its heading.
 * The fixture puts the walker on the first point and hands it the path, but it moves only after
 * StartMove. Position and speed are then read after counted frames of 0.02 s.
 */
#include <gtest/gtest.h>

#include "runway/PathFllowMove.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

class PathFllowMoveTest : public test::TestWorld {
 protected:
  // The position is set before the list is moved into the shared path, as pts is no longer usable
  // after that. An empty list is not allowed, because front() is read.
  PathFllowMove* Make(std::vector<Vector3> pts) {
    auto* go = world().CreateGameObject("Walker");
    go->transform()->SetPosition(pts.front());
    auto* m = go->AddComponent<PathFllowMove>();
    m->SetPath(std::make_shared<std::vector<Vector3>>(std::move(pts)));
    return m;
  }
};

}  // namespace

TEST_F(PathFllowMoveTest, AcceleratesToTopSpeedAndKeepsItAcrossStops) {
  auto* m = Make({{0, 0, 0}, {0, 0, 100}});
  // The length is kept at a hundred times world units: 100 becomes 10000.
  EXPECT_FLOAT_EQ(m->fullPathLength, 10000.0f);
  Step(2);  // not started: stays put
  EXPECT_EQ(m->transform()->position(), Vector3(0, 0, 0));
  m->StartMove();
  Step(25);  // 0.5 s
  EXPECT_NEAR(m->speed, 6.0f, 1e-4f);
  m->StopMove();
  float z = m->transform()->position().z;
  Step(10);
  EXPECT_EQ(m->transform()->position().z, z);  // no coasting
  EXPECT_NEAR(m->speed, 6.0f, 1e-4f);          // no deceleration
  m->StartMove();
  Step(1);
  // Speed grows by 0.08 a frame and is raised before the move, so the first frame after the stop
  // already covers 0.02 * 6.08.
  EXPECT_NEAR(m->transform()->position().z - z, 0.02f * 6.08f, 1e-4f);
  Step(50);
  EXPECT_FLOAT_EQ(m->speed, 8.0f);
}

TEST_F(PathFllowMoveTest, ReachesEndOnceAndSnapsToTargetNextFrame) {
  auto* m = Make({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}});
  auto* target = world().CreateGameObject("Target")->transform();
  target->SetPosition({7, 0, 5});
  m->target = target;
  int ends = 0;
  bool endSeenWhileNotFinished = false;
  m->OnMoveEnd.Add([&] {
    ++ends;
    // Records the order of events: listeners run before isMoveEnd is set.
    endSeenWhileNotFinished = !m->isMoveEnd;
  });
  std::vector<float> progress;
  m->OnMoveProgress.Add([&](float p) { progress.push_back(p); });
  m->StartMove();
  ASSERT_TRUE(StepUntil([&] { return m->isMoveEnd; }, 500));
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(endSeenWhileNotFinished);
  EXPECT_FALSE(m->isMoving);
  // The walk stops close to the last point, not exactly on it; the jump to the target comes a
  // frame later.
  EXPECT_LE(Vector3::Distance(m->transform()->position(), {5, 0, 5}), 0.33f);
  Step(1);
  EXPECT_EQ(m->transform()->position(), Vector3(7, 0, 5));
  // Finished is final.
  m->StartMove();
  EXPECT_FALSE(m->isMoving);
  Step(20);
  EXPECT_EQ(ends, 1);

  ASSERT_FALSE(progress.empty());
  for (size_t i = 1; i < progress.size(); ++i) {
    EXPECT_GT(progress[i], progress[i - 1]);
    // Progress is reported in steps of more than 1. Only the closing report of 100 may follow its
    // predecessor more closely.
    if (progress[i] < 100) EXPECT_GT(progress[i] - progress[i - 1], 1.0f);
  }
}

TEST_F(PathFllowMoveTest, TurnsTowardsTheNextPointAndKeepsOnlyTheHeading) {
  auto* m = Make({{0, 0, 0}, {0, 0, 3}, {10, 0, 3}});
  // Starts with pitch and roll so that the first frame has something to level out.
  m->transform()->SetEulerAngles({10, 0, 20});
  m->StartMove();
  Step(1);
  Vector3 e = m->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  ASSERT_TRUE(StepUntil([&] { return m->moveIndex == 2; }, 200));
  Step(40);
  // Heading swings round to about +x (yaw 90) on the second leg; the cut corner leaves
  // the walker a little off the line, so it aims slightly across.
  EXPECT_NEAR(m->transform()->eulerAngles().y, 90.0f, 3.0f);
}
