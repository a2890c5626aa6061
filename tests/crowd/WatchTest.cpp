#include <gtest/gtest.h>

#include "crowd/NpcController.h"
#include "platform/math/Quaternion.h"

using namespace rw;

namespace {
// The fan's own forward turned by -45 degrees, as the fan passes it in.
Vector3 Turned(Vector3 forward) { return Quaternion::AngleAxis(-45, Vector3::up()) * forward; }
}  // namespace

TEST(WatchTest, QuadrantsAroundTheFansFacing) {
  const Vector3 fan{10, 0, 10};
  struct Case {
    const char* name;
    Vector3 facing;
    Vector3 star;  // relative to the fan
    int code;
  } cases[] = {
      {"straight ahead", {0, 0, 1}, {0, 0, 1.5f}, 0},
      {"ahead, a little right", {0, 0, 1}, {0.5f, 0, 1.5f}, 0},
      {"ahead, a little left", {0, 0, 1}, {-0.5f, 0, 1.5f}, 0},
      {"right", {0, 0, 1}, {1.5f, 0, 0}, 1},
      {"left", {0, 0, 1}, {-1.5f, 0, 0}, 3},
      {"behind", {0, 0, 1}, {0, 0, -1.5f}, 2},
      {"behind, a little left", {0, 0, 1}, {-0.5f, 0, -1.5f}, 2},
      {"right-back diagonal", {0, 0, 1}, {1, 0, -0.9f}, 1},
      {"exactly on the circle", {0, 0, 1}, {2, 0, 0}, 1},
      {"just outside", {0, 0, 1}, {2.01f, 0, 0}, -1},
      {"far behind", {0, 0, 1}, {0, 0, -5}, -1},
      // A fan facing -x (standing right of a +z runway, looking at it).
      {"facing -x: star coming along +z", {-1, 0, 0}, {0, 0, -1.5f}, 3},
      {"facing -x: star passing ahead", {-1, 0, 0}, {-1.5f, 0, 0}, 0},
      {"facing -x: star beyond", {-1, 0, 0}, {0, 0, 1.5f}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NpcController::IsInSector(fan, 2, fan + c.star, Turned(c.facing)), c.code) << c.name;
}
