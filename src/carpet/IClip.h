#pragma once
#include <cstdint>

#include <polyclipping/clipper.hpp>

#include "carpet/ClipBounds.h"

// A shape the destructible terrain can cut out of its blocks.
class IClip {
 public:
  // World units to integer polygon units.
  static constexpr int64_t float2int64 = 100000;

  virtual ~IClip() = default;
  virtual ClipBounds GetBounds() = 0;
  virtual ClipperLib::Path GetVertices() = 0;
  // Whether the block of side `size` centred at `p` may touch the shape.
  virtual bool CheckBlockOverlapping(rw::Vector2 p, float size) = 0;
};
