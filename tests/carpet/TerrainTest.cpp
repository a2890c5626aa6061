#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

#include "carpet/BlockSimplification.h"
#include "carpet/NewDestructibleTerrain.h"
#include "carpet/PlayerRuntimeCircleClipper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace rw;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

constexpr double kUnit = 100000.0;  // integer units per world unit
constexpr int64_t S = 100000;       // one block of size 1
const float kPi = 3.14159265f;

// Area of a regular n-gon of circumradius r: the clipper's circle outline.
float NGonArea(int n, float r) { return 0.5f * n * r * r * std::sin(2 * kPi / n); }

double AreaOf(const Paths& shape) {
  double a = 0;
  for (const Path& p : shape) a += ClipperLib::Area(p);
  return a / (kUnit * kUnit);
}

// Area of the triangles of the block's front face (every corner at z = 0).
float FaceArea(const Mesh& mesh) {
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  float sum = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    if (a.z != 0 || b.z != 0 || c.z != 0) continue;
    sum += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  return sum;
}

// Triangles that reach into the thickness: two per wall quad.
int WallTriangles(const Mesh& mesh) {
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  int n = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3)
    if (v[t[i]].z != 0 || v[t[i + 1]].z != 0 || v[t[i + 2]].z != 0) ++n;
  return n;
}

bool FaceCovers(const Mesh& mesh, Vector2 p) {
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  auto side = [](Vector3 a, Vector3 b, Vector2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    if (a.z != 0 || b.z != 0 || c.z != 0) continue;
    float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
  }
  return false;
}

class Terrain : public rw::test::TestWorld {
 protected:
  void TearDown() override {
    BlockSimplification::epsilon = 0;
    TestWorld::TearDown();
  }
  // A slab under a parent object, with its fields set before it wakes as in a level.
  NewDestructibleTerrain* MakeSlab(int resX = 10, int resY = 10, float blockSize = 1, float epsilonPercent = 0) {
    parent = world().CreateGameObject("PetalSlab");
    GameObject* go = world().CreateGameObject("Petals");
    go->SetActive(false);
    go->transform()->SetParent(parent->transform(), false);
    auto* t = go->AddComponent<NewDestructibleTerrain>();
    t->blockSize = blockSize;
    t->resolutionX = resX;
    t->resolutionY = resY;
    t->simplifyEpsilonPercent = epsilonPercent;
    t->depth = 0.5f;
    go->SetActive(true);
    return t;
  }
  PlayerRuntimeCircleClipper* MakeClipper(float diameter, int segments = 10) {
    GameObject* go = world().CreateGameObject("Clipper");
    go->SetActive(false);
    auto* c = go->AddComponent<PlayerRuntimeCircleClipper>();
    c->diameter = diameter;
    c->segmentCount = segments;
    go->SetActive(true);
    return c;
  }
  void Circle(PlayerRuntimeCircleClipper* c, Vector2 at) {
    c->touchPhase = 0;
    c->currentTouchPoint = at;
    c->BuildVertices(at);
  }
  void Capsule(PlayerRuntimeCircleClipper* c, Vector2 from, Vector2 to) {
    c->touchPhase = 1;
    c->previousTouchPoint = from;
    c->currentTouchPoint = to;
    c->BuildVertices(from, to);
  }
  int Cut(NewDestructibleTerrain* t, IClip* clip) {
    int calls = 0;
    t->ExecuteClip(clip, [&] { ++calls; });
    return calls;
  }
  DestructibleBlock* Block(NewDestructibleTerrain* t, int x, int y) { return t->blocks[x + y * t->resolutionX].get(); }
  std::vector<Paths> Shapes(NewDestructibleTerrain* t) {
    std::vector<Paths> out;
    for (auto& b : t->blocks) out.push_back(b->Polygons());
    return out;
  }
  GameObject* parent = nullptr;
};

}  // namespace

