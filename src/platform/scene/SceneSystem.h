#pragma once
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
  void Load(const PendingLoad& p);
  void UnloadNow(Scene& s);
  void ReadBuildList();

  std::map<int, SceneManager::LoadedListener> loaded_;
  std::map<int, SceneManager::UnloadedListener> unloaded_;
  int nextListener_ = 1;
  std::vector<BuildEntry> build_;
  std::filesystem::path buildFrom_;  // the packaged folder the list was read from
  bool buildRead_ = false;
};

}  // namespace rw
