// Our Clipper keeps its edges, output records, points, joins, intersections and tree
// nodes from one Execute to the next. One Clipper and one PolyTree reused over a table of
// different clips must give exactly what a fresh pair gives each time: stale pool state
// (a node's old contour, edges given back wrong, a record still linked) would show here.
#include <gtest/gtest.h>

#include <polyclipping/clipper.hpp>

#include <string>
#include <vector>

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

Path Square(cInt x, cInt y, cInt side) { return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}; }

struct ClipCase {
  const char* name;
  Paths subject;
  Paths openSubject;
  Paths clip;
  ClipperLib::ClipType type;
  ClipperLib::PolyFillType fill;
  bool strictlySimple;
  size_t rings;  // what a fresh Clipper makes: the case is not an empty one by mistake
};

// A tree flattened in GetNext order: every ring with its depth, kind and child count.
struct Ring {
  int depth;
  bool hole, open;
  int children;
  Path contour;
  bool operator==(const Ring&) const = default;
};

std::vector<Ring> Flatten(const ClipperLib::PolyTree& tree) {
  std::vector<Ring> rings;
  for (const ClipperLib::PolyNode* n = tree.GetFirst(); n; n = n->GetNext()) {
    int depth = 0;
    for (const ClipperLib::PolyNode* p = n->Parent; p; p = p->Parent) ++depth;
    rings.push_back({depth, n->IsHole(), n->IsOpen(), n->ChildCount(), n->Contour});
  }
  return rings;
}

// Adds the case's paths; the two rejected paths first, so their edges are given back
// before the real ones are laid out.
void AddCase(ClipperLib::Clipper& c, const ClipCase& k) {
  EXPECT_FALSE(c.AddPath({{0, 0}, {5, 0}, {9, 0}}, ClipperLib::ptSubject, true));  // flat
  EXPECT_THROW(c.AddPath({{0, 0}, {ClipperLib::hiRange + 1, 0}, {0, 5}}, ClipperLib::ptSubject, true),
               ClipperLib::clipperException);
  c.StrictlySimple(k.strictlySimple);
  c.AddPaths(k.subject, ClipperLib::ptSubject, true);
  c.AddPaths(k.openSubject, ClipperLib::ptSubject, false);
  c.AddPaths(k.clip, ClipperLib::ptClip, true);
}

std::vector<ClipCase> Cases() {
  Paths grid;  // a checkerboard of squares meeting at their corners: many holes and joins
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y)
      if ((x + y) % 2 == 0) grid.push_back(Square(x * 90, y * 90, 100));
  Path star;  // crosses itself: many intersections
  for (int i = 0; i < 7; ++i) star.push_back({(i * 3 % 7) * 100 - 300, (i * 5 % 7) * 60 - 200});
  return {
      {"a hole cut inside a block", {Square(0, 0, 1000)}, {}, {Square(400, 400, 200)},
       ClipperLib::ctDifference, ClipperLib::pftNonZero, false, 2},
      {"growing: a grid of squares united", grid, {}, {}, ClipperLib::ctUnion, ClipperLib::pftNonZero, false, 9},
      {"shrinking: two squares intersected", {Square(0, 0, 100)}, {}, {Square(50, 50, 100)},
       ClipperLib::ctIntersection, ClipperLib::pftNonZero, false, 1},
      {"an empty result: the clip covers the block", {Square(100, 100, 100)}, {}, {Square(0, 0, 1000)},
       ClipperLib::ctDifference, ClipperLib::pftNonZero, false, 0},
      {"an open line cut by a square", {}, {{{-50, 50}, {150, 50}, {150, 250}}}, {Square(0, 0, 100)},
       ClipperLib::ctDifference, ClipperLib::pftNonZero, false, 2},
      {"nested rings under even-odd", {Square(0, 0, 900), Square(100, 100, 700), Square(200, 200, 500)}, {},
       {Square(300, 300, 300)}, ClipperLib::ctUnion, ClipperLib::pftEvenOdd, false, 3},
      {"a self-crossing star xor a square", {star}, {}, {Square(-100, -100, 200)}, ClipperLib::ctXor,
       ClipperLib::pftNonZero, false, 2},
      {"strictly simple: two squares touching at a corner", {Square(0, 0, 100), Square(100, 100, 100)}, {},
       {}, ClipperLib::ctUnion, ClipperLib::pftNonZero, true, 2},
  };
}

TEST(ClipperReuse, OneClipperAndTreeReusedGiveWhatFreshOnesGive) {
  const std::vector<ClipCase> cases = Cases();
  ClipperLib::Clipper reused;
  ClipperLib::PolyTree reusedTree;
  Paths reusedPaths;
  // Forward and back: every case follows both a larger and a smaller one.
  std::vector<size_t> order;
  for (size_t i = 0; i < cases.size(); ++i) order.push_back(i);
  for (size_t i = cases.size(); i-- > 0;) order.push_back(i);
  for (size_t i : order) {
    const ClipCase& k = cases[i];
    SCOPED_TRACE(k.name);
    ClipperLib::Clipper fresh;
    ClipperLib::PolyTree freshTree;
    AddCase(fresh, k);
    ASSERT_TRUE(fresh.Execute(k.type, freshTree, k.fill, k.fill));
    const std::vector<Ring> expected = Flatten(freshTree);
    EXPECT_EQ(expected.size(), k.rings);

    reused.Clear();
    AddCase(reused, k);
    ASSERT_TRUE(reused.Execute(k.type, reusedTree, k.fill, k.fill));
    EXPECT_EQ(Flatten(reusedTree), expected);
    EXPECT_EQ(reusedTree.Total(), freshTree.Total());

    if (!k.openSubject.empty()) continue;  // open paths need the tree
    Paths freshPaths;
    ASSERT_TRUE(fresh.Execute(k.type, freshPaths, k.fill, k.fill));
    ASSERT_TRUE(reused.Execute(k.type, reusedPaths, k.fill, k.fill));
    EXPECT_EQ(reusedPaths, freshPaths);
  }
}

}  // namespace