TEST_F(Terrain, SlabSizesBoundsAndBorderWalls) {
  NewDestructibleTerrain* t = MakeSlab();
  EXPECT_FLOAT_EQ(t->width, 10);
  EXPECT_FLOAT_EQ(t->height, 10);
  EXPECT_EQ(t->blockSizeScaled, S);
  ASSERT_EQ(t->blocks.size(), 100u);

  EXPECT_EQ(t->transform()->localPosition(), Vector3(0, 1, 0));
  EXPECT_NEAR(t->transform()->localEulerAngles().x, 90, 1e-3);
  auto* box = t->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, Vector3(10, 12, 1));
  EXPECT_EQ(box->center, Vector3(5, 4, 0.5f));

  // Block (x, y) sits at x + y·resolutionX and starts as its square, counter-clockwise.
  EXPECT_EQ(Block(t, 3, 4)->Polygons(),
            (Paths{{IntPoint(3 * S, 5 * S), IntPoint(3 * S, 4 * S), IntPoint(4 * S, 4 * S), IntPoint(4 * S, 5 * S)}}));

  struct BoundsCase {
    int x, y;
    IntPoint lower, upper;
  };
  const BoundsCase bounds[] = {
      {0, 0, {-S, -S}, {S, S}},
      {3, 4, {3 * S, 4 * S}, {4 * S, 5 * S}},
      {0, 5, {-S, 5 * S}, {S, 6 * S}},
      {9, 9, {9 * S, 9 * S}, {11 * S, 11 * S}},
  };
  for (const BoundsCase& c : bounds) {
    t->UpdateBlockBounds(c.x, c.y);
    EXPECT_EQ(BlockSimplification::lower, c.lower) << c.x << "," << c.y;
    EXPECT_EQ(BlockSimplification::upper, c.upper) << c.x << "," << c.y;
  }

  // Only the slab's outer border is exposed: 40 unit walls, one collider per border block.
  int walls = 0, colliders = 0;
  for (auto& b : t->blocks) {
    walls += WallTriangles(*b->mesh) / 2;
    colliders += static_cast<int>(b->colliders.size());
    EXPECT_NEAR(FaceArea(*b->mesh), 1, 1e-5);
  }
  EXPECT_EQ(walls, 40);
  EXPECT_EQ(colliders, 36);
  EXPECT_TRUE(Block(t, 3, 4)->colliders.empty());
  ASSERT_EQ(Block(t, 0, 0)->colliders.size(), 1u);
  EXPECT_EQ(Block(t, 0, 0)->colliders[0]->points,
            (std::vector<Vector2>{{0, 1}, {0, 0}, {1, 0}}));  // up the left side, along the bottom
}

TEST_F(Terrain, SetUpRemovesTheEditorPreview) {
  GameObject* holder = world().CreateGameObject("PetalSlab");
  GameObject* go = world().CreateGameObject("Petals");
  go->SetActive(false);
  go->transform()->SetParent(holder->transform(), false);
  auto* t = go->AddComponent<NewDestructibleTerrain>();
  t->EditorInit();
  Transform* cube = holder->transform()->Find("prewCube");
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->localScale(), Vector3(10, 1, 10));
  EXPECT_EQ(cube->localPosition(), Vector3(5, 0.5f, 5));
  go->SetActive(true);
  Step();
  EXPECT_EQ(holder->transform()->Find("prewCube"), nullptr);
}

