#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/GpuResource.h"
#include "platform/render/ImageFile.h"
#include "platform/render/TextureDecoder.h"

namespace rw {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

// An RGBA8 texture. Pixels are kept on the CPU, bottom row first, and uploaded on use.
// A texture loaded from a PNG knows its size from the header; where a backend draws, its
// pixels are decoded ahead on another thread, else on first use, so a run that never
// draws (headless) never decodes them. A deferred texture (text) makes its pixels when
// they are first read.
class Texture2D : public GpuBacked {
 public:
  Texture2D() = default;
  Texture2D(int width, int height);
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const {
    if (pending()) DecodeNow();
    return pixels_;
  }
  /// Pixels from the bottom left; out of range reads clear and writes nothing.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Replaces the whole image; rows bottom first.
  /// A short `rgba` is padded with transparent black.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Marks pixel changes for upload.
  void Apply() { Touch(); }
  // The levels below the pixels where the decoder thread made them with the pixels, for
  // the upload to take once; empty when there are none or the pixels changed since.
  std::vector<std::vector<uint8_t>> TakeMips() const;
  // A body that turns out not to decode makes it one when its pixels are first read.
  bool isPlaceholder() const { return placeholder_; }
  // Every pixel fully opaque. False while the pixels are still to be made: asking does
  // not decode them.
  bool opaque() const;

  // From a decoded file (rows top first, flipped here).
  static std::shared_ptr<Texture2D> FromImage(const ImagePixels& img, std::string name);
  // Loads a PNG; a missing or corrupt file logs one line naming `resourceName` and
  // yields the magenta placeholder so the fault shows on screen. Where a backend draws,
  // its pixels are decoded ahead on the TextureDecoder's thread.
  static std::shared_ptr<Texture2D> LoadPng(const std::filesystem::path& file, const std::string& resourceName);
  // A texture of a known size whose pixels (rows bottom first, width * height * 4 bytes)
  // `make` gives when they are first read.
  static std::shared_ptr<Texture2D> Deferred(int width, int height, std::string name,
                                             std::function<std::vector<uint8_t>()> make);
  static std::shared_ptr<Texture2D> White();
  static std::shared_ptr<Texture2D> Placeholder();

 private:
  bool pending() const { return !encoded_.empty() || make_ || decoding_; }
  // Makes the pixels of a pending texture. A body that does not decode logs one line and
  // shows the magenta checks.
  void DecodeNow() const;

  int width_ = 0, height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable bool placeholder_ = false;
  mutable std::vector<uint8_t> encoded_;  // the PNG's bytes until they are decoded
  mutable std::shared_ptr<TextureDecoder::Job> decoding_;  // or their decoding ahead
  mutable std::vector<std::vector<uint8_t>> mips_;          // what it made with them
  mutable uint64_t mipsVersion_ = 0;                        // the version they were made for
  mutable std::function<std::vector<uint8_t>()> make_;
  std::string file_;                      // for the log line of a body that does not decode
  mutable uint64_t opaqueVersion_ = 0;    // the version `opaque_` was found for
  mutable bool opaque_ = false;
};

}  // namespace rw
