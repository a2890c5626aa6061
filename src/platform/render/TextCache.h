#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/Font.h"
#include "platform/render/Texture2D.h"

namespace rw {

enum class TextAlignment { Left, Center, Right };

struct TextSettings {
  std::shared_ptr<Font> font;
  int pixelSize = 14;
  FontStyle style = FontStyle::Normal;
  float wrapWidth = 0;  // pixels; 0 means no wrapping
  float lineSpacing = 1;
  TextAlignment alignment = TextAlignment::Left;
  bool operator==(const TextSettings&) const = default;
};

// A rasterised block of text: white glyphs with coverage in alpha, tinted when drawn.
struct TextImage {
  std::shared_ptr<Texture2D> texture;
  int width = 0, height = 0;  // pixels; 0 for empty text
  int lines = 0;
};

struct TextSize {
  float width = 0, height = 0;  // pixels
};

// Lays out UTF-8 text through SDL_ttf and keeps the results, so drawing unchanged text
// again costs no rasterisation. An image's size is its layout's; its glyphs are drawn
// into the texture when its pixels are first read (an upload), never on a renderer
// that draws nothing. Entries nobody holds are dropped after a while.
class TextCache {
 public:
  /// No font means the default one; the pixel size is clamped to 1..512.
  static std::shared_ptr<TextImage> Get(const std::string& text, const TextSettings& settings);
  // Layout size without rasterising.
  static TextSize Measure(const std::string& text, const TextSettings& settings);
  // Text images made (laid out, glyphs drawn on first read).
  static int rasterizations();
  static int entries();
  // Drops entries that nothing holds and that were not asked for in `maxIdleCalls` Trim calls.
  static void Trim(int maxIdleCalls = 120);
  static void Clear();
};

}  // namespace rw
