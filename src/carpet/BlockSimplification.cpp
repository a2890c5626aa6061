#include "carpet/BlockSimplification.h"

#include <cmath>

#include "carpet/PathStore.h"
#include "carpet/RingGeometry.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;

int64_t BlockSimplification::epsilon = 0;
IntPoint BlockSimplification::lower;
IntPoint BlockSimplification::upper;

namespace {

double DistanceToSegment(const IntPoint& p, const IntPoint& a, const IntPoint& b) {
  double dx = double(b.X - a.X), dy = double(b.Y - a.Y);
  double px = double(p.X - a.X), py = double(p.Y - a.Y);
  double len2 = dx * dx + dy * dy;
  if (len2 == 0) return std::sqrt(px * px + py * py);
  return std::fabs(px * dy - py * dx) / std::sqrt(len2);
}

void Rdp(const Path& pts, size_t first, size_t last, std::vector<char>& keep) {
  if (last <= first + 1) return;
  double best = -1;
  size_t at = first;
  for (size_t i = first + 1; i < last; ++i) {
    double d = DistanceToSegment(pts[i], pts[first], pts[last]);
    if (d > best) {
      best = d;
      at = i;
    }
  }
  if (best > double(BlockSimplification::epsilon)) {
    keep[at] = 1;
    Rdp(pts, first, at, keep);
    Rdp(pts, at, last, keep);
  }
}

// Scratch of the one rebuild running at a time (the settings above are shared the same way).
std::vector<char> keepScratch;
std::vector<int> maskScratch;

bool NearBounds(const IntPoint& p) {
  const int64_t e = BlockSimplification::epsilon;
  const IntPoint& lo = BlockSimplification::lower;
  const IntPoint& up = BlockSimplification::upper;
  return !(p.X > lo.X + e && p.X < up.X - e && p.Y > lo.Y + e && p.Y < up.Y - e);
}

}  // namespace

int BlockSimplification::SideMask(const IntPoint& p) {
  return (p.X == lower.X ? 1 : 0) | (p.X == upper.X ? 2 : 0) | (p.Y == lower.Y ? 4 : 0) |
         (p.Y == upper.Y ? 8 : 0);
}

Path BlockSimplification::Simplify(const Path& polygon, std::vector<Path>& edges) {
  Path out;
  SimplifyRing(polygon, out);
  ClipperLib::Paths spare;
  AppendExposedChains(out, edges, spare);
  return out;
}

void BlockSimplification::SimplifyRing(const Path& polygon, Path& out) {
  const size_t n = polygon.size();
  out.clear();
  if (epsilon > 0 && n > 2) {
    // Points near the bounds are fixed; each run between fixed points is simplified alone.
    std::vector<char>& keep = keepScratch;
    keep.assign(n, 0);
    keep[0] = keep[n - 1] = 1;
    for (size_t i = 0; i < n; ++i)
      if (NearBounds(polygon[i])) keep[i] = 1;
    size_t from = 0;
    for (size_t i = 1; i < n; ++i)
      if (keep[i]) {
        Rdp(polygon, from, i, keep);
        from = i;
      }
    for (size_t i = 0; i < n; ++i)
      if (keep[i]) out.push_back(polygon[i]);
    if (out.size() < n && RingGeometry::CrossesItself(out)) out = polygon;
  } else {
    out = polygon;
  }
}

void BlockSimplification::AppendExposedChains(const Path& out, ClipperLib::Paths& edges, ClipperLib::Paths& spare) {
  const size_t m = out.size();
  if (m < 2) return;
  std::vector<int>& masks = maskScratch;
  masks.resize(m);
  for (size_t i = 0; i < m; ++i) masks[i] = SideMask(out[i]);
  auto onBorder = [&](size_t i) { return (masks[i] & masks[(i + 1) % m]) != 0; };
  size_t start = m;
  for (size_t i = 0; i < m; ++i)
    if (onBorder(i)) {
      start = i;
      break;
    }
  if (start == m) {
    // Nothing lies along the bounds: the whole ring is exposed.
    Path& ring = PathStore::Add(edges, spare);
    ring.assign(out.begin(), out.end());
    ring.push_back(out[0]);
    return;
  }
  // Walk the ring from the end of a border segment until it comes back to it, building
  // each chain in place and dropping it again when it is a single point.
  Path* chain = &PathStore::Add(edges, spare);
  for (size_t step = 1; step <= m; ++step) {
    size_t i = (start + step) % m;
    chain->push_back(out[i]);
    if (!onBorder(i)) continue;
    if (chain->size() < 2)
      chain->clear();
    else if (step < m)
      chain = &PathStore::Add(edges, spare);
  }
  // The walk ends on the border segment it started from, so the last chain is either
  // finished or empty.
  if (chain->empty()) PathStore::Truncate(edges, edges.size() - 1, spare);
}