TEST_F(Terrain, CircleCutTestsNineBlocks) {
  NewDestructibleTerrain* t = MakeSlab();
  PlayerRuntimeCircleClipper* c = MakeClipper(1.2f);
  EXPECT_FLOAT_EQ(c->radius, 0.6f);
  Circle(c, {3.5f, 4.5f});
  ASSERT_EQ(c->GetVertices().size(), 10u);
  // Starts at the bottom and runs clockwise.
  EXPECT_NEAR(c->GetVertices()[0].X, 3.5 * kUnit, 2);
  EXPECT_NEAR(c->GetVertices()[0].Y, 3.9 * kUnit, 2);
  EXPECT_LT(c->GetVertices()[1].X, c->GetVertices()[0].X);
  ClipBounds b = c->GetBounds();
  EXPECT_NEAR(b.lowerPoint.x, 2.9f, 1e-5);
  EXPECT_NEAR(b.lowerPoint.y, 3.9f, 1e-5);
  EXPECT_NEAR(b.upperPoint.x, 4.1f, 1e-5);
  EXPECT_NEAR(b.upperPoint.y, 5.1f, 1e-5);

  const auto before = Shapes(t);
  EXPECT_EQ(Cut(t, c), 9);
  const auto after = Shapes(t);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      bool near = x >= 2 && x <= 4 && y >= 3 && y <= 5;
      if (!near) EXPECT_EQ(after[x + y * 10], before[x + y * 10]) << x << "," << y;
    }
  // The decagon reaches past the middle of each side of block (3, 4) but not its corners.
  EXPECT_EQ(Block(t, 3, 4)->Polygons().size(), 4u);
  // Diagonal neighbours are tested but keep their squares (Clipper may start them elsewhere).
  ASSERT_EQ(after[2 + 3 * 10].size(), 1u);
  EXPECT_EQ(after[2 + 3 * 10][0].size(), 4u);
  EXPECT_DOUBLE_EQ(AreaOf(after[2 + 3 * 10]), 1);
  EXPECT_NE(after[2 + 4 * 10], before[2 + 4 * 10]);  // side neighbours lose a sliver
  double lost = 0;
  for (size_t i = 0; i < after.size(); ++i) lost += AreaOf(before[i]) - AreaOf(after[i]);
  EXPECT_NEAR(lost, NGonArea(10, 0.6f), 1e-4);
  float face = 0;
  for (auto& blk : t->blocks) face += FaceArea(*blk->mesh);
  EXPECT_NEAR(face, 100 - NGonArea(10, 0.6f), 1e-3);
  EXPECT_FALSE(FaceCovers(*Block(t, 3, 4)->mesh, {3.5f, 4.5f}));
}

TEST_F(Terrain, CapsuleOutlineAndLineTest) {
  PlayerRuntimeCircleClipper* c = MakeClipper(1.0f);
  Capsule(c, {1, 1}, {4, 5});
  const Path& v = c->vertices;
  ASSERT_EQ(v.size(), 12u);
  auto dist = [](const IntPoint& p, Vector2 q) { return std::hypot(p.X / kUnit - q.x, p.Y / kUnit - q.y); };
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(dist(v[i], {1, 1}), 0.5, 2e-5) << i;
  for (int i = 6; i < 12; ++i) EXPECT_NEAR(dist(v[i], {4, 5}), 0.5, 2e-5) << i;
  // Two half decagons joined by the straight sides.
  EXPECT_NEAR(std::fabs(ClipperLib::Area(v)) / (kUnit * kUnit), 2 * 0.5 * 5 + NGonArea(10, 0.5f), 1e-4);

  const TouchLineOverlapCheck& l = c->touchLine;
  EXPECT_NEAR(l.a, -0.8f, 1e-6);
  EXPECT_NEAR(l.b, 0.6f, 1e-6);
  EXPECT_NEAR(l.c, 0.2f, 1e-6);
  EXPECT_NEAR(l.angle, 53.130102f, 1e-4);
  EXPECT_NEAR(l.dividend, std::cos((45 - 53.130102f) * kPi / 180) * 0.7142857f, 1e-5);
  EXPECT_NEAR(l.GetDistance({4, 1}), 2.4f, 1e-5);
  // A line falling to the right takes the other branch of the divisor.
  TouchLineOverlapCheck down({0, 0}, {1, -1});
  EXPECT_NEAR(down.angle, -45, 1e-4);
  EXPECT_NEAR(down.dividend, 0.7142857f, 1e-6);

  ClipBounds b = c->GetBounds();
  EXPECT_EQ(b.lowerPoint, Vector2(0.5f, 0.5f));
  EXPECT_EQ(b.upperPoint, Vector2(4.5f, 5.5f));
  EXPECT_TRUE(c->CheckBlockOverlapping({2.5f, 3}, 1));
  EXPECT_FALSE(c->CheckBlockOverlapping({9.5f, 0.5f}, 1));
  c->touchPhase = 2;
  EXPECT_FALSE(c->CheckBlockOverlapping({2.5f, 3}, 1));
  EXPECT_EQ(c->GetBounds().upperPoint, Vector2(0, 0));
}

