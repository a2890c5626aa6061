#pragma once
#include <memory>

#include "platform/canvas/Graphic.h"
#include "platform/math/Rect.h"

namespace rw {

// A whole texture (or the part uvRect names) stretched over the rectangle.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> t) {
    texture_ = std::move(t);
    Touch();
  }
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r) {
    uvRect_ = r;
    Touch();
  }
  /// Collapses the anchors to anchorMin and sizes to the texture's pixels (times uvRect);
  /// does nothing without a texture.
  void SetNativeSize();

  std::shared_ptr<Texture2D> mainTexture() const override;
  void PopulateMesh(VertexHelper& vh, float pixelsPerUnit) override;
  bool PaintsOpaque() const override;

 private:
  friend struct RawImageFields;
  std::shared_ptr<Texture2D> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace rw
