#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

class GameObject;
class Transform;
struct Scene;

// Builds the objects of one scene or prefab file. Each file has its own "#id" names;
// a prefab named inside the file is built by a reader of its own. Every fault is one
// error line "<file>: <object path>: <field>: <what>", and building goes on.
class SceneFileReader : public LoadContext {
 public:
  // `prefabStack` holds the prefabs being built around this file (to stop cycles).
  SceneFileReader(std::string file, std::vector<std::string> prefabStack = {});

  // One object entry (with its children); the new object goes under `parent`, or
  // becomes a root of `scene` (the active scene when null).
  GameObject* BuildEntry(const nlohmann::json& entry, Transform* parent, Scene* scene,
                         const std::string& parentPath);
  // Resolves the references once every object of the file exists.
  void Finish();

  // A fault outside any object (file structure).
  void FileError(std::string_view field, std::string_view message);

  Object* ResolveRef(std::string_view ref) override;
  std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path) override;
  void FieldError(std::string_view message) override;
  void Defer(std::function<void()> fn) override;

 private:
  GameObject* BuildPrefabInstance(const nlohmann::json& entry, Transform* parent, Scene* scene,
                                  const std::string& parentPath);
  GameObject* CreateObject(const std::string& name, Transform* parent, Scene* scene);
  void RegisterId(const nlohmann::json& id, GameObject* go);
  void ReadName(const nlohmann::json& entry, std::string& name);
  bool ReadObjectKey(GameObject* go, const std::string& key, const nlohmann::json& v);
  void ReadTransform(Transform* t, const nlohmann::json& v);
  void AddComponentEntry(GameObject* go, const nlohmann::json& entry, size_t index);
  void ReadComponentFields(Component* c, const TypeInfo& info, const nlohmann::json& fields);
  void ApplyOverrides(GameObject* go, const nlohmann::json& overrides);
  void Error(std::string_view field, std::string_view message);

  std::string file_;
  std::vector<std::string> prefabStack_;
  std::map<std::string, Ref<GameObject>, std::less<>> ids_;
  struct Deferred {
    std::string objectPath;
    std::function<void()> fn;
  };
  std::vector<Deferred> deferred_;
  std::string objectPath_;  // the object being read, for messages
};

}  // namespace rw
