/*
 * Draws a texture, or white when there is none, as a single quad over the object's rectangle, with
 * uvRect passed on unchanged as its texture coordinates.
 */
#include "platform/canvas/RawImage.h"

#include "platform/canvas/RectTransform.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct RawImageFields {
  static void Add(FieldBuilder<RawImage>& f) {
    f.Field("texture", &RawImage::texture_);
    f.Field("uvRect", &RawImage::uvRect_);
  }
};
RW_COMPONENT(RawImage, Graphic, f) { RawImageFields::Add(f); }

std::shared_ptr<Texture2D> RawImage::mainTexture() const { return texture_ ? texture_ : Texture2D::White(); }

void RawImage::SetNativeSize() {
  auto* rt = rectTransform();
  if (!texture_ || !rt) return;
  rt->SetAnchorMax(rt->anchorMin());
  // The collapsed anchors make the size delta the full size: a 256 pixel wide texture with a
  // uvRect width of 0.5 gives 128.
  rt->SetSizeDelta({texture_->width() * uvRect_.width, texture_->height() * uvRect_.height});
}

bool RawImage::PaintsOpaque() const { return PlainOpaqueColour() && mainTexture()->opaque(); }

void RawImage::PopulateMesh(VertexHelper& vh, float) {
  if (auto* rt = rectTransform()) vh.AddQuad(rt->rect(), uvRect_, color_);
}

}  // namespace rw
