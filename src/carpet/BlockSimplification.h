#pragma once
#include <cstdint>
#include <vector>

#include <polyclipping/clipper.hpp>

// Outline simplification shared by every block rebuild. The terrain sets the tolerance
// and the current block's bounds before each rebuild.
class BlockSimplification {
 public:
  static int64_t epsilon;
  static ClipperLib::IntPoint lower;
  static ClipperLib::IntPoint upper;

  // Ramer–Douglas–Peucker over `polygon` that never removes points on or near the
  // bounds. The exposed chains (open runs of the closed outline, broken at segments
  // that lie along a side of the bounds) are appended to `edges`.
  static ClipperLib::Path Simplify(const ClipperLib::Path& polygon, std::vector<ClipperLib::Path>& edges);
  // The simplification alone, into `out` (its storage is reused). A simplified ring that
  // would cross itself (dropping a point can pull an edge across another when the cut is
  // smaller than the tolerance) is not used: `out` is the polygon as it is.
  static void SimplifyRing(const ClipperLib::Path& polygon, ClipperLib::Path& out);
  // Appends the exposed chains of `ring` to `edges`, reusing paths parked in `spare`
  // (see PathStore).
  static void AppendExposedChains(const ClipperLib::Path& ring, ClipperLib::Paths& edges, ClipperLib::Paths& spare);
  // 1: on lower.X, 2: on upper.X, 4: on lower.Y, 8: on upper.Y.
  static int SideMask(const ClipperLib::IntPoint& p);
};
