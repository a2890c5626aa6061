#pragma once
#include <string>
#include <vector>

namespace rw {

class GameObject;

// A loaded scene: it owns its root objects.
struct Scene {
  int handle = 0;
  std::string name;
  std::string path;
  int buildIndex = -1;
  bool isLoaded = false;
  bool persistent = false;  // the scene of objects that survive loads
  std::vector<GameObject*> roots;

  int rootCount() const { return static_cast<int>(roots.size()); }
  bool IsValid() const { return handle != 0; }
};

}  // namespace rw
