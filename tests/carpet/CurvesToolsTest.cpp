/*
 * Checks the carpet's geometry helpers against closed formulas, hand-worked shapes and degenerate
 * input, then the vertex and index layout of one ring mesh. Pure calculations run as plain tests;
 * those that read the log or create objects use CurvesToolsWorld. Winding decides several results:
 * ear clipping needs clockwise corners, Area is positive for counter-clockwise ones, and the two
 * point-in-triangle tests differ in whether they accept both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "carpet/CurvesTools.h"
#include "carpet/DrawUtils.h"
#include "platform/render/MeshFilter.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {
// Adds up the unsigned areas of the index triples, using x and y only. As no area is negative,
// overlapping triangles raise the sum instead of cancelling out. Indices must be valid for p; an
// incomplete last triple is ignored.
float TriangleArea(const std::vector<Vector3>& p, const std::vector<int>& t) {
  float sum = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector3 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
    sum += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  return sum;
}
}  // namespace

class CurvesToolsWorld : public rw::test::TestWorld {};

TEST(CurvesTools, ArcLengthOfTheSpiral) {
  EXPECT_FLOAT_EQ(CurvesTools::GetArchimeLength(0.15f, 0), 0);
  // One full turn of r = θ: π·√(1+4π²) + ½·ln(2π + √(1+4π²)).
  float s = std::sqrt(1 + 4 * 3.14159265f * 3.14159265f);
  // About 19.99 + 1.27 = 21.26. The length is proportional to the first argument, which the next
  // check uses by halving it.
  EXPECT_NEAR(CurvesTools::GetArchimeLength(1, 6.2831853f), 3.14159265f * s + 0.5f * std::log(6.2831853f + s), 1e-4);
  EXPECT_NEAR(CurvesTools::GetArchimeLength(0.5f, 2), 0.5f * CurvesTools::GetArchimeLength(1, 2), 1e-6);
}

TEST(CurvesTools, SpiralSamplingRunsInwardsAtEvenSpacing) {
  const float b = 0.15f, L = 0.2f;
  auto pts = CurvesTools::GetArchimedesPoint(b, L, 360);
  ASSERT_GT(pts.size(), 5u);
  // At one full turn the radius is 2π · 0.15 ≈ 0.942, and that outer end lies on the negative y
  // axis. The samples run from there to exactly the origin.
  EXPECT_NEAR(pts.front().x, 0, 1e-5);
  EXPECT_NEAR(pts.front().y, -2 * 3.1415927f * b, 1e-5);
  EXPECT_EQ(pts.back(), Vector3(0, 0, 0));
  // Chords never exceed the spacing along the curve, and away from the tight centre they
  // are nearly equal to it.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    float d = Vector3::Distance(pts[i], pts[i - 1]);
    EXPECT_LE(d, L + 1e-4f) << i;
    if (i < pts.size() / 2) EXPECT_GT(d, 0.95f * L) << i;
  }
}

TEST_F(CurvesToolsWorld, SpiralSamplingReportsDegenerateInput) {
  // A very small angle, a negative angle and a zero spacing each return no points and log one
  // error.
  EXPECT_TRUE(CurvesTools::GetArchimedesPoint(0.15f, 0.2f, 9).empty());
  EXPECT_TRUE(CurvesTools::GetArchimedesPoint(0.15f, 0.2f, -30).empty());
  EXPECT_TRUE(CurvesTools::GetArchimedesPoint(0.15f, 0, 360).empty());
  EXPECT_EQ(log().Count(LogLevel::Error, "GetArchimedesPoint"), 3);
  // Spacings below the float resolution of the coordinates, or finer than any mesh needs:
  // refused at once instead of stepping for ever.
  EXPECT_TRUE(CurvesTools::GetArchimedesPoint(1e6f, 1e-3f, 360).empty());
  EXPECT_TRUE(CurvesTools::GetArchimedesPoint(1.0f, 1e-30f, 3600).empty());
  EXPECT_EQ(log().Count(LogLevel::Error, "would make more than 1000000 points"), 2);
  // The finest spacing within the bound still samples the whole spiral.
  auto fine = CurvesTools::GetArchimedesPoint(0.15f, 1e-5f, 360);
  // The spiral is about 0.15 · 21.26 ≈ 3.19 long, so a spacing of 1e-5 needs roughly 319000
  // points, well under the limit of 1000000.
  EXPECT_GT(fine.size(), 100000u);
  EXPECT_EQ(fine.back(), Vector3(0, 0, 0));
}

TEST(CurvesTools, EarClippingFillsClockwisePolygons) {
  struct Case {
    const char* name;
    std::vector<Vector3> pts;
    float area;
  };
  // The L is a 2 by 2 square less a unit corner, and the comb a 3 by 3 square less a 1 by 2 notch,
  // hence the areas 3 and 7.
  const Case cases[] = {
      {"square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
      {"L shape", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3},
      {"comb", {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}}, 7},
  };
  for (const Case& c : cases) {
    auto tris = CurvesTools::GetTriByPoins(c.pts);
    // A simple polygon with n corners splits into n - 2 triangles: the comb's 8 corners give 6
    // triangles, or 18 indices.
    ASSERT_EQ(tris.size(), 3 * (c.pts.size() - 2)) << c.name;
    EXPECT_NEAR(TriangleArea(c.pts, tris), c.area, 1e-5) << c.name;
    for (size_t i = 0; i < tris.size(); i += 3) {  // every triangle keeps the clockwise turn
      Vector3 a = c.pts[tris[i]], b = c.pts[tris[i + 1]], d = c.pts[tris[i + 2]];
      // The cross product is negative for a clockwise turn. The small slack also admits a flat
      // triangle.
      EXPECT_LE((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y), 1e-6) << c.name;
    }
  }
}

TEST_F(CurvesToolsWorld, EarClippingStopsWhenNoEarExists) {
  // Counter-clockwise: no corner can be an ear. The search ends and says so.
  std::vector<Vector3> ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto tris = CurvesTools::GetTriByPoins(ccw);
  EXPECT_TRUE(tris.empty());
  EXPECT_EQ(log().Count(LogLevel::Error, "no ear"), 1);
  EXPECT_TRUE(CurvesTools::GetTriByPoins({{0, 0}, {1, 1}}).empty());
}

TEST(CurvesTools, TriangleTestsAndArea) {
  std::vector<Vector2> ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_FLOAT_EQ(CurvesTools::Area(ccw), 1);
  EXPECT_FLOAT_EQ(CurvesTools::Area({ccw.rbegin(), ccw.rend()}), -1);
  EXPECT_FLOAT_EQ(CurvesTools::Area({}), 0);

  Vector2 A(0, 0), B(2, 0), C(0, 2);
  EXPECT_TRUE(CurvesTools::InsideTriangle(A, B, C, {0.5f, 0.5f}));
  EXPECT_TRUE(CurvesTools::InsideTriangle(A, B, C, {1, 0}));  // on an edge
  EXPECT_FALSE(CurvesTools::InsideTriangle(A, B, C, {2, 2}));
  // InsideTriangle depends on winding: the same point that passed above fails once B and C are
  // swapped.
  EXPECT_FALSE(CurvesTools::InsideTriangle(A, C, B, {0.5f, 0.5f}));  // clockwise triangle
  EXPECT_TRUE(CurvesTools::PointInTriangle(A, B, C, Vector3(0.5f, 0.5f, 0)));
  EXPECT_TRUE(CurvesTools::PointInTriangle(A, C, B, Vector3(0.5f, 0.5f, 0)));  // either winding
  EXPECT_FALSE(CurvesTools::PointInTriangle(A, B, C, Vector3(-0.1f, 0.5f, 0)));

  // The sign is opposite to the usual right-handed product, where x cross y is +z. Replacing this
  // with a standard cross product would flip its callers' results.
  EXPECT_EQ(CurvesTools::Cross({1, 0, 0}, {0, 1, 0}), Vector3(0, 0, -1));
  // True when the second vector lies counter-clockwise from the first.
  EXPECT_TRUE(CurvesTools::GetTwoVectorCorss({1, 0}, {0, 1}));
  EXPECT_FALSE(CurvesTools::GetTwoVectorCorss({0, 1}, {1, 0}));
}

TEST(CurvesTools, PolygonNormal) {
  EXPECT_EQ(CurvesTools::GetPolygonNormal({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), Vector3(0, 0, 1));
  // The first corner is straight; the normal comes from the next one.
  Vector3 n = CurvesTools::GetPolygonNormal({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}});
  // At the corner (2,0,0) the edges run along +x and then +z, and their right-handed product is
  // -y.
  EXPECT_NEAR(n.y, -1, 1e-6);
  EXPECT_EQ(CurvesTools::GetPolygonNormal({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), Vector3::zero());
  EXPECT_EQ(CurvesTools::GetPolygonNormal({{0, 0, 0}, {1, 0, 0}}), Vector3::zero());
}

TEST(CurvesTools, CramersRule) {
  Vector3 b1(1, 0, 0), b2(1, 1, 0), b3(0, 1, 1);
  // The target is (5, 2, -1), built from known weights that the solver has to recover.
  Vector3 w = CurvesTools::SetAxisWeight(b1, b2, b3, b1 * 2 + b2 * 3 - b3);
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.y, 3, 1e-5);
  EXPECT_NEAR(w.z, -1, 1e-5);
  // The third axis is the sum of the other two, so the determinant is zero and no unique weights
  // exist. The result is then the zero vector.
  EXPECT_EQ(CurvesTools::SetAxisWeight(b1, b2, b1 + b2, {1, 2, 3}), Vector3::zero());
  // The nine numbers form a 3 by 3 determinant: 1·(0-24) - 2·(0-20) + 3·(0-5) = 1.
  EXPECT_FLOAT_EQ(CurvesTools::GetFx(1, 2, 3, 0, 1, 4, 5, 6, 0), 1);
}

TEST_F(CurvesToolsWorld, RingMeshOfFortySegments) {
  GameObject* go = world().CreateGameObject("Circle");
  DrawUtils::DrawRing(go, {1, 0, 2}, 40, 1.0f, 0.2f, nullptr);
  auto mesh = go->GetComponent<MeshFilter>()->mesh();
  // Two circles of 40 vertices, with two triangles per segment: 40 · 6 = 240 indices.
  ASSERT_EQ(mesh->vertexCount(), 80);
  EXPECT_EQ(mesh->triangles().size(), 240u);
  // Outer circle first, from +z, clockwise seen from above; then the inner one.
  EXPECT_NEAR(mesh->vertices()[0].z, 2 + 1.2f, 1e-5);
  // Index 10 of 40 is a quarter turn, hence +x. The outer radius is 1.0 + 0.2 and the inner one
  // 1.0.
  EXPECT_NEAR(mesh->vertices()[10].x, 1 + 1.2f, 1e-5);
  EXPECT_NEAR(mesh->vertices()[40].z, 2 + 1.0f, 1e-5);
  const auto& t = mesh->triangles();
  // The last segment wraps round to vertices 0 and 40, so the ring closes without duplicate
  // vertices at the seam.
  EXPECT_EQ(std::vector<int>(t.end() - 6, t.end()), (std::vector<int>{39, 0, 40, 39, 40, 79}));
  EXPECT_TRUE(log().Contains("angle="));
}
