/*
 * Draws a string as one textured quad in the object's space. Collect works in two stages, each
 * skipped when its inputs match those of the last build: it fetches an image from TextCache, then
 * shapes and colours the quad to fit. A new image forces the second stage, because the quad's size
 * and the material's texture come from it.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>

#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct TextMeshFields {
  // Covers the settings only; the image and quad are derived from them in Collect.
  static void Add(FieldBuilder<TextMesh>& f) {
    f.Field("text", &TextMesh::text_);
    f.Field("font", &TextMesh::font_);
    f.Field("fontSize", &TextMesh::fontSize_);
    f.Field("fontStyle", &TextMesh::fontStyle_);
    f.Field("characterSize", &TextMesh::characterSize_);
    f.Field("lineSpacing", &TextMesh::lineSpacing_);
    f.Field("anchor", &TextMesh::anchor_);
    f.Field("alignment", &TextMesh::alignment_);
    f.Field("color", &TextMesh::color_);
  }
};
RW_COMPONENT(TextMesh, Renderer, f) { TextMeshFields::Add(f); }

TextMesh::TextMesh() : textMaterial_(Shader::Find("Text")) { quad_.name = "text quad"; }

void TextMesh::Collect(const RenderView& view, std::vector<RenderItem>& out) {
  if (text_.empty()) return;
  const int size = fontSize_ > 0 ? fontSize_ : 13;
  // Rasterise at a few pixels per world unit more than a near view needs, for sharp edges.
  const int rasterPx = std::clamp(size * 4, 24, 160);
  TextSettings s;
  s.font = font_;
  s.pixelSize = rasterPx;
  s.style = fontStyle_;
  s.lineSpacing = lineSpacing_;
  s.alignment = alignment_;
  // An unchanged text keeps its image without the cache lookup and its key.
  if (!image_ || text_ != imageText_ || !(s == imageSettings_)) {
    imageText_ = text_;
    imageSettings_ = s;
    image_ = TextCache::Get(text_, s);
    quadStale_ = true;
  }
  const TextImage* img = image_.get();
  // Text of line breaks alone has no texture. quadStale_ stays set, so the quad is built once
  // there is one.
  if (!img->texture) return;
  // Dividing by rasterPx cancels the raster size, so its clamp changes sharpness and not world
  // size: size 13 rasterises at 52 and gives 0.025 units a pixel.
  const float unitsPerPx = characterSize_ * size * 0.1f / rasterPx;
  if (quadStale_ || color_ != builtColor_ || anchor_ != builtAnchor_ || unitsPerPx != builtScale_) {
    quadStale_ = false;
    builtColor_ = color_;
    builtAnchor_ = anchor_;
    builtScale_ = unitsPerPx;
    float w = img->width * unitsPerPx, h = img->height * unitsPerPx;
    Vector2 a = AnchorPoint(anchor_);
    // Shifts the quad so the anchor lands on the origin: a 2 by 1 block has its corner at (-1,
    // -0.5) for MiddleCenter and (0, -1) for UpperLeft.
    float x0 = -a.x * w, y0 = -a.y * h;
    quad_.SetVertices({{x0, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}});
    quad_.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad_.SetColors({color_, color_, color_, color_});
    quad_.SetNormals({Vector3::back(), Vector3::back(), Vector3::back(), Vector3::back()});
    quad_.SetTriangles({0, 1, 2, 0, 2, 3});
    textMaterial_.SetMainTexture(img->texture);
  }
  Push(view, quad_, textMaterial_, out, transform()->localToWorldMatrix());
}

}  // namespace rw
