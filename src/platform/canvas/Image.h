#pragma once
#include <memory>

#include "platform/canvas/Graphic.h"
#include "platform/render/Sprite.h"

namespace rw {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical };

// A sprite in a rectangle: stretched (Simple), nine-sliced by the sprite's borders
// (Sliced), or cut to `fillAmount` from its origin (Filled; origin 0 is left or bottom,
// 1 right or top). Tiled draws as Simple. Without a sprite it is a plain coloured box.
class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) {
    sprite_ = std::move(s);
    Touch();
  }
  ImageType type() const { return type_; }
  void SetType(ImageType t) {
    type_ = t;
    Touch();
  }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    Touch();
  }
  float fillAmount() const { return fillAmount_; }
  /// Clamped to [0, 1].
  void SetFillAmount(float f);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) {
    fillOrigin_ = o;
    Touch();
  }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool v) {
    fillCenter_ = v;
    Touch();
  }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) {
    preserveAspect_ = v;
    Touch();
  }
  float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  void SetPixelsPerUnitMultiplier(float v) {
    pixelsPerUnitMultiplier_ = v;
    Touch();
  }

  // Sizes the rectangle to the sprite's pixels.
  /// Collapses the anchors to anchorMin and sizes to the sprite's pixels at 100 pixels
  /// per canvas unit; does nothing without a sprite.
  void SetNativeSize();

  std::shared_ptr<Texture2D> mainTexture() const override;
  void PopulateMesh(VertexHelper& vh, float pixelsPerUnit) override;
  // A sprite is judged by its whole texture: one transparent corner of an atlas keeps
  // every sprite on it from counting as opaque.
  bool PaintsOpaque() const override;

 private:
  friend struct ImageFields;
  void Sliced(VertexHelper& vh, Rect r, Rect uv);
  void Filled(VertexHelper& vh, Rect r, Rect uv);

  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
  float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace rw
