/*
 * Turns queued requests into changes to the current World. QueueLoad and QueueUnload only hand a
 * closure to the AsyncLoadQueue; when a load runs, it creates the scene, unloads the others in
 * single mode, gets the document, has SceneLoader build it and then calls the listeners. The
 * prepared_ slot ties Prepare to Load: Prepare fills it ahead, and Load empties it, then puts the
 * document back after a build that may be repeated. Lookups by index or name go through the build
 * list, which is read on first use.
 */
#include "platform/scene/SceneSystem.h"

#include <chrono>
#include <set>

#include "platform/log/Log.h"
#include "platform/resources/AssetFile.h"
#include "platform/resources/AsyncLoadQueue.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/DataPaths.h"

namespace fs = std::filesystem;

namespace rw {

namespace {
constexpr const char* kSceneExt = ".scene.json";

using Clock = std::chrono::steady_clock;

// Moves t on to now as well, so that consecutive calls in Load time back-to-back stages with one
// variable.
double MsSince(Clock::time_point& t) {
  const Clock::time_point now = Clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - t).count();
  t = now;
  return ms;
}

// Loads every prefab an entry names, inside prefabs too, and the parsed assets their
// fields name (see Resources::ReadAhead), into the resource cache. What
// cannot be loaded is left for the build to report.
void WarmAssets(const nlohmann::json& j, std::set<std::string>& seen) {
  if (j.is_array()) {
    for (const auto& e : j) WarmAssets(e, seen);
    return;
  }
  if (j.is_string()) {
    // Other assets a component names (materials, animations) are read ahead by type.
    const std::string& s = j.get_ref<const std::string&>();
    if (s.starts_with("res:") && seen.insert(s).second) Resources::ReadAhead(s);
    return;
  }
  if (!j.is_object()) return;
  // The set `seen` is shared by the whole walk, so each name is loaded once and prefabs that name
  // each other cannot recurse without end.
  if (auto ref = j.find("prefab"); ref != j.end() && ref->is_string() && seen.insert(ref->get<std::string>()).second) {
    std::string why;
    auto prefab = std::static_pointer_cast<Prefab>(Resources::TryLoad(typeid(Prefab), ref->get<std::string>(), why));
    if (prefab) WarmAssets(prefab->root, seen);
  }
  // The prefab's own name was dealt with above; walking it again could send it through the "res:"
  // branch as a plain asset.
  for (const auto& [key, value] : j.items())
    if (key != "prefab") WarmAssets(value, seen);
}

// A std::exception stops only the listener that threw it; the calling loop goes on to the next
// one.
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
  // stem() alone removes only ".json" and would leave "Level01.scene", so the double extension is
  // cut by length. Other files fall back to stem().
  if (n.size() > ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0)
    return n.substr(0, n.size() - ext.size());
  return file.stem().string();
}

// {"scenes": ["Boot.scene.json", "Level01.scene.json", ...]}, paths below Scenes/.
void SceneSystem::ReadBuildList() {
  fs::path dir = DataPaths::PackagedDir() / "Scenes";
  // The list is cached for one packaged folder and read again when that folder changes. The flag
  // is set before the file is opened, so a missing or malformed list is logged once and then stays
  // empty.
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
      // A refused entry leaves no gap: if entry 1 of four is refused, entry 2 gets build index 1.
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
  // The first match in list order wins. Two scenes of the same name in different folders are told
  // apart by relative path.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == nameOrPath || list[i].relativePath == nameOrPath) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AsyncOperation> SceneSystem::QueueLoad(const fs::path& file, std::string name, int buildIndex,
                                                       LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  PendingLoad p{file, std::move(name), buildIndex, mode};
  // The request is captured by value, because the closure runs after the caller's arguments may be
  // gone.
  World::Current().Get<AsyncLoadQueue>().Add(op, [this, p] { Load(p); });
  return op;
}

std::shared_ptr<AsyncOperation> SceneSystem::QueueUnload(Scene& scene) {
  auto op = std::make_shared<AsyncOperation>();
  // The handle is kept instead of the reference: the scene may be removed before the closure runs,
  // and the lookup then finds nothing to unload.
  int handle = scene.handle;
  World::Current().Get<AsyncLoadQueue>().Add(op, [this, handle] {
    if (Scene* s = World::Current().GetScene(handle); s && s->isLoaded) UnloadNow(*s);
  });
  return op;
}

