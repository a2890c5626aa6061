#pragma once
#include <algorithm>
#include <cstdint>

#include <polyclipping/clipper.hpp>

#include "carpet/ClipBounds.h"

// A shape the destructible terrain can cut out of its blocks.
class IClip {
 public:
  // World units to integer polygon units.
  static constexpr int64_t float2int64 = 100000;
  // The farthest coordinate (world units) a clip outline or a slab reaches. Far beyond
  // any level and, in integer units, well inside what Clipper's exact arithmetic takes.
  static constexpr double kMaxCoordinate = 1e9;

  // A point in integer units, held to ±kMaxCoordinate in floating point first, so the
  // conversion never overflows. The point must be finite.
  static ClipperLib::IntPoint ToIntPoint(double x, double y) {
    auto scaled = [](double v) {
      return static_cast<ClipperLib::cInt>(std::clamp(v, -kMaxCoordinate, kMaxCoordinate) * float2int64);
    };
    return {scaled(x), scaled(y)};
  }

  virtual ~IClip() = default;
  virtual ClipBounds GetBounds() = 0;
  // The outline, valid until the shape is rebuilt.
  virtual const ClipperLib::Path& GetVertices() = 0;
  // Whether the block of side `size` centred at `p` may touch the shape.
  virtual bool CheckBlockOverlapping(rw::Vector2 p, float size) = 0;
};
