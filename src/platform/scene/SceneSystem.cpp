#include "platform/scene/SceneSystem.h"

#include "platform/log/Log.h"
#include "platform/resources/AssetFile.h"
#include "platform/resources/AsyncLoadQueue.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/DataPaths.h"

namespace fs = std::filesystem;

namespace rw {

namespace {
constexpr const char* kSceneExt = ".scene.json";

template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(std::string(e.what()) + " (in a " + what + " listener)");
  }
}
}  // namespace

std::string SceneSystem::SceneNameOf(const fs::path& file) {
  std::string n = file.filename().string();
  const std::string ext = kSceneExt;
  if (n.size() > ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0)
    return n.substr(0, n.size() - ext.size());
  return file.stem().string();
}

// {"scenes": ["Boot.scene.json", "Level01.scene.json", ...]}, paths below Scenes/.
void SceneSystem::ReadBuildList() {
  fs::path dir = DataPaths::PackagedDir() / "Scenes";
  if (buildRead_ && buildFrom_ == DataPaths::PackagedDir()) return;
  buildRead_ = true;
  buildFrom_ = DataPaths::PackagedDir();
  build_.clear();
  fs::path file = dir / "build.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    Log::Error(AssetFile::Label(file) + ": the build list is missing");
    return;
  }
  bool ok = false;
  nlohmann::json doc = AssetFile::ReadJson(file, ok);
  if (!ok) return;
  const std::string label = AssetFile::Label(file);
  auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
  if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) {
    Log::Error(label + ": (file): scenes: expected a list of scene files");
    return;
  }
  for (size_t i = 0; i < scenes->size(); ++i) {
    const nlohmann::json& s = (*scenes)[i];
    std::string rel = s.is_string() ? s.get<std::string>() : "";
    if (rel.empty() || rel.find("..") != std::string::npos || rel.front() == '/') {
      Log::Error(label + ": (file): scenes[" + std::to_string(i) + "]: expected a scene file below Scenes/, got " +
                 s.dump());
      continue;
    }
    BuildEntry e;
    e.file = dir / rel;
    e.name = SceneNameOf(e.file);
    e.relativePath = rel.size() > std::string(kSceneExt).size() && rel.ends_with(kSceneExt)
                         ? rel.substr(0, rel.size() - std::string(kSceneExt).size())
                         : rel;
    build_.push_back(std::move(e));
  }
}

const std::vector<SceneSystem::BuildEntry>& SceneSystem::buildList() {
  ReadBuildList();
  return build_;
}

int SceneSystem::FindInBuildList(const std::string& nameOrPath) {
  const auto& list = buildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == nameOrPath || list[i].relativePath == nameOrPath) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AsyncOperation> SceneSystem::QueueLoad(const fs::path& file, std::string name, int buildIndex,
                                                       LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  PendingLoad p{file, std::move(name), buildIndex, mode};
  World::Current().Get<AsyncLoadQueue>().Add(op, [this, p] { Load(p); });
  return op;
}

std::shared_ptr<AsyncOperation> SceneSystem::QueueUnload(Scene& scene) {
  auto op = std::make_shared<AsyncOperation>();
  int handle = scene.handle;
  World::Current().Get<AsyncLoadQueue>().Add(op, [this, handle] {
    if (Scene* s = World::Current().GetScene(handle); s && s->isLoaded) UnloadNow(*s);
  });
  return op;
}

int SceneSystem::AddLoaded(SceneManager::LoadedListener l) {
  int id = nextListener_++;
  loaded_.emplace(id, std::move(l));
  return id;
}

int SceneSystem::AddUnloaded(SceneManager::UnloadedListener l) {
  int id = nextListener_++;
  unloaded_.emplace(id, std::move(l));
  return id;
}

void SceneSystem::RemoveListener(int id) {
  loaded_.erase(id);
  unloaded_.erase(id);
}

void SceneSystem::Load(const PendingLoad& p) {
  World& w = World::Current();
  Scene& scene = w.CreateScene(p.name, p.buildIndex, p.file.string());
  if (p.mode == LoadSceneMode::Single) {
    scene.isLoaded = false;  // not counted or searched while the others go
    std::vector<int> old;
    for (auto& s : w.scenes())
      if (!s->persistent && s.get() != &scene && s->isLoaded) old.push_back(s->handle);
    for (int h : old)
      if (Scene* s = w.GetScene(h)) UnloadNow(*s);
    scene.isLoaded = true;
    w.SetActiveScene(&scene);
  } else if (w.loadedSceneCount() == 1) {
    w.SetActiveScene(&scene);
  }
  SceneLoader::LoadFile(p.file, &scene);
  auto listeners = loaded_;
  for (auto& [id, l] : listeners)
    if (loaded_.count(id)) Guarded("sceneLoaded", [&, &l = l] { l(scene, p.mode); });
}

void SceneSystem::UnloadNow(Scene& s) {
  World& w = World::Current();
  Scene gone = s;
  gone.roots.clear();
  gone.isLoaded = false;
  w.RemoveScene(s);
  auto listeners = unloaded_;
  for (auto& [id, l] : listeners)
    if (unloaded_.count(id)) Guarded("sceneUnloaded", [&, &l = l] { l(gone); });
}

}  // namespace rw