TEST_F(Terrain, CutAcrossABlockSplitsItInTwo) {
  NewDestructibleTerrain* t = MakeSlab();
  PlayerRuntimeCircleClipper* c = MakeClipper(0.4f);
  Capsule(c, {4.5f, 5.5f}, {6.5f, 5.5f});
  EXPECT_GT(Cut(t, c), 0);
  DestructibleBlock* blk = Block(t, 5, 5);
  ASSERT_EQ(blk->Polygons().size(), 2u);
  for (const Path& p : blk->Polygons()) EXPECT_NEAR(ClipperLib::Area(p) / (kUnit * kUnit), 0.3, 1e-4);
  EXPECT_NEAR(FaceArea(*blk->mesh), 0.6f, 1e-4);
  // The two cut edges are the block's only exposed edges: a wall and a collider each.
  EXPECT_EQ(WallTriangles(*blk->mesh), 4);
  ASSERT_EQ(blk->colliders.size(), 2u);
  for (auto& col : blk->colliders) {
    ASSERT_EQ(col->points.size(), 2u);
    EXPECT_NEAR(std::fabs(col->points[0].x - col->points[1].x), 1, 1e-5);
    float y = col->points[0].y;
    EXPECT_TRUE(std::fabs(y - 5.3f) < 1e-4 || std::fabs(y - 5.7f) < 1e-4) << y;
  }
}

// A block whose exposed edges go away keeps the colliders switched off and empty, and the
// next cut that exposes edges takes them back instead of adding components.
TEST_F(Terrain, CollidersNoLongerNeededAreParkedAndReused) {
  NewDestructibleTerrain* t = MakeSlab();
  PlayerRuntimeCircleClipper* c = MakeClipper(0.4f);
  DestructibleBlock* blk = Block(t, 5, 5);
  const Paths square{{IntPoint(5 * S, 6 * S), IntPoint(5 * S, 5 * S), IntPoint(6 * S, 5 * S), IntPoint(6 * S, 6 * S)}};
  auto edgeColliders = [&] { return blk->gameObject()->GetComponents<EdgeCollider2D>(); };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Capsule(c, {4.5f, 5.5f}, {6.5f, 5.5f});
    Cut(t, c);
    ASSERT_EQ(blk->colliders.size(), 2u);
    for (auto& col : blk->colliders) {
      EXPECT_TRUE(col->enabled());
      EXPECT_EQ(col->points.size(), 2u);
    }
    EXPECT_EQ(edgeColliders().size(), 2u);

    t->UpdateBlockBounds(5, 5);
    blk->UpdateGeometryWithMoreVertices(square, t->width, t->height, t->depth);
    Step();
    EXPECT_TRUE(blk->colliders.empty());
    ASSERT_EQ(edgeColliders().size(), 2u);
    for (EdgeCollider2D* col : edgeColliders()) {
      EXPECT_FALSE(col->enabled());
      EXPECT_TRUE(col->points.empty());
    }
  }
}

TEST_F(Terrain, CutInsideABlockLeavesAHole) {
  for (float epsilonPercent : {0.0f, 2.0f}) {
    SCOPED_TRACE(epsilonPercent);
    NewDestructibleTerrain* t = MakeSlab(10, 10, 1, epsilonPercent);
    PlayerRuntimeCircleClipper* c = MakeClipper(0.6f);
    Circle(c, {5.5f, 5.5f});
    Cut(t, c);
    DestructibleBlock* blk = Block(t, 5, 5);
    ASSERT_EQ(blk->Polygons().size(), 2u);
    EXPECT_NEAR(AreaOf({blk->Polygons()[0]}), 1, 1e-6);
    EXPECT_NEAR(AreaOf({blk->Polygons()[1]}), -NGonArea(10, 0.3f), 1e-4);
    EXPECT_NEAR(FaceArea(*blk->mesh), 1 - NGonArea(10, 0.3f), 1e-4);
    EXPECT_FALSE(FaceCovers(*blk->mesh, {5.5f, 5.5f}));
    EXPECT_TRUE(FaceCovers(*blk->mesh, {5.05f, 5.05f}));
    // The hole's rim is one closed exposed chain: ten walls and one collider.
    EXPECT_EQ(WallTriangles(*blk->mesh), 20);
    ASSERT_EQ(blk->colliders.size(), 1u);
    EXPECT_EQ(blk->colliders[0]->points.size(), 11u);
    EXPECT_EQ(blk->colliders[0]->points.front(), blk->colliders[0]->points.back());
    EXPECT_EQ(log().Count(LogLevel::Error, ""), 0);

    // A second cut that opens the hole to the block's edge turns it into a bay.
    Capsule(c, {5.5f, 5.5f}, {5.5f, 6.5f});
    Cut(t, c);
    ASSERT_EQ(blk->Polygons().size(), 1u);
    EXPECT_GT(AreaOf(blk->Polygons()), 0);
    EXPECT_NEAR(FaceArea(*blk->mesh), AreaOf(blk->Polygons()), 1e-4);
  }
}

