#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace rw {

// A parsed .json file.
class JsonAsset {
 public:
  std::string name;
  nlohmann::json value;
};

}  // namespace rw
