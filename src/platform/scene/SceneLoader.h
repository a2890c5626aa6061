#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace rw {

class GameObject;
class Prefab;
class Transform;
struct Scene;

// Builds scene and prefab files into the world.
//
// A scene file is {"objects": [entry, ...]}; a prefab file is one entry. An entry:
//   { "name": "Fan", "id": "fan", "active": true, "layer": 0, "tag": "Untagged",
//     "transform": { "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z] },
//     "components": [ { "type": "TypeName", "field": value, "enabled": true } ],
//     "children": [ entry, ... ] }
// or a prefab instance:
//   { "prefab": "res:Crowd/Fan", "name": "Fan3", "id": "fan3", "overrides": {
//       "active": false, "transform": { "position": [2, 0, 14] },
//       "components": { "NpcController": { "CharmValue": 30 } },
//       "descendants": { "Body/Ring": { "active": false, "components": { ... } } } } }
// Field values: "#id" names an object of the same file, "#id/TypeName" one of its
// components ("#id/Transform" its transform), "res:Path/Name" an asset. A prefab
// instance's "#id" names its root; the ids inside a prefab are its own.
// Awake and OnEnable of the new objects run once the whole file is built.
class SceneLoader {
 public:
  // Into `scene` (the active scene when null); returns the roots made.
  static std::vector<GameObject*> LoadFile(const std::filesystem::path& file, Scene* scene = nullptr);
  // A document already read; `file` names it in log lines.
  static std::vector<GameObject*> LoadDocument(const nlohmann::json& doc, const std::string& file,
                                               Scene* scene = nullptr);
  // A copy of the prefab under `parent` (a root of the active scene when null).
  static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
};

}  // namespace rw
