// Scene: the build list, asynchronous scene loads and unloads with their notifications,
// the scene-file reader and loader (objects, components, prefab instances with
// overrides, references) and Instantiate.
// Depends on: core, serialize (component fields), resources (prefabs and assets), log,
// nlohmann/json.
// Does not: own objects (scenes in the world do), or load anything on a thread.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/routines/Routine.h"

namespace rw {

enum class LoadSceneMode { Single, Additive };

// Scene loading by build index or name from the build list (Scenes/build.json in the
// packaged folder; index 0 is the boot scene). Loads finish in the async pass of a
// later frame: single mode first unloads every loaded scene but the persistent one
// (their objects get OnDestroy, then sceneUnloaded), then builds the new scene (Awake
// and OnEnable), raises sceneLoaded, and the new behaviours Start in that frame's
// start pass. A load that cannot start is logged and returns an operation already done.
class SceneManager {
 public:
  static std::shared_ptr<AsyncOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // By the scene's name ("Level01") or its path below Scenes/ without extension.
  static std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Any scene file (developer scenes); its build index is -1 unless it is in the list.
  static std::shared_ptr<AsyncOperation> LoadSceneFile(const std::filesystem::path& file,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
  // Reads the scene file of a build index and the prefabs it names ahead of its load
  // (while a result card is up), so that the load only builds. The load plays out the
  // same; a load of another scene drops what was prepared. Out of range: nothing.
  static void PrepareScene(int buildIndex);
  /// Refused like a load (error line, operation already done) for the persistent scene or
  /// a scene not loaded.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

  using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;
  using UnloadedListener = std::function<void(Scene&)>;
  // The unloaded scene handed to listeners is a copy without objects; its handle,
  // name and build index are those of the scene that was loaded.
  /// Returns an id for RemoveListener; a throwing listener is logged and the rest still run.
  static int AddSceneLoaded(LoadedListener listener);
  static int AddSceneUnloaded(UnloadedListener listener);
  static void RemoveListener(int id);

  static Scene& GetActiveScene();
  /// False, with an error line, for the persistent scene or a scene not loaded.
  static bool SetActiveScene(Scene& scene);
  // Loaded scenes, not counting the persistent one.
  static int sceneCount();
  /// Out of range: logs an error and returns an invalid scene (IsValid() is false).
  static Scene& GetSceneAt(int index);
  // Null when no loaded scene has that name.
  static Scene* GetSceneByName(const std::string& name);
  static int sceneCountInBuildSettings();
  // The file of a build index; empty when out of range.
  static std::filesystem::path ScenePathByBuildIndex(int buildIndex);
};

}  // namespace rw
