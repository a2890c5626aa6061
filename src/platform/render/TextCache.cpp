/*
 * Turns UTF-8 text and its settings into shared images, keeping them in a map keyed by both. Get
 * looks an image up or calls Rasterize, where Shaper decodes the text, wraps it, splits it into
 * runs by font face and measures it. The finished Layout is then stored with the texture, and Draw
 * paints from it only when the pixels are wanted. Measure goes through the same layout but leaves
 * the map alone. Trim advances a clock that Get stamps on entries, which is how idle ones are
 * found.
 */
#include "platform/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log/Log.h"

namespace rw {

namespace {

struct Entry {
  std::shared_ptr<TextImage> image;
  long lastUse = 0;
};

std::unordered_map<std::string, Entry>& Cache() {
  static std::unordered_map<std::string, Entry> c;
  return c;
}
int g_rasterizations = 0;
// Counts Trim calls, not time, so an entry's age depends on how often Trim is called.
long g_trimClock = 0;

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The lead byte's high bits give the sequence length. A stray continuation byte gives 0, and a
    // sequence cut off by the end of the text yields one mark for each byte left.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {  // invalid byte: show a replacement mark
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits and the loop adds six bits a byte: E2 82 AC starts as 2,
    // becomes 130, then 0x20AC.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The reverse of Decode, needed because SDL_ttf is given UTF-8 while wrapping and face choice work
// on whole characters.
std::string Encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Characters that Wrap may break beside without a space. The ranges take in kana, Hangul syllables
// and fullwidth forms as well as ideographs.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// A run of characters drawn by one face.
struct Run {
  int face;
  std::string utf8;
  int width;
};

struct Line {
  std::vector<Run> runs;
  int width = 0;
};

struct Layout {
  std::vector<Line> lines;
  int width = 0, height = 0, lineHeight = 0, ascent = 0;
};

class Shaper {
 public:
  Shaper(Font& font, const TextSettings& s) : font_(font), s_(s) {}

  int Width(const std::u32string& text) {
    int w = 0;
    for (auto& r : Runs(text)) w += r.width;
    return w;
  }

  // Joins neighbours that share a face, so faces 0, 0, 1, 0 give three runs. Measuring a run whole
  // lets kerning count; a face that cannot be had leaves the width at 0.
  std::vector<Run> Runs(const std::u32string& text) {
    std::vector<Run> runs;
    size_t i = 0;
    while (i < text.size()) {
      int face = font_.FaceFor(text[i], s_.pixelSize, s_.style);
      size_t j = i + 1;
      while (j < text.size() && font_.FaceFor(text[j], s_.pixelSize, s_.style) == face) ++j;
      Run r{face, Encode(text.substr(i, j - i)), 0};
      int h = 0;
      if (TTF_Font* f = font_.Face(face, s_.pixelSize, s_.style)) TTF_SizeUTF8(f, r.utf8.c_str(), &r.width, &h);
      runs.push_back(std::move(r));
      i = j;
    }
    return runs;
  }