TEST_F(Terrain, SimplificationKeepsBorderPointsAndDropsNearlyStraightOnes) {
  BlockSimplification::lower = {0, 0};
  BlockSimplification::upper = {S, S};
  // A block whose top was cut away along a slightly wavy line from (1, 0.4) to (0, 0.4).
  const Path shape = {{0, 0}, {S, 0}, {S, 40000}, {70000, 40400}, {40000, 40000}, {0, 40000}};
  struct Case {
    int64_t epsilon;
    Path kept;
    Path edge;
  };
  const Case cases[] = {
      {1000, {{0, 0}, {S, 0}, {S, 40000}, {0, 40000}}, {{S, 40000}, {0, 40000}}},
      {0, shape, {{S, 40000}, {70000, 40400}, {40000, 40000}, {0, 40000}}},
      // (0.4, 0.4) lies 0.00229 below the chord from (0.7, 0.404) to (0, 0.4).
      {300, {{0, 0}, {S, 0}, {S, 40000}, {70000, 40400}, {0, 40000}}, {{S, 40000}, {70000, 40400}, {0, 40000}}},
  };
  for (const Case& c : cases) {
    BlockSimplification::epsilon = c.epsilon;
    std::vector<Path> edges;
    EXPECT_EQ(BlockSimplification::Simplify(shape, edges), c.kept) << c.epsilon;
    ASSERT_EQ(edges.size(), 1u) << c.epsilon;
    EXPECT_EQ(edges[0], c.edge) << c.epsilon;
  }
  EXPECT_EQ(BlockSimplification::SideMask({0, 0}), 1 | 4);
  EXPECT_EQ(BlockSimplification::SideMask({S, S}), 2 | 8);
  EXPECT_EQ(BlockSimplification::SideMask({50000, 50000}), 0);
}

// With simplification on and a cutter smaller than a block, the simplified outline must
// stay a simple ring: the face then covers exactly what the outline claims, with no
// patch left out by the triangulator.
TEST_F(Terrain, SimplifiedOutlinesStaySimpleUnderManySmallCuts) {
  for (float epsilonPercent : {0.0f, 2.0f, 5.0f, 10.0f}) {
    SCOPED_TRACE(epsilonPercent);
    NewDestructibleTerrain* t = MakeSlab(6, 6, 1, epsilonPercent);
    PlayerRuntimeCircleClipper* c = MakeClipper(0.35f, 12);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(0.2f, 5.8f), step(-0.6f, 0.6f);
    Vector2 at(pos(rng), pos(rng));
    for (int i = 0; i < 400; ++i) {
      Vector2 next(std::clamp(at.x + step(rng), 0.1f, 5.9f), std::clamp(at.y + step(rng), 0.1f, 5.9f));
      Capsule(c, at, next);
      Cut(t, c);
      at = next;
    }
    EXPECT_EQ(log().Count(LogLevel::Error), 0) << (log().entries().empty() ? "" : log().entries()[0].text);
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 6; ++y) {
        DestructibleBlock* b = Block(t, x, y);
        EXPECT_NEAR(FaceArea(*b->mesh), AreaOf(b->Polygons()), 1e-4) << x << "," << y;
      }
    log().Clear();
    world().DestroyNow(parent);
  }
}

