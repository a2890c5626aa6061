/*
 * Turns a screen size in pixels into one canvas scale factor: a constant, a fit of the whole
 * reference, or a blend of the two axis ratios.
 */
#include "platform/canvas/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct CanvasScalerFields {
  static void Add(FieldBuilder<CanvasScaler>& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode_);
    f.Field("referenceResolution", &CanvasScaler::referenceResolution_);
    f.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_);
    f.Field("fitReference", &CanvasScaler::fitReference_);
    f.Field("scaleFactor", &CanvasScaler::scaleFactor_);
  }
};
RW_COMPONENT(CanvasScaler, Behaviour, f) { CanvasScalerFields::Add(f); }

float CanvasScaler::ScaleFor(Vector2 screen) const {
  // Sizes of zero or less take the constant path too, which keeps the divisions and logarithms
  // below finite.
  if (uiScaleMode_ == ScaleMode::ConstantPixelSize || referenceResolution_.x <= 0 || referenceResolution_.y <= 0 ||
      screen.x <= 0 || screen.y <= 0)
    return scaleFactor_ > 0 ? scaleFactor_ : 1;
  if (fitReference_) return std::min(screen.x / referenceResolution_.x, screen.y / referenceResolution_.y);
  float w = std::log2(screen.x / referenceResolution_.x);
  float h = std::log2(screen.y / referenceResolution_.y);
  float m = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
  // For a 1500x1334 screen against 750x1334, w is 1 and h is 0, so m = 0.5 gives 2^0.5, about
  // 1.41.
  return std::pow(2.0f, w + (h - w) * m);
}

}  // namespace rw
