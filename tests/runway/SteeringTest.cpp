/*
 * Feeds finger events to the steering part on a bare player and checks how they become sideways
 * movement and start and stop calls. Each event is injected and followed by one frame, so a test
 * sees its effect right away. ClickStart means the part waits for a press and CanMove that she
 * walks; a primary press and its release swap the two. The callbacks only count, which shows both
 * missing and repeated calls. A separate test covers the drag measurement on its own, without a
 * world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "runway/InputManager.h"
#include "runway/PlayerMovePart.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

// Sideways travel is speed times frame length, so the frame length is fixed: at speed 25 one frame
// moves 25 / 60 = 0.4167.
constexpr float kDt = 1.0f / 60.0f;

class SteeringTest : public test::TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    auto* root = world().CreateGameObject("Player");
    auto* model = world().CreateGameObject("Model");
    model->transform()->SetParent(root->transform(), false);
    part = model->AddComponent<PlayerMovePart>();
    // With no forward method only steering can move the model, so its local x tells the whole
    // result.
    part->VerMoveMethod = PlayerMoveMethod::None;
    part->ClickStart = true;
    part->StartMove = [this] { ++starts; };
    part->StopMove = [this] { ++stops; };
  }
  void Finger(int id, TouchPhase phase, float x, float y) {
    InputSystem::Current().Inject(id, phase, x, y);
    Step(1, kDt);
  }
  // Steering moves the model relative to its root, hence the local position.
  float X() const { return part->transform()->localPosition().x; }

  PlayerMovePart* part = nullptr;
  int starts = 0, stops = 0;
};

}  // namespace

TEST(DragMeasureTest, SlopeDistanceAndDirection) {
  struct Case {
    Vector2 from, to;
    // The angle is the slope of the line and not its heading: a drag to the left is mirrored, so
    // direction x is never negative here and the side has to be taken from elsewhere.
    float angle, dis;
    Vector2 dir;
  } cases[] = {
      {{100, 100}, {200, 200}, 45, 141.421f, {0.7071f, 0.7071f}},
      {{100, 100}, {0, 0}, 45, 141.421f, {0.7071f, 0.7071f}},  // mirrored to point right
      {{100, 100}, {200, 0}, -45, 141.421f, {0.7071f, -0.7071f}},
      {{100, 100}, {100, 100}, 0, 0, {0, 0}},
      {{100, 100}, {100, 150}, 90, 50, {0, 1}},
      {{100, 100}, {50, 100}, 0, 50, {1, 0}},
  };
  for (const auto& c : cases) {
    auto d = InputManager::MeasureDrag(c.from, c.to);
    EXPECT_NEAR(d.angle, c.angle, 1e-3f);
    EXPECT_NEAR(d.dis, c.dis, 1e-2f);
    EXPECT_NEAR(d.dir.x, c.dir.x, 1e-3f);
    EXPECT_NEAR(d.dir.y, c.dir.y, 1e-3f);
  }
}

TEST_F(SteeringTest, DragSteersByTheHorizontalShareOfTheMove) {
  struct Case {
    const char* name;
    float dx, dy;
    // The expected speed is 15 plus the horizontal pixels of the move, whichever the side: 10
    // gives 25, -20 gives 35, and a vertical move leaves 15.
    float speed;  // HorMoveSpeed after the move
    // The step is also scaled by the horizontal part of the direction: at 45 degrees 0.7071 * 25 /
    // 60 = 0.2946, and straight up nothing.
    float moved;  // local x change
  } cases[] = {
      {"horizontal 10 px", 10, 0, 25, 25 * kDt},
      {"45 degrees", 10, 10, 25, 0.70710678f * 25 * kDt},
      {"leftwards", -20, 0, 35, -35 * kDt},
      {"vertical", 0, 30, 15, 0},
  };
  for (const auto& c : cases) {
    // The model stays where the previous case left it, so it goes back to 0 to make X() the change
    // of this case.
    part->transform()->SetLocalPosition({0, 0, 0});
    Finger(0, TouchPhase::Began, 200, 300);
    EXPECT_EQ(X(), 0) << c.name << ": the press itself does not steer";
    Finger(0, TouchPhase::Moved, 200 + c.dx, 300 + c.dy);
    EXPECT_NEAR(part->HorMoveSpeed, c.speed, 1e-3f) << c.name;
    EXPECT_NEAR(X(), c.moved, 1e-4f) << c.name;
    float x = X(), speed = part->HorMoveSpeed;
    Step(3, kDt);  // held still: no steering, speed unchanged
    EXPECT_EQ(X(), x) << c.name;
    EXPECT_EQ(part->HorMoveSpeed, speed) << c.name;
    Finger(0, TouchPhase::Ended, 200 + c.dx, 300 + c.dy);
  }
}

TEST_F(SteeringTest, PressAndLiftReportOnceEach) {
  Finger(0, TouchPhase::Began, 100, 100);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(part->CanMove);
  // Holding the finger for several frames must not report the press again.
  Step(5, kDt);
  EXPECT_EQ(starts, 1);
  Finger(0, TouchPhase::Ended, 100, 100);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(part->ClickStart);
  EXPECT_FALSE(part->CanMove);
  Step(5, kDt);
  EXPECT_EQ(stops, 1);
  // The new press is 200 pixels from the old one; measured from there it would count as a drag and
  // shift her.
  Finger(0, TouchPhase::Began, 300, 100);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(X(), 0);  // the new press point is the new reference
}

TEST_F(SteeringTest, StaysWithinLimitsAndFreezesWithTwoFingers) {
  Finger(0, TouchPhase::Began, 100, 100);
  // Moves of 40 pixels give speed 55, or 0.917 a frame, so the limit of 4 is reached in 5 frames
  // and the other 35 push against it.
  for (int i = 1; i <= 40; ++i) Finger(0, TouchPhase::Moved, 100.0f + 40 * i, 100);
  EXPECT_EQ(X(), 4.0f);
  // The way back starts from 1700, where the first drag ended, and needs about 9 frames to cross
  // the 8 units to the other limit.
  for (int i = 1; i <= 80; ++i) Finger(0, TouchPhase::Moved, 1700.0f - 40 * i, 100);
  EXPECT_EQ(X(), -4.0f);

  float x = X();
  Finger(1, TouchPhase::Began, 500, 500);
  // She stands at the left limit and these moves go right, so any steering would show as a change
  // of x.
  Finger(0, TouchPhase::Moved, 1000, 100);
  Finger(0, TouchPhase::Moved, 1400, 100);
  EXPECT_EQ(X(), x);
  Finger(1, TouchPhase::Ended, 500, 500);
  Step(1, kDt);
  Finger(0, TouchPhase::Moved, 1420, 100);
  EXPECT_GT(X(), x);  // steering again once the second finger is gone
}

TEST_F(SteeringTest, VerticalMoveAndDisabledPart) {
  part->VerMoveMethod = PlayerMoveMethod::SetPos;
  part->CurMoveDir = {0, 0, 1};
  Finger(0, TouchPhase::Began, 100, 100);
  Step(9, kDt);
  // The press takes one frame and the nine after it complete ten: 10 * 5 / 60 = 0.833 at a forward
  // speed of 5.
  EXPECT_NEAR(part->transform()->position().z, 10 * 5 * kDt, 1e-4f);

  part->SetEnabled(false);
  float z = part->transform()->position().z;
  // A 300 pixel drag would steer an enabled part; a disabled one must ignore it and stop moving
  // forward too.
  Finger(0, TouchPhase::Moved, 400, 100);
  EXPECT_EQ(part->transform()->position().z, z);
  EXPECT_EQ(X(), 0);
}

// The primary finger's release ends the press whatever the other fingers do, with every
// sideways method; a finger other than the primary never walks her.
TEST_F(SteeringTest, PrimaryReleaseStopsWhateverOtherFingersDo) {
  struct OtherFinger {
    int finger;
    TouchPhase phase;
  };
  struct Case {
    const char* name;
    std::vector<OtherFinger> othersBefore;  // after the primary press, before its release
    TouchPhase release;
    bool secondDownWithRelease;  // another finger goes down in the frame of the release
  } cases[] = {
      {"second finger held", {{1, TouchPhase::Began}}, TouchPhase::Ended, false},
      {"two more fingers held", {{1, TouchPhase::Began}, {2, TouchPhase::Began}}, TouchPhase::Ended, false},
      {"second finger held, primary cancelled", {{1, TouchPhase::Began}}, TouchPhase::Canceled, false},
      {"second finger down with the release", {}, TouchPhase::Ended, true},
      {"alone", {}, TouchPhase::Ended, false},
  };
  // The seven methods times five cases run on one part without a rebuild, so each run must leave
  // it waiting for a press again.
  const PlayerMoveMethod methods[] = {PlayerMoveMethod::SetPos, PlayerMoveMethod::Translate,
                                      PlayerMoveMethod::Lerp,   PlayerMoveMethod::Slerp,
                                      PlayerMoveMethod::MoveTowards, PlayerMoveMethod::SmoothDamp,
                                      PlayerMoveMethod::None};
  for (PlayerMoveMethod m : methods)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", method " + std::to_string(static_cast<int>(m)));
      part->HorMoveMethod = m;
      // The counts start over for each run but not within it, so the 2 expected further down is
      // the total of both presses.
      starts = stops = 0;
      Finger(0, TouchPhase::Began, 200, 300);
      ASSERT_EQ(starts, 1);
      for (const OtherFinger& s : c.othersBefore) Finger(s.finger, s.phase, 300.0f + 50 * s.finger, 500);
      // Injected without a step, so this press shares its frame with the release that follows.
      if (c.secondDownWithRelease) InputSystem::Current().Inject(1, TouchPhase::Began, 350, 500);
      Finger(0, c.release, 200, 300);
      EXPECT_EQ(stops, 1);
      EXPECT_FALSE(part->CanMove);
      EXPECT_TRUE(part->ClickStart);
      // The fingers left on the screen move and lift: nothing starts again.
      for (int f = 1; f <= 2; ++f)
        if (InputSystem::Current().FindTouch(f)) {
          Finger(f, TouchPhase::Moved, 600, 600);
          Finger(f, TouchPhase::Ended, 600, 600);
        }
      Step(2, kDt);
      // Fingers 1 and 2 have moved and lifted by now, and neither may count as a press or as a
      // second release.
      EXPECT_EQ(starts, 1);
      EXPECT_EQ(stops, 1);
      // The next primary press walks again, once.
      Finger(0, TouchPhase::Began, 200, 300);
      EXPECT_EQ(starts, 2);
      Finger(0, TouchPhase::Ended, 200, 300);
      EXPECT_EQ(stops, 2);
      Step(1, kDt);
    }
}

// A press in progress without the primary finger down (another finger's tap started the
// level) ends at once and waits for the primary finger.
TEST_F(SteeringTest, PressWithoutThePrimaryFingerEndsAtOnce) {
  // Setting the flags by hand puts the part in the middle of a walk without a call to StartMove,
  // which is why starts is still 0 below.
  part->ClickStart = false;
  part->CanMove = true;
  Finger(1, TouchPhase::Began, 300, 500);
  // The stop comes in the very frame of the tap, since finger 0 is not down.
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(part->CanMove);
  Finger(1, TouchPhase::Ended, 300, 500);
  EXPECT_EQ(starts, 0);
  Finger(0, TouchPhase::Began, 200, 300);
  // After the forced stop the part accepts a primary press like any other, so the walk can still
  // begin.
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(part->CanMove);
}
