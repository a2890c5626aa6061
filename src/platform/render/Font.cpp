/*
 * Opens TrueType files through SDL_ttf and picks the face that can draw a code point. FaceFor asks
 * Face for the files in list order; Face opens one on demand and keeps it in open_ until the font
 * is destroyed. LoadAlias builds a font from JSON and falls back to Default on bad input, while
 * Default shares one font per fonts folder.
 */
#include "platform/render/Font.h"

#include <SDL2/SDL_ttf.h>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/resources/AssetFile.h"
#include "platform/serialize/JsonText.h"

#if __has_include("platform/storage/DataPaths.h")
#include "platform/storage/DataPaths.h"
#define RW_HAS_DATAPATHS 1
#endif

namespace rw {

namespace {

// The static runs the start-up once, so a failure is logged a single time and is not retried.
bool EnsureTtf() {
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error(std::string("Text: SDL_ttf does not start: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

std::filesystem::path& FontsDirOverride() {
  static std::filesystem::path p;
  return p;
}

}  // namespace

Font::Font(std::string name, std::vector<std::filesystem::path> faces)
    : name_(std::move(name)), faces_(std::move(faces)), bytes_(faces_.size()), failed_(faces_.size(), false) {}

Font::~Font() {
  // Once SDL_ttf has been shut down its faces can no longer be closed, so they are left alone.
  if (!TTF_WasInit()) return;
  for (auto& [k, f] : open_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* Font::Face(int index, int pixelSize, FontStyle style) {
  // A failure counts for the whole file: after one failed opening, other sizes and styles of that
  // face give null too.
  if (index < 0 || index >= faceCount() || failed_[index] || !EnsureTtf()) return nullptr;
  // The style is part of the key because SDL_ttf keeps it as state of the opened face, so bold and
  // normal need separate ones.
  auto key = std::make_tuple(index, pixelSize, static_cast<int>(style));
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  std::vector<uint8_t>& bytes = bytes_[static_cast<size_t>(index)];
  std::string error;
  if (bytes.empty()) bytes = AssetFile::ReadBytes(faces_[index], &error);
  // The bytes outlive the face: faces close in the destructor, before the members go.
  TTF_Font* f = bytes.empty() ? nullptr
                              : TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
  if (!f) {
    failed_[index] = true;
    bytes.clear();
    bytes.shrink_to_fit();
    Log::Error("Font '" + name_ + "': face " + faces_[index].string() + " does not open (" +
               (error.empty() ? TTF_GetError() : error) + ")");
    return nullptr;
  }
  int s = TTF_STYLE_NORMAL;
  if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_BOLD;
  if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(f, s);
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  open_[key] = f;
  return f;
}

// With a Latin face 0 and a CJK face 1, a Chinese character skips 0 and gives 1. A 0 can also mean
// that no face has the glyph, or that none opens.
int Font::FaceFor(char32_t cp, int pixelSize, FontStyle style) {
  for (int i = 0; i < faceCount(); ++i)
    if (TTF_Font* f = Face(i, pixelSize, style); f && TTF_GlyphIsProvided32(f, cp)) return i;
  return 0;
}

std::filesystem::path Font::FontsDir() {
  if (!FontsDirOverride().empty()) return FontsDirOverride();
#ifdef RW_HAS_DATAPATHS
  return DataPaths::PackagedDir() / "Fonts";
#else
  return "assets/Fonts";
#endif
}

void Font::SetFontsDir(std::filesystem::path dir) { FontsDirOverride() = std::move(dir); }

std::shared_ptr<Font> Font::Default() {
  static std::map<std::filesystem::path, std::shared_ptr<Font>> byDir;
  auto dir = FontsDir();
  // Keyed by folder, so a call after SetFontsDir gives another font while holders of the earlier
  // one keep theirs.
  auto& f = byDir[dir];
  if (!f) {
    f = std::make_shared<Font>("Default", std::vector<std::filesystem::path>{dir / "LiberationSans-Regular.ttf",
                                                                             dir / "wqy-microhei.ttc"});
    f->fallback_ = true;
  }
  return f;
}

std::shared_ptr<Font> Font::LoadAlias(const std::filesystem::path& file, const std::string& resourceName) {
  auto fail = [&](const std::string& why) {
    Log::Error("Font '" + resourceName + "' (" + file.string() + "): " + why + "; using the default font");
    return Default();
  };
  std::string text;  // a file that cannot be read stays empty and fails to parse, named
  AssetFile::ReadText(file, text);
  auto parsed = JsonText::Parse(text, "Font '" + resourceName + "' (" + file.string() + ")",
                                {.consequence = "; using the default font"});
  if (!parsed) return Default();
  nlohmann::json j = *std::move(parsed);
  if (!j.is_object()) return fail("not a JSON object");
  if (!j.contains("faces") || !j["faces"].is_array() || j["faces"].empty())
    return fail("field 'faces' must list at least one font file");
  std::vector<std::filesystem::path> faces;
  for (auto& v : j["faces"]) {
    // Checked before the read below, since converting a non-string JSON value to a string throws.
    if (!v.is_string()) return fail("field 'faces' must hold file names");
    std::filesystem::path p = v.get<std::string>();
    if (p.is_relative()) p = FontsDir() / p;
    // One missing file rejects the whole alias. A file that exists but is no font passes here and
    // fails later in Face.
    if (!std::filesystem::exists(p)) return fail("field 'faces' names the missing file " + p.string());
    faces.push_back(p);
  }
  // A resource named "UI/Title" gives a font named "Title".
  std::string leaf = std::filesystem::path(resourceName).filename().string();
  return std::make_shared<Font>(leaf, std::move(faces));
}

}  // namespace rw
