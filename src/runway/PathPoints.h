#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"

using PathList = std::shared_ptr<std::vector<rw::Vector3>>;

// The runway's authored corner points; builds the walked polyline with rounded
// right-angle corners.
class PathPoints : public rw::Behaviour {
 public:
  std::vector<rw::Vector3> points;
  float radius = 2.5f;
  int step = 10;

  // A new list on every call; null when fewer than two points are authored.
  PathList GetPath() const;
  rw::Vector3 GetEndPos() const;
  rw::Vector3 GetLastSegmentNormal() const;
};
