/*
 * Keeps a text's settings apart from the image and quad made from them. Setters just store a
 * value; the difference is found by comparison in Collect, so several changes between two draws
 * cost one rebuild, and a field written without its setter is noticed too.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/TextCache.h"

namespace rw {

// Text in the 3D world, readable from the object's -z side. A line is about
// characterSize * fontSize / 10 world units tall.
class TextMesh : public Renderer {
 public:
  TextMesh();

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = s; }
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s) { fontStyle_ = s; }
  float characterSize() const { return characterSize_; }
  // Scales the quad alone; the image is reused.
  void SetCharacterSize(float s) { characterSize_ = s; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  TextAnchor anchor() const { return anchor_; }
  void SetAnchor(TextAnchor a) { anchor_ = a; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a) { alignment_ = a; }
  Color color() const { return color_; }
  // Goes into the quad's vertex colours, so recolouring needs no new glyphs.
  void SetColor(Color c) { color_ = c; }

  void Collect(const RenderView& view, std::vector<RenderItem>& out) override;

 private:
  // Lets the field registration reach the private members.
  friend struct TextMeshFields;
  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 0;  // 0: 13
  FontStyle fontStyle_ = FontStyle::Normal;
  float characterSize_ = 1;
  float lineSpacing_ = 1;
  TextAnchor anchor_ = TextAnchor::MiddleCenter;
  TextAlignment alignment_ = TextAlignment::Center;
  Color color_ = Color::white();

  // Holding this keeps Trim from dropping the cache entry, even though an unchanged text no longer
  // asks for it.
  std::shared_ptr<TextImage> image_;
  std::string imageText_;  // what image_ shows, with imageSettings_
  TextSettings imageSettings_;
  bool quadStale_ = true;
  Mesh quad_;
  Material textMaterial_;
  // The values quad_ was last built with. Anything new that shapes the quad needs a copy here and
  // a test in Collect.
  Color builtColor_;
  TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
  float builtScale_ = 0;
};

}  // namespace rw