  Layout Lay(const std::string& text) {
    Layout out;
    std::u32string all = Decode(text);
    // Starts with one paragraph, so empty text still counts as one line, and a blank line between
    // two newlines is kept.
    std::vector<std::u32string> paragraphs(1);
    for (char32_t c : all) {
      if (c == U'\n') paragraphs.emplace_back();
      else if (c != U'\r') paragraphs.back().push_back(c);
    }
    std::vector<std::u32string> lines;
    for (auto& p : paragraphs) Wrap(p, lines);
    int asc = 0, desc = 0, skip = 0;
    // The loop stops at face 0 when it loads. Only if it does not are the largest ascent and
    // descent of the other faces taken.
    for (int i = 0; i < font_.faceCount(); ++i)
      if (TTF_Font* f = font_.Face(i, s_.pixelSize, s_.style)) {
        asc = std::max(asc, TTF_FontAscent(f));
        desc = std::max(desc, -TTF_FontDescent(f));
        if (!skip) skip = TTF_FontLineSkip(f);
        if (i == 0) break;  // the primary face sets the line; fallbacks align on its baseline
      }
    out.ascent = asc;
    out.lineHeight = static_cast<int>(std::ceil(std::max(skip, asc + desc) * s_.lineSpacing));
    for (auto& l : lines) {
      Line line;
      line.runs = Runs(l);
      for (auto& r : line.runs) line.width += r.width;
      out.width = std::max(out.width, line.width);
      out.lines.push_back(std::move(line));
    }
    int n = static_cast<int>(out.lines.size());
    // Spacing applies between lines, not after the last: ascent 12, descent 4, line height 18 and
    // three lines give 18 * 2 + 16 = 52.
    out.height = n > 0 ? out.lineHeight * (n - 1) + asc + desc : 0;
    // Text with nothing but line breaks has no width, and a zero height makes Rasterize skip the
    // texture.
    if (out.width == 0) out.height = 0;
    return out;
  }

 private:
  // Greedy wrapping at spaces and between CJK characters.
  void Wrap(const std::u32string& p, std::vector<std::u32string>& out) {
    if (s_.wrapWidth <= 0 || p.empty()) {
      out.push_back(p);
      return;
    }
    std::u32string line;
    size_t i = 0;
    while (i < p.size()) {
      size_t j = i + 1;
      // A piece is a single space, a single CJK character, or a stretch of anything else up to the
      // next of those.
      if (!IsCjk(p[i]) && p[i] != U' ')
        while (j < p.size() && !IsCjk(p[j]) && p[j] != U' ') ++j;
      std::u32string word = p.substr(i, j - i);
      std::u32string candidate = line + word;
      // The whole candidate is measured, since kerning makes widths not simply add up. With a
      // limit of 50, "ab" 20, a space 5 and "cd" 30, the total of 55 ends the line at "ab". A word
      // wider than the limit is not split; it overflows a line of its own.
      if (!line.empty() && Width(candidate) > s_.wrapWidth) {
        while (!line.empty() && line.back() == U' ') line.pop_back();
        out.push_back(line);
        line = word == U" " ? U"" : word;
      } else {
        line = candidate;
      }
      i = j;
    }
    out.push_back(line);
  }

  Font& font_;
  const TextSettings& s_;
};

// The settings as raw bytes, then the text: cheap to build and exact.
std::string Key(const std::string& text, const TextSettings& s) {
  struct Packed {
    const void* font;
    int pixelSize, style, alignment;
    float wrapWidth, lineSpacing;
  } p;
  std::memset(&p, 0, sizeof p);  // padding bytes are part of the key
  p.font = s.font.get();
  p.pixelSize = s.pixelSize;
  p.style = static_cast<int>(s.style);
  p.alignment = static_cast<int>(s.alignment);
  p.wrapWidth = s.wrapWidth;
  p.lineSpacing = s.lineSpacing;
  // The settings take a fixed number of bytes, so no text can be mistaken for part of them.
  std::string key(reinterpret_cast<const char*>(&p), sizeof p);
  return key + text;
}

// Draws a laid-out block: rows bottom first for the texture.
std::vector<uint8_t> Draw(const Layout& lay, const TextSettings& s, int w, int h) {
  std::vector<uint8_t> px;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!block) return px;
  // Transparent white, not black: blending white glyphs over it keeps the colour white at soft
  // edges, leaving coverage in alpha alone.
  SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
  const SDL_Color white{255, 255, 255, 255};
  for (size_t li = 0; li < lay.lines.size(); ++li) {
    const Line& line = lay.lines[li];
    int x = s.alignment == TextAlignment::Left ? 0
            : s.alignment == TextAlignment::Center ? (lay.width - line.width) / 2
                                                   : lay.width - line.width;
    int baseline = static_cast<int>(li) * lay.lineHeight + lay.ascent;
    for (const Run& r : line.runs) {
      TTF_Font* f = s.font->Face(r.face, s.pixelSize, s.style);
      if (f && !r.utf8.empty()) {
        if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, r.utf8.c_str(), white)) {
          SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
          // Hangs each run from the shared baseline. With line height 18 and ascent 12 the second
          // line's baseline is 30, so a fallback face of ascent 14 starts at 16.
          SDL_Rect dst{x, baseline - TTF_FontAscent(f), glyphs->w, glyphs->h};
          SDL_BlitSurface(glyphs, nullptr, block, &dst);
          SDL_FreeSurface(glyphs);
        }
      }
      x += r.width;
    }
  }
  px.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(block);
  for (int y = 0; y < h; ++y) {
    // Copied row by row because the surface's pitch may exceed w * 4.
    auto* src = static_cast<uint8_t*>(block->pixels) + static_cast<size_t>(h - 1 - y) * block->pitch;
    std::copy_n(src, static_cast<size_t>(w) * 4, &px[static_cast<size_t>(y) * w * 4]);
  }
  SDL_UnlockSurface(block);
  SDL_FreeSurface(block);
  return px;
}

