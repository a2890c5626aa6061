/*
 * Lays text out through the text cache and draws the resulting image as a single quad.
 * PopulateMesh refreshes the kept image when the text or its settings differ, and mainTexture
 * hands out that image's texture, so it reflects the last PopulateMesh. The preferred sizes are
 * measured at one pixel per unit and leave the kept image alone.
 */
#include "platform/canvas/Text.h"

#include <cmath>

#include "platform/canvas/RectTransform.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

struct TextFields {
  static void Add(FieldBuilder<Text>& f) {
    f.Field("text", &Text::text_);
    f.Field("font", &Text::font_);
    f.Field("fontSize", &Text::fontSize_);
    f.Field("fontStyle", &Text::fontStyle_);
    f.Field("lineSpacing", &Text::lineSpacing_);
    f.Field("alignment", &Text::alignment_);
    f.Field("horizontalOverflow", &Text::horizontalOverflow_);
    f.Field("verticalOverflow", &Text::verticalOverflow_);
  }
};
RW_COMPONENT(Text, Graphic, f) { TextFields::Add(f); }

Text::Text() { color_ = Color(0.196f, 0.196f, 0.196f, 1); }

std::shared_ptr<Font> Text::font() const { return font_ ? font_ : Font::Default(); }

TextSettings Text::Settings(float ppu, float wrapUnits) const {
  TextSettings s;
  s.font = font();
  // Size 14 at 1.5 pixels per unit gives 21; the floor of 1 keeps tiny scales from rounding to
  // zero.
  s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * ppu)));
  s.style = fontStyle_;
  s.lineSpacing = lineSpacing_;
  // Zero stands for no wrapping; a positive width is converted from canvas units to pixels.
  s.wrapWidth = wrapUnits > 0 ? wrapUnits * ppu : 0;
  float col = AnchorPoint(alignment_).x;
  s.alignment = col < 0.25f ? TextAlignment::Left : col > 0.75f ? TextAlignment::Right : TextAlignment::Center;
  return s;
}

float Text::preferredWidth() const { return TextCache::Measure(text_, Settings(1, 0)).width; }

float Text::preferredHeight() const {
  auto* rt = rectTransform();
  float wrap = rt && horizontalOverflow_ == HorizontalWrapMode::Wrap ? rt->rect().width : 0;
  return TextCache::Measure(text_, Settings(1, wrap)).height;
}

std::shared_ptr<Texture2D> Text::mainTexture() const {
  return image_ && image_->texture ? image_->texture : Texture2D::White();
}

void Text::PopulateMesh(VertexHelper& vh, float ppu) {
  auto* rt = rectTransform();
  if (!rt || text_.empty() || ppu <= 0) {
    // Without an image mainTexture falls back to white, and the next drawable call must fetch
    // again even if the text is the same.
    image_.reset();
    return;
  }
  Rect r = rt->rect();
  float wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap ? r.width : 0;
  const TextSettings settings = Settings(ppu, wrap);
  if (!image_ || imageText_ != text_ || !(imageSettings_ == settings)) {
    image_ = TextCache::Get(text_, settings);
    imageText_ = text_;
    imageSettings_ = settings;
  }
  if (!image_->texture) return;
  float w = image_->width / ppu, h = image_->height / ppu;
  // The anchor shares out the free space: a 40 wide text in a 100 wide rectangle with a.x at 0.5
  // starts 30 from the left. Oversized text makes that space negative and sticks out instead.
  Vector2 a = AnchorPoint(alignment_);
  // Whole pixels keep glyph edges sharp on screen-space canvases.
  float x = std::round((r.x + (r.width - w) * a.x) * ppu) / ppu;
  float y = std::round((r.y + (r.height - h) * a.y) * ppu) / ppu;
  vh.AddQuad({x, y, w, h}, {0, 0, 1, 1}, color_);
}

}  // namespace rw