TEST_F(Terrain, BadInputIsReportedAndCutsNothing) {
  NewDestructibleTerrain* t = MakeSlab();
  PlayerRuntimeCircleClipper* c = MakeClipper(1.2f);
  const auto before = Shapes(t);

  t->ExecuteClip(nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error, "ExecuteClip without a clip"), 1);
  EXPECT_EQ(Cut(t, c), 0);  // no outline built yet
  EXPECT_EQ(log().Count(LogLevel::Error, "the clip outline has 0 points"), 1);

  // Bounds wholly outside the grid, also just left of its origin.
  Circle(c, {20, 20});
  EXPECT_EQ(Cut(t, c), 0);
  Capsule(c, {-0.7f, 3}, {-0.7f, 7});
  EXPECT_EQ(Cut(t, c), 0);
  Capsule(c, {3, -0.7f}, {7, -0.7f});
  EXPECT_EQ(Cut(t, c), 0);
  EXPECT_EQ(Shapes(t), before);

  // A capsule from a point to itself is a circle there.
  c->touchPhase = 1;
  c->BuildVertices(Vector2(5, 5), Vector2(5, 5));
  EXPECT_EQ(c->vertices.size(), 10u);
  EXPECT_EQ(log().Count(LogLevel::Warning, "a capsule from a point to itself"), 1);

  // Empty and one-point polygons leave an empty block without walls or colliders.
  DestructibleBlock* corner = Block(t, 0, 0);
  t->UpdateBlockBounds(0, 0);
  corner->UpdateGeometryWithMoreVertices({{}, {IntPoint(5, 5)}}, t->width, t->height, t->depth);
  EXPECT_TRUE(corner->Polygons().empty());
  EXPECT_EQ(corner->mesh->vertexCount(), 0);
  EXPECT_TRUE(corner->colliders.empty());

  // Sizes from level data that make no slab: nothing, far too large, far too many blocks.
  struct SizeCase {
    float blockSize;
    int resX, resY;
  };
  NewDestructibleTerrain* none = nullptr;
  for (SizeCase k : {SizeCase{0, 10, 10}, SizeCase{std::nanf(""), 10, 10}, SizeCase{1e30f, 10, 10},
                     SizeCase{1, 100000, 100000}, SizeCase{1, INT32_MAX, 2}}) {
    GameObject* go = world().CreateGameObject("Flat");
    go->SetActive(false);
    none = go->AddComponent<NewDestructibleTerrain>();
    none->blockSize = k.blockSize;
    none->resolutionX = k.resX;
    none->resolutionY = k.resY;
    go->SetActive(true);
    EXPECT_TRUE(none->blocks.empty());
  }
  EXPECT_EQ(log().Count(LogLevel::Error, "make no slab"), 5);
  Circle(c, {1, 1});
  EXPECT_EQ(Cut(none, c), 0);
}

