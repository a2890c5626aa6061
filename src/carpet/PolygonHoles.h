#pragma once
#include <vector>

#include <polyclipping/clipper.hpp>

// Joins each outer ring (counter-clockwise) with the holes (clockwise) that lie inside it
// into one ring, through a bridge from each hole to a vertex it can see, so a simple
// polygon triangulator fills the face and leaves the holes open.
class PolygonHoles {
 public:
  static std::vector<ClipperLib::Path> MergeHoles(const std::vector<ClipperLib::Path>& rings);
};
