#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace rw {

// The world's side of SceneManager: the build list, the loads and unloads (queued on
// the AsyncLoadQueue, so they finish in FramePhase::Async of a later frame, in request
// order with resource loads), and the listeners.
class SceneSystem : public WorldService {
 public:
  struct BuildEntry {
    std::string name;            // "Level01"
    std::string relativePath;    // "dev/Gallery" (below Scenes/, no extension)
    std::filesystem::path file;
  };
  const std::vector<BuildEntry>& buildList();
  // -1 when the name is not in the list.
  int FindInBuildList(const std::string& nameOrPath);

  std::shared_ptr<AsyncOperation> QueueLoad(const std::filesystem::path& file, std::string name, int buildIndex,
                                            LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> QueueUnload(Scene& scene);

  // Reads and parses the scene file of a build index ahead of its load and loads the
  // prefabs it names, so that the load itself only builds. One scene is held at a time
  // (the last one loaded from the build list, until another is prepared); a load of any
  // other file drops it, and a file changed since is read again. A file that cannot be
  // read or parsed is not held: its load reports it as it always has.
  void Prepare(int buildIndex);
  // The file held by Prepare; empty when none.
  const std::filesystem::path& preparedFile() const { return prepared_.file; }

  // What the last load spent, in milliseconds.
  struct LoadTimes {
    double unload = 0;     // the scenes it replaced, destroyed
    double read = 0;       // the scene file read and parsed (0 when prepared ahead)
    double build = 0;      // objects, components, prefab instances, Awake and OnEnable
    double listeners = 0;  // sceneLoaded listeners (the level set-up)
    bool prepared = false;
  };
  const LoadTimes& lastLoadTimes() const { return lastTimes_; }

  int AddLoaded(SceneManager::LoadedListener l);
  int AddUnloaded(SceneManager::UnloadedListener l);
  void RemoveListener(int id);

  // The scene name of a file: "Level01.scene.json" -> "Level01".
  static std::string SceneNameOf(const std::filesystem::path& file);

 private:
  struct PendingLoad {
    std::filesystem::path file;
    std::string name;
    int buildIndex;
    LoadSceneMode mode;
  };
  struct Prepared {
    std::filesystem::path file;
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    nlohmann::json doc;
  };
  void Load(const PendingLoad& p);
  // When `file` was last written and its size; false when it cannot be seen.
  static bool Stamp(const std::filesystem::path& file, Prepared& p);
  // Moves the prepared document of `file` into `out` when it is still the file on disk;
  // either way nothing stays held.
  bool TakePrepared(const std::filesystem::path& file, Prepared& out);
  void UnloadNow(Scene& s);
  void ReadBuildList();

  std::map<int, SceneManager::LoadedListener> loaded_;
  std::map<int, SceneManager::UnloadedListener> unloaded_;
  int nextListener_ = 1;
  std::vector<BuildEntry> build_;
  std::filesystem::path buildFrom_;  // the packaged folder the list was read from
  bool buildRead_ = false;
  Prepared prepared_;
  LoadTimes lastTimes_;
};

}  // namespace rw
