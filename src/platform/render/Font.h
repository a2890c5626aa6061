#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace rw {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A font by alias: a list of TrueType faces, the first that has a glyph draws it (so
// Latin faces fall back to a CJK face). Faces are opened per pixel size on demand, from
// the face file read once into memory: read from the disk, every glyph a face loads
// would be a seek and a read.
class Font {
 public:
  Font(std::string name, std::vector<std::filesystem::path> faces);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  int faceCount() const { return static_cast<int>(faces_.size()); }
  // Null when the face file cannot be opened (logged once per face).
  TTF_Font* Face(int index, int pixelSize, FontStyle style = FontStyle::Normal);
  // The first face that has the code point, or 0.
  int FaceFor(char32_t codepoint, int pixelSize, FontStyle style);
  bool isFallback() const { return fallback_; }

  // Reads a ".font.json" alias: {"faces": ["Fonts/LiberationSans-Regular.ttf", ...]},
  // face paths relative to the packaged data folder. A bad alias logs one line naming
  // the resource and gives the default font.
  static std::shared_ptr<Font> LoadAlias(const std::filesystem::path& file, const std::string& resourceName);
  // Liberation Sans with the CJK fallback, from the packaged Fonts folder.
  static std::shared_ptr<Font> Default();
  // Where packaged font files are looked up (the data folder's "Fonts").
  static std::filesystem::path FontsDir();
  static void SetFontsDir(std::filesystem::path dir);

 private:
  std::string name_;
  std::vector<std::filesystem::path> faces_;
  std::vector<std::vector<uint8_t>> bytes_;  // per face, read on its first opening
  std::map<std::tuple<int, int, int>, TTF_Font*> open_;
  std::vector<bool> failed_;
  bool fallback_ = false;
};

}  // namespace rw
