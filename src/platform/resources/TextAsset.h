#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rw {

// A .txt, .bytes or .json file as it stands.
class TextAsset {
 public:
  std::string name;
  std::string text;
  std::vector<uint8_t> bytes;
};

}  // namespace rw