// A sweep whose far end lies way off the slab cuts what lies on the slab, the same as a
// sweep in the same direction that ends just past it; non-finite input cuts nothing.
TEST_F(Terrain, FarEndsStillCutAndNonFiniteInputIsRefused) {
  auto lost = [&](Vector2 from, Vector2 to) {
    NewDestructibleTerrain* t = MakeSlab();
    PlayerRuntimeCircleClipper* c = MakeClipper(0.4f);
    const auto before = Shapes(t);
    Capsule(c, from, to);
    Cut(t, c);
    double area = 0;
    const auto after = Shapes(t);
    for (size_t i = 0; i < after.size(); ++i) area += AreaOf(before[i]) - AreaOf(after[i]);
    world().DestroyNow(parent);
    world().DestroyNow(c->gameObject());
    return area;
  };
  struct Case {
    Vector2 far, near;  // the same direction from (5, 5.5)
  };
  const Case cases[] = {
      {{3e9f, 5.5f}, {20, 5.5f}},
      {{1e20f, 5.5f}, {20, 5.5f}},
      {{-3e9f, 5.5f}, {-20, 5.5f}},
      {{5, 3e12f}, {5, 20}},
      {{3e9f, 3e8f + 5.5f}, {25, 7.5f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.far.x << ", " << k.far.y);
    const double nearCut = lost({5, 5.5f}, k.near);
    EXPECT_GT(nearCut, 1.5);
    EXPECT_NEAR(lost({5, 5.5f}, k.far), nearCut, 1e-3);
    EXPECT_NEAR(lost(k.far, {5, 5.5f}), nearCut, 1e-3);  // either end may be the far one
  }
  // Both ends far, the sweep crossing the whole slab.
  EXPECT_NEAR(lost({-3e9f, 5.5f}, {3e9f, 5.5f}), lost({-20, 5.5f}, {20, 5.5f}), 1e-3);
  EXPECT_NEAR(lost({-1e20f, 5.5f}, {1e20f, 5.5f}), 4, 1e-3);
  EXPECT_EQ(log().Count(LogLevel::Error), 0);

  NewDestructibleTerrain* t = MakeSlab();
  PlayerRuntimeCircleClipper* c = MakeClipper(1.2f);
  const auto before = Shapes(t);
  const float nan = std::nanf(""), inf = INFINITY;
  for (auto [a, b] : {std::pair{Vector2(nan, 5), Vector2(5, 5)}, std::pair{Vector2(5, 5), Vector2(5, inf)},
                      std::pair{Vector2(-inf, 5), Vector2(inf, 5)}}) {
    log().Clear();
    Capsule(c, a, b);
    EXPECT_TRUE(c->vertices.empty());
    EXPECT_EQ(log().Count(LogLevel::Error, "is not finite; nothing is cut"), 1);
    Cut(t, c);
  }
  log().Clear();
  Circle(c, {nan, nan});
  EXPECT_TRUE(c->vertices.empty());
  EXPECT_EQ(log().Count(LogLevel::Error, "is not finite; nothing is cut"), 1);
  // Bounds that are not finite, with an outline left from an earlier build.
  Circle(c, {5, 5});
  c->currentTouchPoint = {nan, 5};
  log().Clear();
  EXPECT_EQ(Cut(t, c), 0);
  EXPECT_EQ(log().Count(LogLevel::Error, "bounds"), 1);
  EXPECT_EQ(Shapes(t), before);
  // A radius from level data beyond any reach builds nothing.
  c->radius = 1e30f;
  log().Clear();
  Circle(c, {5, 5});
  EXPECT_TRUE(c->vertices.empty());
  EXPECT_EQ(log().Count(LogLevel::Error, "radius"), 1);
}

TEST_F(Terrain, WalkingThroughTheTriggerCutsATrail) {
  // A 4 x 4 slab whose top lies at y = 0.1, from world z = 0 to 4.
  NewDestructibleTerrain* t = MakeSlab(10, 10, 0.4f, 2);
  parent->transform()->SetPosition({0, -0.9f, 0});
  GameObject* walker = world().CreateGameObject("Walker");
  walker->transform()->SetPosition({2.2f, 0, -2});
  walker->AddComponent<Rigidbody>()->isKinematic = true;
  auto* body = walker->AddComponent<BoxCollider>();
  body->isTrigger = true;
  body->center = {0, 0.9f, 0};
  body->size = {0.7f, 1.8f, 0.7f};
  auto* clipper = walker->AddComponent<PlayerRuntimeCircleClipper>();
  clipper->diameter = 0.8f;
  clipper->radius = 0.4f;

  const double full = 16;
  for (int i = 0; i < 140; ++i) {  // 0.05 a frame, to z = 5
    walker->transform()->SetPosition(walker->transform()->position() + Vector3(0, 0, 0.05f));
    Step();
  }
  EXPECT_EQ(clipper->terrain.get(), t);
  EXPECT_FALSE(clipper->insideTerrain());
  double left = 0;
  for (auto& b : t->blocks) left += AreaOf(b->Polygons());
  // A straight band from x = 1.8 to 2.6 across the whole slab.
  EXPECT_NEAR(full - left, 0.8 * 4, 0.01);
  for (int y = 0; y < 10; ++y) {
    EXPECT_NEAR(AreaOf(Block(t, 0, y)->Polygons()), 0.16, 1e-9);  // far from the trail
    EXPECT_NEAR(AreaOf(Block(t, 5, y)->Polygons()), 0, 1e-4);     // x 2.0 to 2.4: under her
    EXPECT_NEAR(AreaOf(Block(t, 4, y)->Polygons()), 0.08, 1e-3);  // half under her
  }
  EXPECT_EQ(log().Count(LogLevel::Error, ""), 0);

  // Once she has left the trigger she cuts nothing more.
  const auto after = Shapes(t);
  walker->transform()->SetPosition({1, 0, 6});
  Step(3);
  EXPECT_EQ(Shapes(t), after);
}
