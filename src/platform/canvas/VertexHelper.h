#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace rw {

struct UIVertex {
  Vector3 position;  // the graphic's local space
  Color color;
  Vector2 uv;
};

// A graphic's geometry as quads of four vertices: bottom left, top left, top right,
// bottom right.
class VertexHelper {
 public:
  std::vector<UIVertex> vertices;

  void Clear() { vertices.clear(); }
  int quadCount() const { return static_cast<int>(vertices.size() / 4); }
  void AddQuad(Rect pos, Rect uv, Color c) {
    vertices.push_back({{pos.xMin(), pos.yMin(), 0}, c, {uv.xMin(), uv.yMin()}});
    vertices.push_back({{pos.xMin(), pos.yMax(), 0}, c, {uv.xMin(), uv.yMax()}});
    vertices.push_back({{pos.xMax(), pos.yMax(), 0}, c, {uv.xMax(), uv.yMax()}});
    vertices.push_back({{pos.xMax(), pos.yMin(), 0}, c, {uv.xMax(), uv.yMin()}});
  }
};

}  // namespace rw
