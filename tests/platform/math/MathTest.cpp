/*
 * Fixes the conventions of the math types by comparing results with numbers worked out by hand:
 * axis directions, rotation order, angle ranges, clip depth and the limits of random ranges.
 * Vectors are mostly compared within a tolerance through ExpectVec, and with exact equality where
 * a function must return a precise value. The cases are mostly independent, but the random
 * generator has shared state and is seeded before its sequence is compared.
 */
#include <gtest/gtest.h>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

namespace rw {
namespace {

void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << a.ToString() << " vs " << b.ToString();
  EXPECT_NEAR(a.y, b.y, eps) << a.ToString() << " vs " << b.ToString();
  EXPECT_NEAR(a.z, b.z, eps) << a.ToString() << " vs " << b.ToString();
}

TEST(MathConventions, RotationsAreLeftHandedWithStandardMatrices) {
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw turns +z towards +x
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch turns +z towards -y
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll turns +x towards +y
      {{30, 90, 0}, {0, 0, 1}, {0.8660254f, -0.5f, 0}},  // Z, then X, then Y
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
  };
  for (auto& c : cases) ExpectVec(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(MathConventions, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{30, 90, 10}, {30, 90, 10}},
      {{-30, -90, 0}, {330, 270, 0}},
      {{0, 450, 0}, {0, 90, 0}},
      {{10, 200, -20}, {10, 200, 340}},
  };
  // Angles come back wrapped by whole turns: -30 reads 330, 450 reads 90 and -20 reads 340. The
  // tolerance is wider because reading angles out of a quaternion loses precision.
  for (auto& c : cases) ExpectVec(Quaternion::Euler(c.in).eulerAngles(), c.out, 2e-3f);
}

TEST(MathConventions, LookRotationPointsPlusZAlongForward) {
  ExpectVec(Quaternion::LookRotation({1, 0, 0}).eulerAngles(), {0, 90, 0}, 1e-3f);
  ExpectVec(Quaternion::LookRotation({0, 0, -1}).eulerAngles(), {0, 180, 0}, 1e-3f);
  // Straight up and straight down are the special cases, as world up then gives no sideways axis;
  // only the forward direction is checked.
  Vector3 dirs[] = {{1, 2, 3}, {0, 1, 0}, {0, -1, 0}, {-4, 0.5f, -1}};
  for (Vector3 d : dirs) {
    Quaternion q = Quaternion::LookRotation(d);
    ExpectVec(q * Vector3::forward(), d.normalized());
  }
  // The up vector stays in the plane of forward and world up.
  Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::up());
  ExpectVec(q * Vector3::up(), {0, 1, 0});
  // Right is up cross forward: (0, 1, 0) x (1, 0, 1) = (1, 0, -1).
  ExpectVec(q * Vector3::right(), Vector3(1, 0, -1).normalized());
}

TEST(MathConventions, AngleCrossAndNormalise) {
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-3f);
  // A zero vector has no direction; the result must be 0 and not NaN. In the same way, a vector
  // too short to normalise becomes zero.
  EXPECT_EQ(Vector3::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  // A step longer than the distance lands exactly on the target.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 5), Vector3(1, 0, 0));
  ExpectVec(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 2), {2, 0, 0});
}

TEST(MathConventions, SlerpOfVectorsTurnsDirectionAndBlendsLength) {
  Vector3 v = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
  // Halfway between the lengths 2 and 4.
  EXPECT_NEAR(v.magnitude(), 3.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(v, {1, 0, 0}), 45.0f, 1e-3f);
  Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
  ExpectVec(Quaternion::Slerp(a, b, 0.5f).eulerAngles(), {0, 45, 0}, 1e-3f);
  ExpectVec(Quaternion::Lerp(a, b, 1.0f).eulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST(MathConventions, SmoothDampIsTheCriticallyDampedSpring) {
  float v = 0;
  // The velocity v is both input and output, so the same variable must be passed on from step to
  // step. An exact exponential decay would give about 0.0814 here, outside the tolerance, so the
  // value fixes the approximated one.
  float x = Mathf::SmoothDamp(0, 10, v, 0.3f, INFINITY, 0.02f);
  EXPECT_NEAR(x, 0.0796f, 1e-3f);
  EXPECT_NEAR(v, 7.781f, 1e-2f);
  // Converges without overshooting.
  float prev = x;
  // 300 steps of 0.02 s are 6 s, or 20 smoothing times.
  for (int i = 0; i < 300; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, INFINITY, 0.02f);
    EXPECT_LE(x, 10.0f);
    EXPECT_GE(x, prev);
    prev = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  // The change per step is limited by maxSpeed * smoothTime.
  v = 0;
  Vector3 vel;
  Vector3 p = Vector3::SmoothDamp({0, 0, 0}, {100, 0, 0}, vel, 1.0f, 2.0f, 0.02f);
  EXPECT_LT(p.x, 0.1f);
}

TEST(MathConventions, PerspectiveMapsNearAndFarToClipDepth) {
  Matrix4x4 m = Matrix4x4::Perspective(60, 1, 0.3f, 100);
  // The camera looks along +z, and depth runs from -1 at the near plane to 1 at the far plane.
  EXPECT_NEAR(m.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(m.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
  Matrix4x4 t = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
  // 0), then (3, 2, 3).
  ExpectVec(t.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  ExpectVec(t.inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});
}

TEST(MathConventions, SeededRandomRepeatsAndIncludesBothEnds) {
  Random::InitState(42);
  float a[5];
  for (float& f : a) f = Random::Range(1.0f, 2.0f);
  // Seeding again restarts the sequence, so the values must match bit for bit.
  Random::InitState(42);
  for (float f : a) EXPECT_EQ(f, Random::Range(1.0f, 2.0f));
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    // The integer range leaves out its upper end, while the float range may reach it. An empty
    // integer range returns its lower end, as checked last.
    int n = Random::Range(3, 6);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 6);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace rw
