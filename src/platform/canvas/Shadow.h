#pragma once
#include <initializer_list>

#include "platform/canvas/MeshEffect.h"
#include "platform/math/Color.h"

namespace rw {

// A copy of the graphic drawn underneath, offset and tinted, for text that must read
// on busy backgrounds.
class Shadow : public MeshEffect {
 public:
  Color effectColor() const { return effectColor_; }
  void SetEffectColor(Color c) {
    effectColor_ = c;
    Touch();
  }
  Vector2 effectDistance() const { return effectDistance_; }
  void SetEffectDistance(Vector2 d) {
    effectDistance_ = d;
    Touch();
  }
  void ModifyMesh(VertexHelper& vh) override;

 protected:
  friend struct ShadowFields;
  // Puts a tinted copy of the vertices per offset before them (so the copies draw
  // beneath), in place: a helper reused every frame keeps its storage.
  void PrependCopies(VertexHelper& vh, std::initializer_list<Vector2> offsets) const;
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
};

}  // namespace rw
