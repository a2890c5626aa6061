/*
 * Builds the quads for a sprite or a plain coloured box and reports when they hide what lies
 * behind. PopulateMesh picks the path: bordered slices and fills go to their own helpers, and the
 * rest becomes one quad, optionally fitted to the sprite's aspect. Positions and texture
 * coordinates are cut together, so a partial quad shows part of the sprite instead of squeezing
 * it.
 */
#include "platform/canvas/Image.h"

#include <algorithm>

#include "platform/canvas/RectTransform.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct ImageFields {
  static void Add(FieldBuilder<Image>& f) {
    f.Field("sprite", &Image::sprite_);
    f.Field("imageType", &Image::type_);
    f.Field("fillMethod", &Image::fillMethod_);
    f.Field("fillAmount", &Image::fillAmount_);
    f.Field("fillOrigin", &Image::fillOrigin_);
    f.Field("fillCenter", &Image::fillCenter_);
    f.Field("preserveAspect", &Image::preserveAspect_);
    f.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier_);
  }
};
RW_COMPONENT(Image, Graphic, f) { ImageFields::Add(f); }

// Clamping comes before the comparison, so asking for 1.5 when the amount is already 1 causes no
// rebuild.
void Image::SetFillAmount(float f) {
  f = std::clamp(f, 0.0f, 1.0f);
  if (f != fillAmount_) Touch();
  fillAmount_ = f;
}

std::shared_ptr<Texture2D> Image::mainTexture() const {
  return sprite_ && sprite_->texture ? sprite_->texture : Texture2D::White();
}

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!sprite_ || !rt) return;
  float k = 100.0f / sprite_->pixelsPerUnit;  // the canvas's reference pixels per unit is 100
  // With both anchors equal the parent adds nothing to the size, so the size delta below is the
  // whole size. A 200 pixel wide sprite at 50 pixels per unit gives k = 2 and a width of 400.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({sprite_->rect.width * k, sprite_->rect.height * k});
}

bool Image::PaintsOpaque() const {
  // A partial fill leaves part of the rectangle bare, and a bordered slice may skip its centre, so
  // neither counts. Preserved aspect is refused below because it can leave empty strips.
  const bool fills = type_ == ImageType::Simple || type_ == ImageType::Tiled ||
                     (type_ == ImageType::Filled && fillAmount_ >= 1) ||
                     (type_ == ImageType::Sliced && (!sprite_ || sprite_->border == Vector4{}));
  return fills && !preserveAspect_ && PlainOpaqueColour() && mainTexture()->opaque();
}

void Image::PopulateMesh(VertexHelper& vh, float) {
  auto* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Rect uv = sprite_ ? sprite_->uvRect() : Rect(0, 0, 1, 1);
  // Slices and fills return before the aspect step, so preserveAspect has no effect on them. A
  // slice without borders falls through to the single quad.
  if (type_ == ImageType::Sliced && sprite_ && sprite_->border != Vector4{}) return Sliced(vh, r, uv);
  if (type_ == ImageType::Filled) return Filled(vh, r, uv);
  if (preserveAspect_ && sprite_ && sprite_->rect.height > 0 && r.height > 0) {
    float aspect = sprite_->rect.width / sprite_->rect.height;
    // The spare space is split by the pivot. A 200x100 sprite in a 300x100 rectangle has aspect 2
    // against 3, so w = 200 and a pivot of 0.5 moves the quad 50 to the right.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r = {r.x + (r.width - w) * rt->pivot().x, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      r = {r.x, r.y + (r.height - h) * rt->pivot().y, r.width, h};
    }
  }
  vh.AddQuad(r, uv, color_);
}

void Image::Sliced(VertexHelper& vh, Rect r, Rect uv) {
  const Sprite& s = *sprite_;
  const float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
  // Borders in canvas units, shrunk together when the rectangle is smaller than both.
  float k = 100.0f / s.pixelsPerUnit / std::max(pixelsPerUnitMultiplier_, 1e-3f);
  float l = s.border.x * k, b = s.border.y * k, rr = s.border.z * k, t = s.border.w * k;
  // Two borders of 20 in a width of 30 are scaled by 30/40 to 15 each, so the columns never cross.
  // The height is handled separately.
  if (l + rr > r.width && l + rr > 0) {
    float f = r.width / (l + rr);
    l *= f;
    rr *= f;
  }
  if (b + t > r.height && b + t > 0) {
    float f = r.height / (b + t);
    b *= f;
    t *= f;
  }
  const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
  // Texture cuts use the unscaled border in pixels over the full texture size: 16 pixels of 256 is
  // 0.0625. A shrunk corner therefore still shows the whole border art.
  const float us[4] = {uv.xMin(), uv.xMin() + s.border.x / tw, uv.xMax() - s.border.z / tw, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + s.border.y / th, uv.yMax() - s.border.w / th, uv.yMax()};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter_) continue;
      // Cells without area are dropped, such as the column of a side whose border is zero.
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      vh.AddQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                 Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), color_);
    }
}

void Image::Filled(VertexHelper& vh, Rect r, Rect uv) {
  // Clamped again because the field is also registered for serialization, which does not go
  // through SetFillAmount.
  const float f = std::clamp(fillAmount_, 0.0f, 1.0f);
  if (f <= 0) return;
  if (fillMethod_ == FillMethod::Horizontal) {
    float w = r.width * f, uw = uv.width * f;
    // Any origin other than 1 counts as 0. At 0.25 from origin 1, a width of 200 keeps its last 50
    // and the last quarter of the texture coordinates.
    if (fillOrigin_ == 1) {
      r = {r.xMax() - w, r.y, w, r.height};
      uv = {uv.xMax() - uw, uv.y, uw, uv.height};
    } else {
      r.width = w;
      uv.width = uw;
    }
  } else {
    float h = r.height * f, uh = uv.height * f;
    if (fillOrigin_ == 1) {
      r = {r.x, r.yMax() - h, r.width, h};
      uv = {uv.x, uv.yMax() - uh, uv.width, uh};
    } else {
      r.height = h;
      uv.height = uh;
    }
  }
  vh.AddQuad(r, uv, color_);
}

}  // namespace rw
