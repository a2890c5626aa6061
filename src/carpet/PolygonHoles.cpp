/*
 * Turns Clipper rings into outlines without separate holes: rings of positive area become outers,
 * and each ring of negative area is assigned to the smallest outer around it, then spliced in
 * along a bridge. outers, outerAreas and holesOf share one index per outer ring. Ownership is
 * settled for every hole before the first splice, because splicing changes the outlines being
 * tested. The scratch vectors are shared between calls, so two calls must not overlap.
 */
#include "carpet/PolygonHoles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "carpet/PathStore.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;

namespace {

double Cross(const IntPoint& o, const IntPoint& a, const IntPoint& b) {
  return double(a.X - o.X) * double(b.Y - o.Y) - double(a.Y - o.Y) * double(b.X - o.X);
}

bool InTriangle(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& p) {
  double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  // Mixed signs put p outside. Zeros are ignored, so a point on an edge counts as inside,
  // whichever way the triangle winds.
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Index of the ring vertex that the hole's rightmost vertex `m` is joined to: the end of
// the nearest edge hit by a ray towards +x, or a vertex inside the triangle (m, hit, that
// end) closer in angle to the ray, so the bridge crosses no edge.
int BridgeVertex(const Path& ring, const IntPoint& m) {
  const int n = static_cast<int>(ring.size());
  double bestX = std::numeric_limits<double>::infinity();
  int p = -1;
  for (int i = 0; i < n; ++i) {
    const IntPoint& a = ring[i];
    const IntPoint& b = ring[(i + 1) % n];
    if (a.Y == b.Y || m.Y < std::min(a.Y, b.Y) || m.Y > std::max(a.Y, b.Y)) continue;
    // For m (0,0) and the edge (4,-2)-(6,2), x is 4 + 2 * 2 / 4 = 5, and the end with the larger
    // X, (6,2), becomes the candidate.
    double x = a.X + double(m.Y - a.Y) * double(b.X - a.X) / double(b.Y - a.Y);
    if (x < double(m.X) || x >= bestX) continue;
    bestX = x;
    if (a.Y == m.Y)
      p = i;
    else if (b.Y == m.Y)
      p = (i + 1) % n;
    else
      p = a.X > b.X ? i : (i + 1) % n;
  }
  if (p < 0) return -1;
  const IntPoint hit{static_cast<ClipperLib::cInt>(std::llround(bestX)), m.Y};
  const IntPoint& P = ring[p];
  double bestTan = std::numeric_limits<double>::infinity();
  int chosen = p;
  for (int i = 0; i < n; ++i) {
    const IntPoint& q = ring[i];
    // Earlier bridges leave repeated points in the ring, so copies of P are passed over.
    if (i == p || q.X < m.X || (q.X == P.X && q.Y == P.Y)) continue;
    if (!InTriangle(m, hit, P, q)) continue;
    double dx = double(q.X - m.X);
    if (dx <= 0) continue;
    double t = std::fabs(double(q.Y - m.Y)) / dx;
    if (t < bestTan || (t == bestTan && dx < double(ring[chosen].X - m.X))) {
      bestTan = t;
      chosen = i;
    }
  }
  return chosen;
}

// Scratch kept between merges, so a block rebuild allocates nothing once warm.
std::vector<double> outerAreas;
std::vector<std::vector<const Path*>> holesOf;
Path merged;

}  // namespace

void PolygonHoles::MergeHoles(const ClipperLib::Paths& rings, ClipperLib::Paths& outers, ClipperLib::Paths& spare) {
  PathStore::Truncate(outers, 0, spare);
  outerAreas.clear();
  size_t owners = 0;
  for (const Path& r : rings) {
    double a = ClipperLib::Area(r);
    if (a > 0) {
      PathStore::Add(outers, spare) = r;
      outerAreas.push_back(a);
      // Lists are cleared and kept for their capacity; those past owners may hold stale pointers
      // and are not read.
      if (owners == holesOf.size()) holesOf.emplace_back();
      holesOf[owners++].clear();
    }
  }
  for (const Path& h : rings) {
    if (!(ClipperLib::Area(h) < 0)) continue;
    // The smallest outer ring that holds a vertex of the hole strictly inside.
    int owner = -1;
    for (size_t o = 0; o < outers.size(); ++o) {
      bool inside = false;
      for (const IntPoint& p : h) {
        int r = ClipperLib::PointInPolygon(p, outers[o]);
        // A vertex on the boundary gives -1 and settles nothing, so the next one is tried.
        if (r == 0) break;
        if (r == 1) {
          inside = true;
          break;
        }
      }
      // When outers of area 100 and 30 both surround a hole, it belongs to the 30 one, an island
      // within the larger face.
      if (inside && (owner < 0 || outerAreas[o] < outerAreas[owner])) owner = static_cast<int>(o);
    }
    if (owner >= 0) holesOf[owner].push_back(&h);
  }

  for (size_t o = 0; o < outers.size(); ++o) {
    auto& holes = holesOf[o];
    auto maxX = [](const Path* h) {
      return std::max_element(h->begin(), h->end(), [](auto& a, auto& b) { return a.X < b.X; }) - h->begin();
    };
    // The rightmost hole goes first, so the ray of a later one can hit those already spliced into
    // the ring.
    std::sort(holes.begin(), holes.end(),
              [&](const Path* a, const Path* b) { return (*a)[maxX(a)].X > (*b)[maxX(b)].X; });
    Path& ring = outers[o];
    for (const Path* h : holes) {
      const size_t mi = static_cast<size_t>(maxX(h));
      const int pi = BridgeVertex(ring, (*h)[mi]);
      if (pi < 0) continue;
      merged.clear();
      // The bridge is walked out and back, which repeats the hole's first point and ring[pi]: a
      // ring of 4 and a hole of 4 give 10 points.
      merged.reserve(ring.size() + h->size() + 2);
      merged.insert(merged.end(), ring.begin(), ring.begin() + pi + 1);
      for (size_t k = 0; k <= h->size(); ++k) merged.push_back((*h)[(mi + k) % h->size()]);
      merged.push_back(ring[pi]);
      merged.insert(merged.end(), ring.begin() + pi + 1, ring.end());
      ring.swap(merged);
    }
  }
}
