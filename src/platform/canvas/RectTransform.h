#pragma once
#include "platform/canvas/ChangeStamp.h"
#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace rw {

// A rectangle laid out in its parent's rectangle by anchors, pivot, anchored position
// and size delta. It is a component beside the object's Transform and drives that
// Transform's local x and y: the pivot sits at the anchor reference point plus the
// anchored position. Moving the Transform directly (a tween of localPosition) moves the
// anchored position with it, so both views stay in step. A rectangle without a parent
// rectangle (a world-space canvas) is placed by its Transform alone.
class RectTransform : public Component {
 public:
  RectTransform() { AddKind(kRectTransform); }
  /// Anchors and pivot are normalised in the parent's rectangle (0,0 bottom left); the
  /// setters lay the rectangle out again at once.
  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // Edges relative to the anchors: offsetMin = lower left, offsetMax = upper right.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Sets the size along one axis (0 = x, 1 = y) keeping anchors and pivot.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  // Corners in world space: bottom left, top left, top right, bottom right.
  void GetWorldCorners(Vector3 corners[4]) const;
  RectTransform* parentRect() const;
  // The object's rectangle, found without a cast; null when it has none.
  static RectTransform* Of(const GameObject* go);

  // Writes the layout into the Transform (the canvas does it every frame, top down).
  void ApplyLayout();
  // A screen-space canvas's own rectangle: the screen's size, placed by the canvas.
  void DriveAsScreenRoot(Vector2 size);
  void ReleaseScreenRoot() { drivenByCanvas_ = false; }
  // Moves on when anchors, pivot or size change (what the rectangles below are cut from).
  uint64_t changeStamp() const { return changeStamp_; }

 private:
  friend struct RectTransformFields;
  Vector2 AnchorReference() const;
  void AdoptTransformMove() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  bool drivenByCanvas_ = false;
  mutable bool written_ = false;
  mutable Vector2 lastWritten_;
  uint64_t changeStamp_ = NextChangeStamp();
};

}  // namespace rw