int SceneSystem::AddLoaded(SceneManager::LoadedListener l) {
  // Both listener maps draw ids from this one counter, so RemoveListener can erase from both
  // without knowing the kind.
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

// Fills only the time and size of `p`; its file and document are left alone.
bool SceneSystem::Stamp(const fs::path& file, Prepared& p) {
  std::error_code ec;
  p.written = fs::last_write_time(file, ec);
  if (!ec) p.size = fs::file_size(file, ec);
  return !ec;
}

void SceneSystem::Prepare(int buildIndex) {
  const auto& list = buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return;
  const fs::path& file = list[buildIndex].file;
  Prepared next;
  // The stamp is taken before the text is read, so a change during the read shows up as a mismatch
  // in TakePrepared.
  if (!Stamp(file, next)) return;
  if (prepared_.file == file && prepared_.written == next.written && prepared_.size == next.size) return;
  prepared_ = {};
  std::string text;
  if (!AssetFile::ReadText(file, text)) return;
  // Parsed without a word: a file that fails is read again by its load, which reports it.
  try {
    // Comments are accepted and exceptions turned off; a syntax error gives a discarded value,
    // tested below.
    next.doc = nlohmann::json::parse(text, nullptr, false, true);
  } catch (const nlohmann::json::exception&) {
    return;
  }
  if (next.doc.is_discarded()) return;
  std::set<std::string> seen;
  WarmAssets(next.doc, seen);
  // A non-empty file is what marks the slot as filled, so it is set only once the document is
  // usable.
  next.file = file;
  prepared_ = std::move(next);
}

bool SceneSystem::TakePrepared(const fs::path& file, Prepared& out) {
  Prepared held = std::move(prepared_);
  // Cleared explicitly, since a moved-from struct may keep its old values.
  prepared_ = {};
  Prepared now;
  if (held.file.empty() || held.file != file || !Stamp(file, now)) return false;
  if (now.written != held.written || now.size != held.size) return false;
  out = std::move(held);
  return true;
}

void SceneSystem::Load(const PendingLoad& p) {
  World& w = World::Current();
  lastTimes_ = {};
  Clock::time_point t = Clock::now();
  Scene& scene = w.CreateScene(p.name, p.buildIndex, p.file.string());
  if (p.mode == LoadSceneMode::Single) {
    scene.isLoaded = false;  // not counted or searched while the others go
    // Handles are collected first, so the walk over w.scenes() has ended before UnloadNow removes
    // anything. Each is looked up again, as a listener may have changed the scenes meanwhile.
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
  lastTimes_.unload = MsSince(t);
  // The document stays held after the build, so that a reload (a restart after a
  // loss) does not read the file again.
  Prepared used;
  bool ok = lastTimes_.prepared = TakePrepared(p.file, used);
  if (!ok) {
    const bool stamped = Stamp(p.file, used);
    used.doc = AssetFile::ReadJson(p.file, ok);
    lastTimes_.read = MsSince(t);
    // Without a stamp the file stays empty, which keeps this document from being held below.
    used.file = stamped ? p.file : fs::path();
  }
  // When reading failed, nothing is built, but the scene stays and the listeners still run.
  if (ok) SceneLoader::LoadDocument(used.doc, AssetFile::Label(p.file), &scene);
  lastTimes_.build = MsSince(t);
  if (ok && p.buildIndex >= 0 && !used.file.empty()) prepared_ = std::move(used);
  // Listeners may add or remove others while being called, so a copy is walked. The count() test
  // skips those removed during the round; added ones wait for the next load.
  auto listeners = loaded_;
  // The handler is captured through its own name: clang before 16 cannot capture a
  // structured binding.
  for (auto& [id, l] : listeners)
    if (loaded_.count(id)) Guarded("sceneLoaded", [&, &handler = l] { handler(scene, p.mode); });
  lastTimes_.listeners = MsSince(t);
}

void SceneSystem::UnloadNow(Scene& s) {
  World& w = World::Current();
  // Copied before RemoveScene, after which `s` must not be used. The roots are cleared so that
  // listeners get no pointers to removed objects.
  Scene gone = s;
  gone.roots.clear();
  gone.isLoaded = false;
  w.RemoveScene(s);
  auto listeners = unloaded_;
  for (auto& [id, l] : listeners)
    if (unloaded_.count(id)) Guarded("sceneUnloaded", [&, &handler = l] { handler(gone); });
}

}  // namespace rw
