#include "platform/canvas/Shadow.h"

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

void Shadow::AddCopy(const std::vector<UIVertex>& source, Vector2 offset, std::vector<UIVertex>& out) const {
  for (UIVertex v : source) {
    v.position.x += offset.x;
    v.position.y += offset.y;
    float a = v.color.a * effectColor_.a;
    v.color = effectColor_;
    v.color.a = a;
    out.push_back(v);
  }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  std::vector<UIVertex> out;
  AddCopy(vh.vertices, effectDistance_, out);
  out.insert(out.end(), vh.vertices.begin(), vh.vertices.end());
  vh.vertices = std::move(out);
}

void Outline::ModifyMesh(VertexHelper& vh) {
  std::vector<UIVertex> out;
  const Vector2 d = effectDistance_;
  for (Vector2 o : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
    AddCopy(vh.vertices, o, out);
  out.insert(out.end(), vh.vertices.begin(), vh.vertices.end());
  vh.vertices = std::move(out);
}

}  // namespace rw
