/*
 * Builds a scene document or a prefab into the current world. LoadFile reads the JSON and passes
 * it to LoadDocument. LoadDocument and Instantiate each use one SceneFileReader inside a creation
 * batch, and call its Finish before the batch ends so that references are resolved by then.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/core/World.h"
#include "platform/resources/AssetFile.h"
#include "platform/resources/Prefab.h"
#include "platform/scene/SceneFileReader.h"

namespace rw {

std::vector<GameObject*> SceneLoader::LoadFile(const std::filesystem::path& file, Scene* scene) {
  bool ok = false;
  nlohmann::json doc = AssetFile::ReadJson(file, ok);
  if (!ok) return {};
  return LoadDocument(doc, AssetFile::Label(file), scene);
}

std::vector<GameObject*> SceneLoader::LoadDocument(const nlohmann::json& doc, const std::string& file,
                                                   Scene* scene) {
  std::vector<GameObject*> roots;
  SceneFileReader reader(file);
  // This return comes before the batch is opened, so no unmatched BeginCreationBatch is left
  // behind.
  if (!doc.is_object()) {
    reader.FileError("", "expected {\"objects\": [...]} or one object entry, got " + detail::JsonTypeName(doc));
    return roots;
  }
  World& w = World::Current();
  w.BeginCreationBatch();
  // The presence of "objects" selects the list form, in which other top-level keys are reported.
  // Without it the document itself is built as a single root.
  if (auto objects = doc.find("objects"); objects != doc.end()) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") reader.FileError(it.key(), "unknown key (a scene file has objects)");
    if (!objects->is_array()) {
      reader.FileError("objects", "expected a list, got " + detail::JsonTypeName(*objects));
    } else {
      for (size_t i = 0; i < objects->size(); ++i) {
        const nlohmann::json& e = (*objects)[i];
        if (!e.is_object()) {
          reader.FileError("objects[" + std::to_string(i) + "]", "expected an object entry, got " + detail::JsonTypeName(e));
          continue;
        }
        // The roots share one reader, so an id in one can be referred to from another; that is why
        // Finish waits until after the loop.
        roots.push_back(reader.BuildEntry(e, nullptr, scene, ""));
      }
    }
  } else {
    roots.push_back(reader.BuildEntry(doc, nullptr, scene, ""));
  }
  reader.Finish();
  w.EndCreationBatch();
  return roots;
}

GameObject* SceneLoader::Instantiate(const Prefab& prefab, Transform* parent) {
  World& w = World::Current();
  w.BeginCreationBatch();
  // The stack starts with this prefab's own path, so a direct reference to itself is caught at the
  // first nested entry.
  SceneFileReader reader(prefab.file, {prefab.path});
  GameObject* go = nullptr;
  if (prefab.root.is_object()) {
    go = reader.BuildEntry(prefab.root, parent, nullptr, "");
    reader.Finish();
  } else {
    go = w.CreateGameObject(prefab.name);
    if (parent) go->transform()->SetParent(parent, false);
  }
  go->SetName(go->name() + "(Clone)");
  w.EndCreationBatch();
  return go;
}

}  // namespace rw
