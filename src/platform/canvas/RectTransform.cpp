/*
 * Computes rectangles from anchors, pivot and size, and keeps the anchored position in step with
 * the Transform in both directions. Sizes and anchor points are worked out anew through the chain
 * of parent rectangles on each call. ApplyLayout writes the result to the Transform and remembers
 * it in lastWritten_; AdoptTransformMove later takes any difference from that as an outside move.
 * Such a move has to be adopted before anchoredPosition_ is read or overwritten.
 */
#include "platform/canvas/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct RectTransformFields {
  static void Add(FieldBuilder<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin_);
    f.Field("anchorMax", &RectTransform::anchorMax_);
    f.Field("pivot", &RectTransform::pivot_);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    f.Field("sizeDelta", &RectTransform::sizeDelta_);
  }
};
RW_COMPONENT(RectTransform, Component, f) { RectTransformFields::Add(f); }

RectTransform* RectTransform::Of(const GameObject* go) {
  // The kind flag is what makes the static_cast valid. A component waiting for destruction is
  // passed over, so a replacement can be found.
  for (const auto& c : go->components())
    if (c->Is(kRectTransform) && !c->destroyPending()) return static_cast<RectTransform*>(c.get());
  return nullptr;
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? Of(p->gameObject()) : nullptr;
}

// Stretched anchors add their share of the parent: anchors 0 to 1 in a width of 400 with a size
// delta of -20 give 380, and a pivot of 0.5 puts x at -190. Without a parent rectangle the size
// delta is the size.
Rect RectTransform::rect() const {
  Vector2 span{0, 0};
  if (RectTransform* p = parentRect()) {
    Rect pr = p->rect();
    span = {(anchorMax_.x - anchorMin_.x) * pr.width, (anchorMax_.y - anchorMin_.y) * pr.height};
  }
  Vector2 size = span + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The result is relative to the parent's pivot. For a parent from -200 to 200, anchors 0.25 and
// 0.75 lie at -100 and 100, and a pivot of 0.5 picks 0.
Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {0, 0};
  Rect pr = p->rect();
  Vector2 aMin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
  Vector2 aMax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
  return {aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
}

// If 50 was written and a tween has since set 60, the anchored position grows by 10. Until a
// layout has been written there is nothing to compare with. The fields are mutable so that const
// getters can adopt too.
void RectTransform::AdoptTransformMove() const {
  if (!written_) return;
  Vector3 lp = transform()->localPosition();
  if (lp.x != lastWritten_.x || lp.y != lastWritten_.y) {
    anchoredPosition_ += Vector2{lp.x, lp.y} - lastWritten_;
    lastWritten_ = {lp.x, lp.y};
  }
}

Vector2 RectTransform::anchoredPosition() const {
  if (!drivenByCanvas_ && !parentRect()) {
    Vector3 lp = transform()->localPosition();
    return {lp.x, lp.y};
  }
  AdoptTransformMove();
  return anchoredPosition_;
}

void RectTransform::DriveAsScreenRoot(Vector2 size) {
  // Compared before the fields are overwritten, so driving it again with the same size does not
  // move the stamp on.
  if (!drivenByCanvas_ || size != sizeDelta_) changeStamp_ = NextChangeStamp();
  drivenByCanvas_ = true;
  // Forgets the last written position, so that a later layout does not mistake the canvas's
  // placement for an outside move.
  written_ = false;
  anchorMin_ = anchorMax_ = {0, 0};
  pivot_ = {0.5f, 0.5f};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = size;
}

void RectTransform::ApplyLayout() {
  if (drivenByCanvas_) return;
  if (!parentRect()) {
    // A root is placed by its Transform; its anchored position follows, and is kept
    // when it is put under a parent rectangle.
    Vector3 lp = transform()->localPosition();
    anchoredPosition_ = {lp.x, lp.y};
    written_ = false;
    return;
  }
  AdoptTransformMove();
  Vector2 p = AnchorReference() + anchoredPosition_;
  Vector3 lp = transform()->localPosition();
  // A Transform already in place is left alone, and z is carried over because the layout owns only
  // x and y.
  if (!written_ || lp.x != p.x || lp.y != p.y) transform()->SetLocalPosition({p.x, p.y, lp.z});
  lastWritten_ = p;
  written_ = true;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (!drivenByCanvas_ && !parentRect()) {
    Vector3 lp = transform()->localPosition();
    // For a root the Transform must move first, since ApplyLayout copies the anchored position
    // back from it.
    transform()->SetLocalPosition({v.x, v.y, lp.z});
  }
  // Settles any pending outside move now; otherwise ApplyLayout would adopt it afterwards and add
  // it to v.
  AdoptTransformMove();
  anchoredPosition_ = v;
  ApplyLayout();
}

// Changing anchors, pivot or size keeps the anchored position, as the usual engines do.
void RectTransform::SetAnchorMin(Vector2 v) {
  AdoptTransformMove();
  anchorMin_ = v;
  changeStamp_ = NextChangeStamp();
  ApplyLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  AdoptTransformMove();
  anchorMax_ = v;
  changeStamp_ = NextChangeStamp();
  ApplyLayout();
}
void RectTransform::SetPivot(Vector2 v) {
  AdoptTransformMove();
  pivot_ = v;
  changeStamp_ = NextChangeStamp();
  ApplyLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  AdoptTransformMove();
  sizeDelta_ = v;
  changeStamp_ = NextChangeStamp();
  ApplyLayout();
}

// With position 10, size delta 100 and pivot 0.5, the lower edge is at -40 and the upper one, from
// offsetMax, at 60.
Vector2 RectTransform::offsetMin() const {
  Vector2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  Vector2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower left while the upper right stays put. Under a parent rectangle, going from -40
// to -20 in that example gives d = 20, size delta 80 and position 20, so the upper edge remains at
// 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta_ = sizeDelta_ - d;
  changeStamp_ = NextChangeStamp();
  anchoredPosition_ = anchoredPosition() + Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
  ApplyLayout();
}

// The mirror case: growth by d shifts the position by d times the pivot, which holds the lower
// left still.
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta_ = sizeDelta_ + d;
  changeStamp_ = NextChangeStamp();
  anchoredPosition_ = anchoredPosition() + Vector2{d.x * pivot_.x, d.y * pivot_.y};
  ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vector2 span{0, 0};
  if (RectTransform* p = parentRect()) {
    Rect pr = p->rect();
    span = {(anchorMax_.x - anchorMin_.x) * pr.width, (anchorMax_.y - anchorMin_.y) * pr.height};
  }
  Vector2 sd = sizeDelta_;
  // The span from the anchors is taken off first: a size of 300 over a span of 200 stores 100. Any
  // axis other than 0 is treated as y.
  if (axis == 0) sd.x = size - span.x;
  else sd.y = size - span.y;
  SetSizeDelta(sd);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  // The rectangle is measured from the pivot, which is the Transform's origin, so its corners can
  // be transformed without an offset.
  Rect r = rect();
  const Transform* t = transform();
  corners[0] = t->TransformPoint({r.xMin(), r.yMin(), 0});
  corners[1] = t->TransformPoint({r.xMin(), r.yMax(), 0});
  corners[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
  corners[3] = t->TransformPoint({r.xMax(), r.yMin(), 0});
}

}  // namespace rw
