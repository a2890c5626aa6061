#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"

namespace rw {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Picks the canvas scale factor: constant, or from the screen against a portrait
// reference resolution, blending width (0) and height (1) matching in log space, or, with
// fitReference, matching whichever side keeps the whole reference on screen (the width
// of a portrait phone, the height of a landscape window), so a layout made for the
// reference is never clipped, only given more room on one side.
class CanvasScaler : public Behaviour {
 public:
  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode m) { uiScaleMode_ = m; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
  bool fitReference() const { return fitReference_; }
  void SetFitReference(bool on) { fitReference_ = on; }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }

  // The factor for a screen of this many pixels.
  float ScaleFor(Vector2 screen) const;

 private:
  friend struct CanvasScalerFields;
  ScaleMode uiScaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution_{750, 1334};
  float matchWidthOrHeight_ = 0;
  bool fitReference_ = false;
  float scaleFactor_ = 1;
};

}  // namespace rw
