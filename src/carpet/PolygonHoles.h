#pragma once
#include <vector>

#include <polyclipping/clipper.hpp>

// Joins each outer ring (counter-clockwise) with the holes (clockwise) that lie inside it
// into one ring, through a bridge from each hole to a vertex it can see, so a simple
// polygon triangulator fills the face and leaves the holes open.
class PolygonHoles {
 public:
  // The merged outer rings replace `outers`, reusing paths parked in `spare` (see PathStore).
  static void MergeHoles(const ClipperLib::Paths& rings, ClipperLib::Paths& outers, ClipperLib::Paths& spare);
};
