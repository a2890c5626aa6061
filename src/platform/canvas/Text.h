#pragma once
#include <memory>
#include <string>

#include "platform/canvas/Graphic.h"
#include "platform/render/Font.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/TextCache.h"

namespace rw {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// UTF-8 text in a rectangle. Rasterised at the canvas's pixel density through the
// text cache, so unchanged text is not rasterised again; colour and alpha changes only
// re-tint it. Lines wrap at the rectangle's width unless the overflow says otherwise;
// text taller than the rectangle is drawn whole (vertical truncation is not applied).
class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Touch();
  }
  // The font in use: the one set, else the default (Latin with CJK fallback).
  std::shared_ptr<Font> font() const;
  void SetFont(std::shared_ptr<Font> f) {
    font_ = std::move(f);
    Touch();
  }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) {
    fontSize_ = s;
    Touch();
  }
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) {
    fontStyle_ = s;
    Touch();
  }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) {
    lineSpacing_ = s;
    Touch();
  }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) {
    alignment_ = a;
    Touch();
  }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) {
    horizontalOverflow_ = m;
    Touch();
  }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode m) {
    verticalOverflow_ = m;
    Touch();
  }

  // Width and height the text needs at its font size, in canvas units (unwrapped width;
  // height wrapped at the rectangle's width).
  float preferredWidth() const;
  float preferredHeight() const;

  std::shared_ptr<Texture2D> mainTexture() const override;
  void PopulateMesh(VertexHelper& vh, float pixelsPerUnit) override;

 private:
  friend struct TextFields;
  TextSettings Settings(float pixelsPerUnit, float wrapUnits) const;

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  float lineSpacing_ = 1;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  std::shared_ptr<TextImage> image_;
  // What image_ shows, so an unchanged text skips even the cache lookup and its key.
  std::string imageText_;
  TextSettings imageSettings_;
};

}  // namespace rw
