/*
 * Checks the corner geometry in CirclePath and VectorHelper first, then the paths that PathPoints
 * builds with it. Corners lie in the xz plane, with a right turn positive and a left turn
 * negative. The rounded-corner figures all use a radius of 2.5 and arcs of 11 points.
 */
#include <gtest/gtest.h>

#include "runway/CirclePath.h"
#include "runway/PathPoints.h"
#include "runway/VectorHelper.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

// Compares by component, so a failure shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class PathPointsTest : public test::TestWorld {
 protected:
  // Each call makes a new object, so a test can hold several point lists side by side.
  PathPoints* Make(std::vector<Vector3> pts) {
    auto* p = world().CreateGameObject("PathPoints")->AddComponent<PathPoints>();
    p->points = std::move(pts);
    return p;
  }
};

}  // namespace

TEST(CirclePathTest, CornerAngleAndTurnSign) {
  struct Case {
    Vector3 p0, p1, p2;
    // The change of direction at p1, not the angle between the legs: straight on is 0 and turning
    // back is 180. The checks below compare it without tolerance.
    float angle;
    // 1 for a right turn and -1 for a left one. It is also 1 where there is no side to choose:
    // straight on, reversal, or a leg of zero length.
    int dir;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, 90, 1},     // right turn
      {{0, 0, 0}, {0, 0, 10}, {-10, 0, 10}, 90, -1},   // left turn
      {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, 0, 1},       // straight on
      {{0, 0, 0}, {0, 0, 10}, {0, 0, 5}, 180, 1},      // reversal
      {{0, 0, 0}, {0, 0, 10}, {10, 0, 20}, 45, 1},     // diagonal
      {{5, 0, 5}, {15, 0, 5}, {15, 0, -5}, 90, 1},     // heading +x, turning right to -z
      {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1},         // degenerate leg
  };
  for (const auto& c : cases) {
    auto [angle, dir] = CirclePath::GetAngleBy3Point(c.p0, c.p1, c.p2);
    EXPECT_EQ(angle, c.angle) << c.p0.ToString() << c.p1.ToString() << c.p2.ToString();
    EXPECT_EQ(dir, c.dir) << c.p0.ToString() << c.p1.ToString() << c.p2.ToString();
  }
}

TEST(CirclePathTest, ArcRunsInWalkingOrderForBothTurns) {
  struct Case {
    Vector3 last, center, first, end;
    // Signed, unlike the angle in the corner test: the sign selects the side the arc bends to.
    float angle;
  } cases[] = {
      {{10, 0, 10}, {2.5f, 0, 7.5f}, {0, 0, 7.5f}, {2.5f, 0, 10}, 90},
      {{-10, 0, 10}, {-2.5f, 0, 7.5f}, {0, 0, 7.5f}, {-2.5f, 0, 10}, -90},
  };
  for (const auto& c : cases) {
    Vector3 p0{0, 0, 0}, p1{0, 0, 10};
    // The circle touches both legs 2.5 from the corner at (0, 0, 10), at (0, 0, 7.5) and (2.5, 0,
    // 10) for the right turn, which puts its centre at (2.5, 0, 7.5).
    ExpectNear(CirclePath::GetCornerIncircleCenter(p0, p1, c.last, 2.5f), c.center);
    auto arc = CirclePath::GetCornerIncirclePoints(p0, p1, c.last, 2.5f, c.angle, 10);
    // Ten equal parts need eleven points, both ends included. The assert also guards front() and
    // back() below.
    ASSERT_EQ(arc.size(), 11u);
    ExpectNear(arc.front(), c.first);
    ExpectNear(arc.back(), c.end);
    for (auto& p : arc) EXPECT_NEAR(Vector3::Distance(p, c.center), 2.5f, 1e-4f);
    // Consecutive points 9 degrees apart on the circle.
    for (size_t i = 1; i < arc.size(); ++i)
      EXPECT_NEAR(Vector3::Angle(arc[i - 1] - c.center, arc[i] - c.center), 9.0f, 1e-2f);
  }
}

