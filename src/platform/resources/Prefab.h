#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace rw {

// An object template from a .prefab.json file: one object entry, built into the world
// by Instantiate or by a scene that names it.
class Prefab {
 public:
  std::string name;        // the root's name (the file's name when it has none)
  std::string path;        // resource path, "Crowd/Fan"
  std::string file;        // file name for log lines
  nlohmann::json root;     // null when the file could not be read (already reported)
};

}  // namespace rw
