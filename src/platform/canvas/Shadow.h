#pragma once
#include "platform/canvas/MeshEffect.h"
#include "platform/math/Color.h"

namespace rw {

// A copy of the graphic drawn underneath, offset and tinted, for text that must read
// on busy backgrounds.
class Shadow : public MeshEffect {
 public:
  Color effectColor() const { return effectColor_; }
  void SetEffectColor(Color c) { effectColor_ = c; }
  Vector2 effectDistance() const { return effectDistance_; }
  void SetEffectDistance(Vector2 d) { effectDistance_ = d; }
  void ModifyMesh(VertexHelper& vh) override;

 protected:
  friend struct ShadowFields;
  // Prepends a tinted copy of `source` moved by the offset.
  void AddCopy(const std::vector<UIVertex>& source, Vector2 offset, std::vector<UIVertex>& out) const;
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
};

}  // namespace rw
