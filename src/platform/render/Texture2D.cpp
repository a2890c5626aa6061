/*
 * Keeps a texture's pixels on the CPU and puts off making them until something reads them. LoadPng
 * and Deferred set only the size and a source: encoded bytes, a decoding job or a function. The
 * first read through pixels(), GetPixel or SetPixel finds pending() true and runs DecodeNow, which
 * uses up that source. The version from GpuBacked ties the cached opacity and the decoder's mip
 * levels to the pixels they were made from.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/resources/AssetFile.h"

namespace rw {

namespace {
// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 127.5, then 128. Values outside 0 to 1
// are clamped first, since they would not fit a byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Filling with 255 makes a new texture opaque white, which White() relies on.
Texture2D::Texture2D(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 255) {}

Color Texture2D::GetPixel(int x, int y) const {
  if (pending()) DecodeNow();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Does not mark the change: call Apply after a run of writes, or the upload and the cached opacity
// may keep to the old pixels.
void Texture2D::SetPixel(int x, int y, Color c) {
  if (pending()) DecodeNow();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  encoded_.clear();
  make_ = nullptr;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  pixels_.resize(static_cast<size_t>(width) * height * 4, 0);
  Touch();
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const ImagePixels& img, std::string name) {
  auto t = std::make_shared<Texture2D>();
  t->name = std::move(name);
  std::vector<uint8_t> flipped(img.rgba.size());
  const size_t row = static_cast<size_t>(img.width) * 4;
  // Rows swap ends: in an image 3 rows high, row 0 is copied from row 2.
  for (int y = 0; y < img.height; ++y)
    std::copy_n(&img.rgba[(img.height - 1 - y) * row], row, &flipped[y * row]);
  t->SetPixels(img.width, img.height, std::move(flipped));
  return t;
}

namespace {
void LogUnreadable(const std::string& name, const std::string& file, const std::string& error) {
  Log::Error("Texture '" + name + "' (" + file + "): not a readable PNG (" + error +
             "); showing the magenta placeholder");
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::filesystem::path& file, const std::string& resourceName) {
  std::string error;
  std::vector<uint8_t> bytes = AssetFile::ReadBytes(file, &error);
  int w = 0, h = 0;
  if (bytes.empty() || !ImageFile::ReadSize(bytes.data(), bytes.size(), w, h, &error)) {
    LogUnreadable(resourceName, file.string(), error);
    return Placeholder();
  }
  auto t = std::make_shared<Texture2D>();
  t->name = resourceName;
  // The size from the header is fixed here, and DecodeNow later holds the decoded image to it.
  t->width_ = w;
  t->height_ = h;
  t->file_ = file.string();
  if (RenderBackend::Current().isNull()) t->encoded_ = std::move(bytes);
  else t->decoding_ = TextureDecoder::Queue(std::move(bytes));
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Deferred(int width, int height, std::string name,
                                               std::function<std::vector<uint8_t>()> make) {
  auto t = std::make_shared<Texture2D>();
  t->name = std::move(name);
  t->width_ = width;
  t->height_ = height;
  t->make_ = std::move(make);
  return t;
}

bool Texture2D::opaque() const {
  if (pending() || width_ <= 0 || height_ <= 0) return false;
  if (opaqueVersion_ != version()) {
    opaqueVersion_ = version();
    opaque_ = pixels_.size() == static_cast<size_t>(width_) * height_ * 4;
    // Looks at each fourth byte, the alpha, and stops at the first that is not 255. The answer is
    // kept until the version changes, so asking again costs no scan.
    for (size_t i = 3; opaque_ && i < pixels_.size(); i += 4) opaque_ = pixels_[i] == 255;
  }
  return opaque_;
}

// Const because reading pixels triggers it; the members it changes are mutable. It empties the
// source it uses, so later reads do not decode again.
void Texture2D::DecodeNow() const {
  if (make_) {
    // Moved out first: whatever it reads of this texture must not run it again.
    auto make = std::move(make_);
    make_ = nullptr;
    pixels_ = make();
    // Makes the buffer fit the declared size whatever the function returned, as GetPixel and
    // SetPixel index by width and height alone.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
    return;
  }
  std::string error;
  TextureDecoder::Decoded d;
  if (decoding_) {
    d = decoding_->Take(&error);
    decoding_.reset();
  } else {
    d = TextureDecoder::Decode(encoded_, false, &error);
    encoded_.clear();
    encoded_.shrink_to_fit();
  }
  const ImagePixels& img = d.image;
  // One test catches both a failed decode and an image whose size differs from the header's; the
  // error text tells them apart in the log.
  if (img.width != width_ || img.height != height_) {
    LogUnreadable(name, file_, error.empty() ? "its size is not the header's" : error);
    placeholder_ = true;
    // The texture keeps its declared size, so layouts built on it hold. The 8 by 8 checks are
    // tiled over it: pixel (10, 3) copies check (2, 3).
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    const std::vector<uint8_t>& checks = Placeholder()->pixels_;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        std::copy_n(&checks[(static_cast<size_t>(y % 8) * 8 + x % 8) * 4], 4,
                    &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]);
    return;
  }
  pixels_ = std::move(d.image.rgba);
  mips_ = std::move(d.mips);
  mipsVersion_ = version();
}

std::vector<std::vector<uint8_t>> Texture2D::TakeMips() const {
  std::vector<std::vector<uint8_t>> out;
  // Swapping hands the levels over without a copy and leaves none for a second call. Levels from
  // an older version are dropped below, as they no longer match the pixels.
  if (mipsVersion_ == version()) out.swap(mips_);
  mips_.clear();
  return out;
}

// One instance is shared by all callers, so a change to its pixels or modes would show wherever it
// is used.
std::shared_ptr<Texture2D> Texture2D::White() {
  static std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(4, 4);
    t->name = "white";
    return t;
  }();
  return white;
}

std::shared_ptr<Texture2D> Texture2D::Placeholder() {
  static std::shared_ptr<Texture2D> tex = [] {
    auto t = std::make_shared<Texture2D>(8, 8);
    t->name = "placeholder";
    t->placeholder_ = true;
    t->filterMode = FilterMode::Point;
    t->wrapMode = TextureWrapMode::Repeat;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        t->SetPixel(x, y, ((x / 4 + y / 4) % 2) ? Color::magenta() : Color(0.55f, 0, 0.55f, 1));
    return t;
  }();
  return tex;
}

}  // namespace rw
