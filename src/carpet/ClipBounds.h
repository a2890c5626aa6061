#pragma once
#include "platform/math/Vector.h"

// The box a cut covers in the slab's plane, in world units.
struct ClipBounds {
  rw::Vector2 lowerPoint;
  rw::Vector2 upperPoint;
};
