/*
 * Converts between encoded PNG bytes and RGBA8 pixels through stb. Load reads the whole file and
 * hands the bytes to Decode, while ReadSize parses the header without decoding pixels. Failures
 * come back as empty pixels or false.
 */
#include "platform/render/ImageFile.h"

#include "platform/resources/AssetFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace rw {

ImagePixels ImageFile::Decode(const uint8_t* data, size_t size, std::string* error) {
  ImagePixels img;
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds; `n` receives the file's own channel count.
  uint8_t* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown decoding error";
    return img;
  }
  img.width = w;
  img.height = h;
  // Widening before the multiplication keeps the byte count out of int range limits.
  img.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return img;
}

bool ImageFile::ReadSize(const uint8_t* data, size_t size, int& width, int& height, std::string* error) {
  int n = 0;
  if (stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &n) && width > 0 && height > 0)
    return true;
  if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "no image header";
  return false;
}

ImagePixels ImageFile::Load(const std::filesystem::path& file, std::string* error) {
  std::vector<uint8_t> bytes = AssetFile::ReadBytes(file, error);
  if (bytes.empty()) return {};
  return Decode(bytes.data(), bytes.size(), error);
}

bool ImageFile::SavePng(const std::filesystem::path& file, const ImagePixels& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  // A failed directory creation does not throw; the write below then fails and returns false.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4) != 0;
}

}  // namespace rw
