/*
 * Draws tinted, shifted copies of a graphic by rewriting its vertex list in place. Shadow asks for
 * one copy and Outline for four, one per diagonal, both through the same helper.
 */
#include "platform/canvas/Shadow.h"

#include <algorithm>

#include "platform/canvas/Outline.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct ShadowFields {
  static void Add(FieldBuilder<Shadow>& f) {
    f.Field("effectColor", &Shadow::effectColor_);
    f.Field("effectDistance", &Shadow::effectDistance_);
  }
};
RW_COMPONENT(Shadow, MeshEffect, f) { ShadowFields::Add(f); }
RW_COMPONENT(Outline, Shadow, f) {}

void Shadow::PrependCopies(VertexHelper& vh, std::initializer_list<Vector2> offsets) const {
  std::vector<UIVertex>& v = vh.vertices;
  const size_t n = v.size(), k = offsets.size();
  v.resize(n * (k + 1));
  // The originals move to the tail, so they draw last. With 4 vertices and one offset they go from
  // 0-3 to 4-7, and the loop fills 0-3 from them.
  std::copy_backward(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), v.end());
  size_t at = 0;
  for (Vector2 o : offsets)
    for (size_t i = 0; i < n; ++i) {
      UIVertex c = v[k * n + i];
      c.position.x += o.x;
      c.position.y += o.y;
      // Multiplying alphas fades the copies with the graphic: 0.5 on a 0.5 effect gives 0.25.
      const float a = c.color.a * effectColor_.a;
      c.color = effectColor_;
      c.color.a = a;
      v[at++] = c;
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) { PrependCopies(vh, {effectDistance_}); }

void Outline::ModifyMesh(VertexHelper& vh) {
  const Vector2 d = effectDistance_;
  PrependCopies(vh, {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}});
}

}  // namespace rw
