#include "platform/resources/Resources.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <set>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/AssetFile.h"
#include "platform/resources/JsonAsset.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/AsyncLoadQueue.h"
#include "platform/resources/TextAsset.h"
#include "platform/storage/DataPaths.h"

namespace fs = std::filesystem;

namespace rw {

namespace {

struct LoaderEntry {
  std::string typeName;
  std::vector<std::string> extensions;
  Resources::ErasedLoader load;
  bool readAhead = false;  // see Resources::MarkReadAhead
};

struct Store {
  std::map<std::type_index, LoaderEntry> loaders;
  std::map<std::type_index, std::function<std::shared_ptr<void>()>> standIns;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
  fs::path cacheRoot;  // the root the cache was filled from
};

std::string LastSegment(const std::string& path) {
  auto p = path.rfind('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

// Keeps what follows the last "::", so rw::Prefab reads as Prefab in messages. If demangling
// fails, the raw name is used.
std::string ReadableTypeName(std::type_index t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string n = status == 0 && d ? d : t.name();
  // __cxa_demangle allocates with malloc, so the result is released with free, which also accepts
  // the null of a failure.
  std::free(d);
  if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
  return n;
}

// Takes the store as a parameter because it runs inside the initialiser of TheStore's static,
// where calling TheStore() again would re-enter that initialiser.
void AddBuiltins(Store& s) {
  auto text = [](const fs::path& f, const std::string& path) -> std::shared_ptr<void> {
    auto a = std::make_shared<TextAsset>();
    if (!AssetFile::ReadText(f, a->text)) {
      Log::Error(AssetFile::Label(f) + ": cannot be read");
      return nullptr;
    }
    a->name = LastSegment(path);
    a->bytes.assign(a->text.begin(), a->text.end());
    return a;
  };
  auto json = [](const fs::path& f, const std::string& path) -> std::shared_ptr<void> {
    bool ok = false;
    auto a = std::make_shared<JsonAsset>();
    a->value = AssetFile::ReadJson(f, ok);
    if (!ok) return nullptr;
    a->name = LastSegment(path);
    return a;
  };
  // A broken prefab still loads (empty, already reported), so every object that names
  // it is built with defaults instead of repeating the complaint.
  auto prefab = [](const fs::path& f, const std::string& path) -> std::shared_ptr<void> {
    bool ok = false;
    auto p = std::make_shared<Prefab>();
    p->path = path;
    p->file = AssetFile::Label(f);
    p->root = AssetFile::ReadJson(f, ok);
    p->name = LastSegment(path);
    // When the read failed, `ok` is false and root is already null, so no second error is logged.
    if (ok && !p->root.is_object()) {
      Log::Error(p->file + ": a prefab file holds one object entry, got " +
                 (p->root.is_array() ? std::string("a list") : std::string("something else")));
      p->root = nullptr;
    }
    // Only a string "name" replaces the path's last segment. The test for an object also keeps the
    // null root of a broken prefab away from find.
    if (p->root.is_object())
      if (auto n = p->root.find("name"); n != p->root.end() && n->is_string()) p->name = n->get<std::string>();
    return p;
  };
  // Extensions are tried in this order, and the type decides which file a path means: "Crowd/Fan"
  // is Crowd/Fan.prefab.json as a Prefab but Crowd/Fan.json as a JsonAsset.
  s.loaders[typeid(TextAsset)] = {"TextAsset", {".txt", ".bytes", ".json"}, text};
  s.loaders[typeid(JsonAsset)] = {"JsonAsset", {".json"}, json};
  s.loaders[typeid(Prefab)] = {"Prefab", {".prefab.json"}, prefab};
}

// Built on the first call, so loaders registered during static initialisation find the store ready
// whatever order the source files are initialised in.
Store& TheStore() {
  static Store s = [] {
    Store st;
    AddBuiltins(st);
    return st;
  }();
  return s;
}

// "res:UI/Prefab/X" and "UI/Prefab/X" name the same asset. Paths stay inside the
// store: no absolute paths, no "..".
bool NormalisePath(std::string_view in, std::string& out, std::string& why) {
  if (in.substr(0, 4) == "res:") in.remove_prefix(4);
  out.assign(in);
  while (!out.empty() && out.back() == '/') out.pop_back();
  if (!out.empty() && out.front() == '/') {
    why = "resource paths are relative to the Resources folder: \"" + out + "\"";
    return false;
  }
  // Compares whole segments: "UI/../X" is refused at its second segment, while a name such as
  // "a..b" passes. After the last segment, start is one past the length and the loop ends.
  size_t start = 0;
  while (start <= out.size()) {
    size_t end = out.find('/', start);
    if (end == std::string::npos) end = out.size();
    if (out.compare(start, end - start, "..") == 0) {
      why = "resource path leaves the Resources folder: \"" + out + "\"";
      return false;
    }
    start = end + 1;
  }
  return true;
}

// Cache keys hold paths relative to the root, so without this an asset from the former root would
// answer for the same path under the new one.
void CheckRoot(Store& s) {
  fs::path root = Resources::Root();
  if (root != s.cacheRoot) {
    s.cache.clear();
    s.cacheRoot = root;
  }
}

}  // namespace

fs::path Resources::Root() { return DataPaths::PackagedDir() / "Resources"; }

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader) {
  for (auto& e : extensions)
    if (!e.empty() && e.front() != '.') e.insert(e.begin(), '.');
  // Registering a type again replaces its whole entry, which also resets readAhead to false.
  // MarkReadAhead therefore has to come after registration; for an unknown type it does nothing.
  TheStore().loaders[type] = {ReadableTypeName(type), std::move(extensions), std::move(loader)};
}

void Resources::MarkReadAhead(std::type_index type) {
  if (auto l = TheStore().loaders.find(type); l != TheStore().loaders.end()) l->second.readAhead = true;
}

void Resources::ReadAhead(std::string_view rawPath) {
  Store& s = TheStore();
  CheckRoot(s);
  std::string path, why;
  if (!NormalisePath(rawPath, path, why) || path.empty()) return;
  const fs::path root = Root();
  for (const auto& [type, entry] : s.loaders) {
    if (!entry.readAhead || s.cache.count({type, path})) continue;
    for (const std::string& ext : entry.extensions) {
      std::error_code ec;
      // Looks for a file first, so a marked type without one is skipped. TryLoad goes through the
      // extensions itself, so one call per type is enough.
      if (!fs::is_regular_file(root / (path + ext), ec)) continue;
      TryLoad(type, path, why);
      break;
    }
  }
}

void Resources::RegisterErasedStandIn(std::type_index type, std::function<std::shared_ptr<void>()> make) {
  TheStore().standIns[type] = std::move(make);
}

// Calls the registered function on each request; the store does not keep what it returns.
std::shared_ptr<void> Resources::StandIn(std::type_index type) {
  const Store& s = TheStore();
  auto it = s.standIns.find(type);
  return it == s.standIns.end() ? nullptr : it->second();
}

bool Resources::HasLoader(std::type_index type) { return TheStore().loaders.count(type) > 0; }

std::shared_ptr<void> Resources::TryLoad(std::type_index type, std::string_view rawPath, std::string& why) {
  Store& s = TheStore();
  CheckRoot(s);
  auto l = s.loaders.find(type);
  if (l == s.loaders.end()) {
    why = "no loader for assets of type " + ReadableTypeName(type);
    return nullptr;
  }
  std::string path;
  if (!NormalisePath(rawPath, path, why)) return nullptr;
  if (path.empty()) {
    why = "empty resource path";
    return nullptr;
  }
  auto key = std::make_pair(type, path);
  // A hit returns before the disk is touched, so callers share one object, and changes made to it
  // are seen by all of them.
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;

  const LoaderEntry& entry = l->second;
  fs::path root = Root();
  for (const std::string& ext : entry.extensions) {
    fs::path file = root / (path + ext);
    std::error_code ec;
    // With the error_code form, a failed file query counts as "not this extension" instead of
    // throwing.
    if (!fs::is_regular_file(file, ec)) continue;
    // The first existing file decides: if its loader fails, later extensions are not tried.
    std::shared_ptr<void> asset = entry.load(file, path);
    if (!asset) {
      why = entry.typeName + " \"" + path + "\" could not be loaded";
      return nullptr;
    }
    // Only successes are cached, so a failed load is attempted again at the next request. A broken
    // prefab comes back non-null and is therefore cached.
    s.cache[key] = asset;
    return asset;
  }
  std::string tried;
  for (const std::string& ext : entry.extensions) tried += (tried.empty() ? "" : ", ") + path + ext;
  why = "no " + entry.typeName + " \"" + path + "\" (looked for " + tried + " in " + root.string() + ")";
  return nullptr;
}

std::shared_ptr<void> Resources::Load(std::type_index type, std::string_view path) {
  std::string why;
  std::shared_ptr<void> a = TryLoad(type, path, why);
  if (!a) Log::Error("Resources.Load: " + why);
  return a;
}

std::vector<std::shared_ptr<void>> Resources::LoadAll(std::type_index type, std::string_view rawFolder) {
  std::vector<std::shared_ptr<void>> out;
  Store& s = TheStore();
  auto l = s.loaders.find(type);
  std::string folder, why;
  if (l == s.loaders.end() || !NormalisePath(rawFolder, folder, why)) {
    // `why` is still empty when the loader was missing, because the path check is then never
    // reached.
    Log::Error("Resources.LoadAll: " + (why.empty() ? "no loader for assets of type " + ReadableTypeName(type) : why));
    return out;
  }
  fs::path dir = folder.empty() ? Root() : Root() / folder;
  std::error_code ec;
  // A folder that does not exist gives an empty list without an error line.
  if (!fs::is_directory(dir, ec)) return out;
  // The set sorts the paths and merges files that differ only in extension: for TextAsset, a.txt
  // and a.json both become "a", which is loaded once, from a.txt.
  std::set<std::string> paths;
  const fs::path root = Root();
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // Taken relative to the root, not to the folder being searched, so the path gives the same
    // cache key as a direct Load.
    std::string rel = it->path().lexically_relative(root).generic_string();
    for (const std::string& ext : l->second.extensions)
      if (rel.size() > ext.size() && rel.compare(rel.size() - ext.size(), ext.size(), ext) == 0) {
        paths.insert(rel.substr(0, rel.size() - ext.size()));
        break;
      }
  }
  // An asset that fails to load is logged by Load and left out of the list.
  for (const std::string& p : paths)
    if (auto a = Load(type, p)) out.push_back(std::move(a));
  return out;
}

void Resources::UnloadUnusedAssets() {
  Store& s = TheStore();
  // An asset may hold others (a material its texture): repeat until nothing goes.
  for (bool removed = true; removed;) {
    removed = false;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
      // A count of one is the cache's own reference. If a texture is visited before the material
      // holding it, its count is 2 and it stays; once the material is erased, the next round finds
      // 1 and drops it.
      if (it->second.use_count() == 1) {
        it = s.cache.erase(it);
        removed = true;
      } else {
        ++it;
      }
    }
  }
}

// Assets still held elsewhere stay alive, but the next Load of their path makes a new object.
void Resources::UnloadAll() { TheStore().cache.clear(); }

int Resources::cachedCount() { return static_cast<int>(TheStore().cache.size()); }

void Resources::Enqueue(std::shared_ptr<AsyncOperation> op, std::function<void()> load) {
  // Without a world there is no async pass to finish the load, so it runs here and the request is
  // already done when LoadAsync returns.
  if (!World::HasCurrent()) {
    load();
    op->Complete();
    return;
  }
  // The load function from LoadAsync holds only a raw pointer to the request; the `op` queued
  // beside it keeps the request alive until the load has run.
  World::Current().Get<AsyncLoadQueue>().Add(std::move(op), std::move(load));
}

}  // namespace rw
