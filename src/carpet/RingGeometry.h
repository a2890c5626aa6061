// RingGeometry: exact tests and ear clipping on integer rings (the blocks' outlines).
// Orientation is decided in 128-bit integer arithmetic, so thin slivers and nearly
// straight corners, which single-precision tests get wrong, are handled like any other.
// Depends on: Clipper's point types. Does not: join holes to rings (PolygonHoles does).
#pragma once
#include <vector>

#include <polyclipping/clipper.hpp>

// Exact tests and ear clipping on integer rings (the blocks' outlines). Orientation is
// decided in 128-bit integer arithmetic, so thin slivers and nearly straight corners,
// which single-precision tests get wrong, are handled the same as any other.
class RingGeometry {
 public:
  // Whether two edges of the ring that are not neighbours cross, overlap or touch in
  // the middle of one of them. Corners that meet at a vertex are allowed: Clipper's
  // outlines may touch themselves there.
  static bool CrossesItself(const ClipperLib::Path& ring);
  // The same test between the edges of two rings.
  static bool Cross(const ClipperLib::Path& a, const ClipperLib::Path& b);
  // Triangle index triples covering a clockwise (x-y) ring, each triangle clockwise.
  // Corners of no area are dropped. False when no ear is left (the ring is not simple);
  // the triangles found so far are kept.
  static bool Triangulate(const ClipperLib::Path& ring, std::vector<int>& triangles);
};
