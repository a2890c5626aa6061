/*
 * Checks the geometry of WorldShape by itself, with no world or colliders: overlap between boxes,
 * spheres and capsules, and rays cast at each kind. Cases are table rows whose shapes come from a
 * placement matrix plus a local centre and dimensions, with numbers small enough to work out by
 * hand. Each overlap is asked in both orders, and each ray direction in the table is normalised
 * first so that distances come out in world units.
 */
#include <gtest/gtest.h>

#include "platform/physics/WorldShape.h"

namespace rw {
namespace {

// Angles are in degrees. With the defaults the matrix only moves the shape.
Matrix4x4 At(Vector3 p, Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
  return Matrix4x4::TRS(p, Quaternion::Euler(euler), scale);
}

TEST(ShapeTest, OverlapTable) {
  struct Case {
    const char* what;
    // Boxes take a local centre and full side lengths, spheres a centre and radius. Capsules take
    // centre, radius, full height with both caps, and the axis they lie along: 0 for x, 1 for y, 2
    // for z. Radius 0.5 and height 4 thus give a core segment from -1.5 to 1.5 and tips at -2 and
    // 2.
    WorldShape a, b;
    bool overlap;
  };
  // Touching counts as overlap: unit boxes 1 apart meet at 0.5. A unit box turned by 45 degrees
  // reaches 0.707 along x, so with 0.5 from its neighbour it spans 1.207 and covers a gap of 1.15.
  // Two turned boxes offset by 1.1 on both axes are 1.556 apart along a shared face normal, more
  // than the 1 they cover. The sphere at the corner is 0.4 away on two axes, which makes 0.566 and
  // exceeds its radius of 0.5.
  const Case cases[] = {
      {"boxes side by side touch", WorldShape::Box(At({0, 0, 0}), {}, {1, 1, 1}),
       WorldShape::Box(At({1, 0, 0}), {}, {1, 1, 1}), true},
      {"boxes apart", WorldShape::Box(At({0, 0, 0}), {}, {1, 1, 1}),
       WorldShape::Box(At({1.1f, 0, 0}), {}, {1, 1, 1}), false},
      // Bounds overlap, but the turned box's corner points away from the other's edge.
      {"turned boxes whose bounds overlap but which do not", WorldShape::Box(At({0, 0, 0}, {0, 45, 0}), {}, {1, 1, 1}),
       WorldShape::Box(At({1.1f, 0, 1.1f}, {0, 45, 0}), {}, {1, 1, 1}), false},
      {"turned box reaching with its corner", WorldShape::Box(At({0, 0, 0}, {0, 45, 0}), {}, {1, 1, 1}),
       WorldShape::Box(At({1.15f, 0, 0}), {}, {1, 1, 1}), true},
      {"sphere near a box corner but outside", WorldShape::Box(At({0, 0, 0}), {}, {2, 2, 2}),
       WorldShape::Sphere(At({1.4f, 1.4f, 0}), {}, 0.5f), false},
      {"sphere on a box face", WorldShape::Box(At({0, 0, 0}), {}, {2, 2, 2}),
       WorldShape::Sphere(At({1.4f, 0, 0}), {}, 0.5f), true},
      {"scale grows the box", WorldShape::Box(At({0, 0, 0}, {}, {4, 1, 1}), {}, {1, 1, 1}),
       WorldShape::Sphere(At({2.3f, 0, 0}), {}, 0.5f), true},
      {"box centre offset", WorldShape::Box(At({0, 0, 0}), {0, 5, 0}, {1, 1, 1}),
       WorldShape::Sphere(At({0, 0, 0}), {}, 0.5f), false},
      {"spheres", WorldShape::Sphere(At({0, 0, 0}), {}, 1), WorldShape::Sphere(At({1.9f, 0, 0}), {}, 1), true},
      {"upright capsule beside a sphere", WorldShape::Capsule(At({0, 0, 0}), {}, 0.5f, 4, 1),
       WorldShape::Sphere(At({0.9f, 1.5f, 0}), {}, 0.5f), true},
      {"sphere above the capsule's cap", WorldShape::Capsule(At({0, 0, 0}), {}, 0.5f, 4, 1),
       WorldShape::Sphere(At({0.6f, 2.4f, 0}), {}, 0.3f), false},
      {"crossed capsules", WorldShape::Capsule(At({0, 0, 0}), {}, 0.2f, 4, 0),
       WorldShape::Capsule(At({0, 0.3f, 0}), {}, 0.2f, 4, 2), true},
      {"parallel capsules apart", WorldShape::Capsule(At({0, 0, 0}), {}, 0.2f, 4, 1),
       WorldShape::Capsule(At({0.5f, 0, 0}), {}, 0.2f, 4, 1), false},
      {"lying capsule over a box", WorldShape::Box(At({0, 0, 0}), {}, {1, 1, 1}),
       WorldShape::Capsule(At({0, 0.9f, 0}), {}, 0.5f, 6, 0), true},
      {"capsule passing a box's edge diagonally", WorldShape::Box(At({0, 0, 0}), {}, {1, 1, 1}),
       WorldShape::Capsule(At({1.0f, 0, 1.0f}, {0, 45, 0}), {}, 0.2f, 6, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorldShape::Overlap(c.a, c.b), c.overlap) << c.what;
    // The shapes can be of different kinds, so swapping them checks that the answer does not
    // depend on which one comes first.
    EXPECT_EQ(WorldShape::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

TEST(ShapeTest, RaysHitTheNearSurfaceWithItsNormal) {
  struct Case {
    const char* what;
    WorldShape shape;
    Vector3 origin, dir;
    bool hit;
    // Measured from the origin of the ray to the surface; this and the normal are ignored in rows
    // that expect a miss.
    float distance;
    Vector3 normal;
  };
  // For the turned box, the origin lies 5 * 1.414 = 7.071 from the centre and the face 1 from it,
  // leaving 6.071. The capsule's tip is at y = 2, so a ray from 10 travels 8. A ray that starts
  // inside a box reports no hit, not even on the way out.
  const Case cases[] = {
      {"down onto a box", WorldShape::Box(At({0, -0.5f, 0}), {}, {10, 1, 10}), {1, 5, 1}, {0, -1, 0}, true, 5, {0, 1, 0}},
      {"onto a turned box's face", WorldShape::Box(At({0, 0, 0}, {0, 45, 0}), {}, {2, 2, 2}), {5, 0, 5}, {-1, 0, -1},
       true, 5 * 1.41421356f - 1, {0.7071068f, 0, 0.7071068f}},
      {"from inside a box", WorldShape::Box(At({0, 0, 0}), {}, {2, 2, 2}), {0, 0, 0}, {0, -1, 0}, false, 0, {}},
      {"past a box", WorldShape::Box(At({0, 0, 0}), {}, {2, 2, 2}), {2, 5, 0}, {0, -1, 0}, false, 0, {}},
      {"onto a sphere", WorldShape::Sphere(At({0, 0, 0}), {}, 1), {0, 0, -5}, {0, 0, 1}, true, 4, {0, 0, -1}},
      {"away from a sphere", WorldShape::Sphere(At({0, 0, 0}), {}, 1), {0, 0, -5}, {0, 0, -1}, false, 0, {}},
      {"onto a capsule's side", WorldShape::Capsule(At({0, 0, 0}), {}, 0.5f, 4, 1), {-5, 1, 0}, {1, 0, 0}, true, 4.5f,
       {-1, 0, 0}},
      {"onto a capsule's cap", WorldShape::Capsule(At({0, 0, 0}), {}, 0.5f, 4, 1), {0, 10, 0}, {0, -1, 0}, true, 8,
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // Starts at a value no hit can have, so a Raycast that returned true without writing the
    // distance would fail below.
    float d = -1;
    Vector3 n;
    // The turned box's direction has length 1.414, hence the normalising. A wrong hit result ends
    // the whole test, as the values after it would mean nothing.
    ASSERT_EQ(c.shape.Raycast(c.origin, Vector3::Normalize(c.dir), 100, d, n), c.hit) << c.what;
    if (!c.hit) continue;
    EXPECT_NEAR(d, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(n.x, c.normal.x, 1e-4f) << c.what;
    EXPECT_NEAR(n.y, c.normal.y, 1e-4f) << c.what;
    EXPECT_NEAR(n.z, c.normal.z, 1e-4f) << c.what;
  }
  float d;
  Vector3 n;
  // The sphere's near surface is at distance 4, just past the limit of 3.9.
  EXPECT_FALSE(WorldShape::Sphere(At({0, 0, 0}), {}, 1).Raycast({0, 0, -5}, {0, 0, 1}, 3.9f, d, n))
      << "beyond the maximum distance";
}

}  // namespace
}  // namespace rw