// The block's size comes from the layout now; its glyphs are drawn when the texture's
// pixels are first read, so a renderer that never uploads (headless) never draws them.
std::shared_ptr<TextImage> Rasterize(const std::string& text, const TextSettings& s) {
  auto img = std::make_shared<TextImage>();
  Shaper shaper(*s.font, s);
  Layout lay = shaper.Lay(text);
  img->lines = static_cast<int>(lay.lines.size());
  if (lay.width <= 0 || lay.height <= 0) return img;
  const int kMax = 4096;
  int w = std::min(lay.width, kMax), h = std::min(lay.height, kMax);
  // The closure owns the layout and a copy of the settings, which keeps the font alive until the
  // glyphs are drawn. A block beyond kMax is cut at the right and bottom, not scaled.
  img->texture = Texture2D::Deferred(w, h, "text", [lay = std::move(lay), s, w, h] { return Draw(lay, s, w, h); });
  img->width = w;
  img->height = h;
  ++g_rasterizations;
  return img;
}

}  // namespace

std::shared_ptr<TextImage> TextCache::Get(const std::string& text, const TextSettings& settings) {
  TextSettings s = settings;
  if (!s.font) s.font = Font::Default();
  s.pixelSize = std::clamp(s.pixelSize, 1, 512);
  // The key is built after the defaults are filled in, so a null font and the default font share
  // an entry, as do sizes 0 and 1.
  auto& e = Cache()[Key(text, s)];
  e.lastUse = g_trimClock;
  if (!e.image) e.image = Rasterize(text, s);
  return e.image;
}

TextSize TextCache::Measure(const std::string& text, const TextSettings& settings) {
  TextSettings s = settings;
  if (!s.font) s.font = Font::Default();
  s.pixelSize = std::clamp(s.pixelSize, 1, 512);
  // Laid out afresh on each call, and not capped at the 4096 pixels an image is.
  Layout lay = Shaper(*s.font, s).Lay(text);
  return {static_cast<float>(lay.width), static_cast<float>(lay.height)};
}

int TextCache::rasterizations() { return g_rasterizations; }
int TextCache::entries() { return static_cast<int>(Cache().size()); }

void TextCache::Trim(int maxIdleCalls) {
  ++g_trimClock;
  auto& c = Cache();
  for (auto it = c.begin(); it != c.end();) {
    // A count of 1 means only the cache holds the image. At the default limit, an entry last used
    // at clock 5 goes at 126, the first time its age exceeds 120.
    if (it->second.image.use_count() == 1 && g_trimClock - it->second.lastUse > maxIdleCalls) it = c.erase(it);
    else ++it;
  }
}

// Images still held elsewhere live on, but the next Get for the same text makes a new one.
void TextCache::Clear() { Cache().clear(); }

}  // namespace rw
