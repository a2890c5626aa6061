#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rw {

// RGBA8 pixels, top row first (file order).
struct ImagePixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// PNG reading and writing (stb_image / stb_image_write live in ImageFile.cpp only).
class ImageFile {
 public:
  // Empty pixels and `error` set when the file cannot be read or decoded.
  static ImagePixels Load(const std::filesystem::path& file, std::string* error = nullptr);
  static ImagePixels Decode(const uint8_t* data, size_t size, std::string* error = nullptr);
  // The size from the header alone; false, with `error` set, when it is not a PNG.
  static bool ReadSize(const uint8_t* data, size_t size, int& width, int& height, std::string* error = nullptr);
  static bool SavePng(const std::filesystem::path& file, const ImagePixels& image);
};

}  // namespace rw
