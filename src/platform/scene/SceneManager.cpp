/*
 * Forwards scene requests to the current world's SceneSystem and answers queries from the world's
 * scene list. Loads and unloads are checked here and then queued; a refused one logs an error and
 * returns an operation that is already complete. Loading by name finds the build index and
 * continues through the overload that takes an index. Lookups by position or name pass over the
 * persistent scene and scenes that are not loaded.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneSystem.h"

namespace fs = std::filesystem;

namespace rw {

namespace {
SceneSystem& System() { return World::Current().Get<SceneSystem>(); }

// Returning a completed operation instead of null lets callers treat a refusal like any other
// result, without a null check.
std::shared_ptr<AsyncOperation> Refused(const std::string& why) {
  Log::Error(why);
  auto op = std::make_shared<AsyncOperation>();
  op->Complete();
  return op;
}
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  SceneSystem& s = System();
  const auto& list = s.buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
    return Refused("SceneManager.LoadScene: build index " + std::to_string(buildIndex) +
                   " is out of range (the build has " + std::to_string(list.size()) + " scenes)");
  const auto& e = list[buildIndex];
  return s.QueueLoad(e.file, e.name, buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  int index = System().FindInBuildList(name);
  if (index < 0)
    return Refused("SceneManager.LoadScene: the scene \"" + name + "\" is not in the build list (Scenes/build.json)");
  return LoadScene(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneFile(const fs::path& file, LoadSceneMode mode) {
  std::error_code ec;
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  if (!fs::is_regular_file(file, ec))
    return Refused("SceneManager.LoadSceneFile: no scene file " + file.string());
  SceneSystem& s = System();
  int index = -1;
  const auto& list = s.buildList();
  // equivalent compares the files themselves, so a relative and an absolute path to one file
  // match. A listed file that cannot be examined does not match. The index stays -1 for a scene
  // outside the build list, and the last match wins if a file is listed twice.
  for (size_t i = 0; i < list.size(); ++i)
    if (fs::equivalent(list[i].file, file, ec)) index = static_cast<int>(i);
  return s.QueueLoad(file, SceneSystem::SceneNameOf(file), index, mode);
}

void SceneManager::PrepareScene(int buildIndex) { System().Prepare(buildIndex); }

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
  if (scene.persistent) return Refused("SceneManager.UnloadSceneAsync: the persistent scene cannot be unloaded");
  if (!scene.isLoaded) return Refused("SceneManager.UnloadSceneAsync: the scene \"" + scene.name + "\" is not loaded");
  return System().QueueUnload(scene);
}

int SceneManager::AddSceneLoaded(LoadedListener listener) { return System().AddLoaded(std::move(listener)); }
int SceneManager::AddSceneUnloaded(UnloadedListener listener) { return System().AddUnloaded(std::move(listener)); }
void SceneManager::RemoveListener(int id) {
  // Listeners may be removed after the world is gone; there is then no SceneSystem to ask, and the
  // call does nothing.
  if (World::HasCurrent()) System().RemoveListener(id);
}

Scene& SceneManager::GetActiveScene() { return *World::Current().activeScene(); }

bool SceneManager::SetActiveScene(Scene& scene) {
  if (scene.persistent || !scene.isLoaded) {
    Log::Error("SceneManager.SetActiveScene: the scene \"" + scene.name + "\" is not a loaded scene");
    return false;
  }
  World::Current().SetActiveScene(&scene);
  return true;
}

int SceneManager::sceneCount() { return World::Current().loadedSceneCount(); }

Scene& SceneManager::GetSceneAt(int index) {
  int i = 0;
  // i++ stands last in the condition, so it advances just for scenes that count. With the
  // persistent scene, A and B in the list, index 1 gives B.
  for (auto& s : World::Current().scenes())
    if (s->isLoaded && !s->persistent && i++ == index) return *s;
  Log::Error("SceneManager.GetSceneAt: index " + std::to_string(index) + " is out of range");
  static Scene invalid;
  // The function must return a reference, so a miss gives this shared blank scene. It is reset
  // each time to drop anything an earlier caller wrote into it.
  invalid = Scene{};
  return invalid;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  // If several loaded scenes share the name, the first in the world's order is returned.
  for (auto& s : World::Current().scenes())
    if (s->isLoaded && !s->persistent && s->name == name) return s.get();
  return nullptr;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(System().buildList().size()); }

fs::path SceneManager::ScenePathByBuildIndex(int buildIndex) {
  const auto& list = System().buildList();
  // An index out of range gives an empty path and logs nothing, unlike LoadScene, so callers can
  // probe with it.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return list[buildIndex].file;
}

}  // namespace rw
