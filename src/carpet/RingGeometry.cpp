#include "carpet/RingGeometry.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;

namespace {

__extension__ typedef __int128 Wide;

// Sign of the cross product (b - a) x (c - a): 1 left turn, -1 right turn, 0 in line.
int Orient(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
  const Wide v = Wide(b.X - a.X) * Wide(c.Y - a.Y) - Wide(b.Y - a.Y) * Wide(c.X - a.X);
  return (v > 0) - (v < 0);
}

bool Same(const IntPoint& a, const IntPoint& b) { return a.X == b.X && a.Y == b.Y; }

// p lies on the segment a-b, not at either end.
bool InsideSegment(const IntPoint& p, const IntPoint& a, const IntPoint& b) {
  if (Same(p, a) || Same(p, b) || Orient(a, b, p) != 0) return false;
  const Wide dot = Wide(p.X - a.X) * Wide(b.X - a.X) + Wide(p.Y - a.Y) * Wide(b.Y - a.Y);
  const Wide len = Wide(b.X - a.X) * Wide(b.X - a.X) + Wide(b.Y - a.Y) * Wide(b.Y - a.Y);
  return dot > 0 && dot < len;
}

bool EdgesClash(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d) {
  if (Same(a, b) || Same(c, d)) return false;
  if ((Same(a, c) && Same(b, d)) || (Same(a, d) && Same(b, c))) return true;  // the same edge twice
  const int o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return InsideSegment(c, a, b) || InsideSegment(d, a, b) || InsideSegment(a, c, d) || InsideSegment(b, c, d);
}

// P inside or on the triangle a, b, c (either orientation).
bool InTriangle(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& p) {
  const int d1 = Orient(a, b, p), d2 = Orient(b, c, p), d3 = Orient(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// The ear clipper's vertex links, kept between calls so a rebuild allocates nothing.
std::vector<int> prevScratch, nextScratch;

}  // namespace

bool RingGeometry::CrossesItself(const Path& ring) {
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours across the ring's start
      if (EdgesClash(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return true;
    }
  return false;
}

bool RingGeometry::Cross(const Path& a, const Path& b) {
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j)
      if (EdgesClash(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
  return false;
}

bool RingGeometry::Triangulate(const Path& ring, std::vector<int>& triangles) {
  const int n = static_cast<int>(ring.size());
  std::vector<int>& prev = prevScratch;
  std::vector<int>& next = nextScratch;
  prev.resize(n);
  next.resize(n);
  for (int i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  auto unlink = [&](int v) {
    next[prev[v]] = next[v];
    prev[next[v]] = prev[v];
  };
  auto isEar = [&](int v) {
    const IntPoint &a = ring[prev[v]], &b = ring[v], &c = ring[next[v]];
    if (Orient(a, b, c) >= 0) return false;  // not a clockwise corner
    for (int p = next[next[v]]; p != prev[v]; p = next[p]) {
      const IntPoint& q = ring[p];
      // Vertices that repeat a corner (the two ends of a hole's bridge) do not block it.
      if (Same(q, a) || Same(q, b) || Same(q, c)) continue;
      if (InTriangle(a, b, c, q)) return false;
    }
    return true;
  };
  int left = n, v = 0, tried = 0;
  while (left > 2) {
    const IntPoint &a = ring[prev[v]], &b = ring[v], &c = ring[next[v]];
    if (Orient(a, b, c) == 0) {
      // A corner of no area (a straight run, a spike, a repeated point) adds nothing.
      unlink(v);
      --left;
      v = next[v];
      tried = 0;
    } else if (isEar(v)) {
      triangles.insert(triangles.end(), {prev[v], v, next[v]});
      unlink(v);
      --left;
      v = next[v];
      tried = 0;
    } else if (++tried > left) {
      return false;
    } else {
      v = next[v];
    }
  }
  return true;
}
