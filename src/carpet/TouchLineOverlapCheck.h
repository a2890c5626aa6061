#pragma once
#include "platform/math/Vector.h"

// The centre line of a capsule cut: a·x + b·y + c = 0 with (a, b) the unit normal.
struct TouchLineOverlapCheck {
  float a = 0;
  float b = 0;
  float c = 0;
  float angle = 0;
  float dividend = 0;

  TouchLineOverlapCheck() = default;
  // Two equal points give a line through nothing: every distance is 0.
  TouchLineOverlapCheck(rw::Vector2 p1, rw::Vector2 p2);
  // Distance from p to the infinite line through p1 and p2.
  float GetDistance(rw::Vector2 p) const;
};