TEST(VectorHelperTest, SignedYawAndRotateRound) {
  struct Case {
    Vector3 a, b;
    float expected;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 90},     // heading +z to +x: clockwise seen from above
      {{0, 0, 1}, {-1, 0, 0}, -90},
      {{0, 0, 1}, {0, 0, 1}, 0},
      {{0, 0, 1}, {0, 0, -1}, 180},   // parallel: positive
      {{1, 0, 0}, {0, 0, -1}, 90},
  };
  // The axis is down, and with it a clockwise turn seen from above comes out positive.
  for (const auto& c : cases)
    EXPECT_NEAR(VectorHelper::GetAngle(c.a, c.b, Vector3::down()), c.expected, 1e-3f)
        << c.a.ToString() << " -> " << c.b.ToString();

  // The offset from the centre is (0, 0, 1); a quarter turn about up makes it (1, 0, 0), and
  // adding the centre gives (2, 0, 0). The next point lies on the axis and stays put.
  ExpectNear(VectorHelper::RotateRound({1, 0, 1}, {1, 0, 0}, Vector3::up(), 90), {2, 0, 0});
  ExpectNear(VectorHelper::RotateRound({0, 5, 0}, {0, 0, 0}, Vector3::up(), 45), {0, 5, 0});
}

TEST_F(PathPointsTest, BuildsPathWithRoundedCorners) {
  struct Case {
    const char* name;
    std::vector<Vector3> points;
    // Each right-angled corner is replaced by 11 arc points: 1 + 11 + 1 = 13 for one corner, 1 +
    // 22 + 1 = 24 for two. A collinear middle point is kept as it is.
    size_t count;
  } cases[] = {
      {"right corner", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 13},
      {"left corner", {{0, 0, 0}, {0, 0, 10}, {-10, 0, 10}}, 13},
      {"collinear", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, 3},
      {"two points", {{0, 0, 0}, {0, 0, 10}}, 2},
      {"two corners", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 30}}, 24},
  };
  for (auto& c : cases) {
    auto* pp = Make(c.points);
    auto path = pp->GetPath();
    ASSERT_TRUE(path) << c.name;
    EXPECT_EQ(path->size(), c.count) << c.name;
    EXPECT_EQ(path->front(), c.points.front()) << c.name;
    EXPECT_EQ(path->back(), c.points.back()) << c.name;
  }
  auto path = Make({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}})->GetPath();
  // Index 0 is the start point, so the arc fills 1 to 11, from 2.5 before the corner to 2.5 after
  // it.
  ExpectNear((*path)[1], {0, 0, 7.5f});
  ExpectNear((*path)[11], {2.5f, 0, 10});
  // Every call builds a fresh list.
  auto* pp = Make({{0, 0, 0}, {0, 0, 10}});
  // Compares the pointers, not the points; both lists are alive at that moment, so equal pointers
  // would mean a shared list.
  EXPECT_NE(pp->GetPath(), pp->GetPath());
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PathPointsTest, RejectsBadCornersAndShortLists) {
  auto path = Make({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}})->GetPath();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->size(), 2u);  // the 45-degree corner is cut straight
  // The message carries the index of the dropped point, 1, and its turn, 45. Start and end remain.
  EXPECT_EQ(log().Count(LogLevel::Error, "路径中包含非平行/垂直的点: 1 ==> 45"), 1);

  // Fewer than two points give a null path, so callers have to test the result before using it.
  EXPECT_FALSE(Make({})->GetPath());
  EXPECT_FALSE(Make({{1, 2, 3}})->GetPath());
}

TEST_F(PathPointsTest, EndPointAndLastSegment) {
  auto* pp = Make({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  EXPECT_EQ(pp->GetEndPos(), Vector3(10, 0, 10));
  // The unit direction of the last leg, from (0, 0, 10) to (10, 0, 10), and not a perpendicular to
  // it.
  ExpectNear(pp->GetLastSegmentNormal(), {1, 0, 0});
}
