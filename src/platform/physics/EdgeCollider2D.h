#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"

namespace rw {

// A 2D chain of edges, kept as data (the destructible terrain's exposed outline); it
// takes no part in trigger detection or ray casts.
class EdgeCollider2D : public Behaviour {
 public:
  std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};
  Vector2 offset;
  float edgeRadius = 0;
  bool isTrigger = false;

  int pointCount() const { return static_cast<int>(points.size()); }
  int edgeCount() const { return points.size() < 2 ? 0 : static_cast<int>(points.size()) - 1; }
};

}  // namespace rw
