// Resources: the store of packaged assets by path without extension, with a loader per
// asset type, a shared cache, asynchronous loads finished in the frame's async pass,
// and stand-ins that make a missing asset visible.
// Depends on: core, routines (loads are awaitable), storage (where the packaged folder
// is), log, nlohmann/json.
// Does not: decode images, sounds or fonts itself (render and audio register loaders),
// write files, or load on a thread.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/resources/ResourceRequest.h"

namespace rw {

// The resource store: assets below <packaged>/Resources, addressed by path without
// extension ("UI/Prefab/UIStartPanel"); the asset type picks the file. Loaded assets
// stay cached until UnloadUnusedAssets finds nothing else holding them.
class Resources {
 public:
  using ErasedLoader =
      std::function<std::shared_ptr<void>(const std::filesystem::path& file, const std::string& resourcePath)>;

  // Null and one error line when there is no such asset.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(Load(typeid(T), path));
  }
  // Completes at the earliest in the next frame's async pass.
  template <class T>
  static std::shared_ptr<ResourceRequest<T>> LoadAsync(const std::string& path) {
    auto req = std::make_shared<ResourceRequest<T>>();
    ResourceRequest<T>* raw = req.get();
    Enqueue(req, [raw, path] { raw->asset = Load<T>(path); });
    return req;
  }
  // Every asset of the type below the folder, sub-folders included, in path order.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : LoadAll(typeid(T), folder)) out.push_back(std::static_pointer_cast<T>(a));
    return out;
  }
  // Drops cached assets that nothing outside the store holds any more.
  static void UnloadUnusedAssets();
  // Drops the whole cache (shutdown, tests).
  static void UnloadAll();

  // Adds an asset type. Extensions are tried in the given order ("prefab.json" or
  // ".prefab.json" both work). A loader returns null after logging what was wrong.
  template <class T>
  static bool RegisterLoader(
      std::vector<std::string> extensions,
      std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& resourcePath)> loader) {
    RegisterErased(typeid(T), std::move(extensions),
                   [loader = std::move(loader)](const std::filesystem::path& f, const std::string& p) {
                     return std::static_pointer_cast<void>(loader(f, p));
                   });
    return true;
  }

  // What a scene or prefab field naming a missing asset of the type gets instead of
  // null, so that the fault shows on screen (the magenta texture). None by default.
  template <class T>
  static bool RegisterStandIn(std::function<std::shared_ptr<T>()> make) {
    RegisterErasedStandIn(typeid(T), [make = std::move(make)] { return std::static_pointer_cast<void>(make()); });
    return true;
  }

  // Marks an asset type whose files are worth loading before a scene that names them is
  // built (parsed files: materials, animations), for ReadAhead.
  static void MarkReadAhead(std::type_index type);
  // Loads, into the cache, the asset of every marked type that `path` names a file of.
  // Paths of other types, or of no file, are passed over without a word.
  static void ReadAhead(std::string_view path);
  // Type-erased forms (the scene loader's asset fields).
  static std::shared_ptr<void> Load(std::type_index type, std::string_view path);
  // Like Load, but says what went wrong in `why` instead of logging it.
  static std::shared_ptr<void> TryLoad(std::type_index type, std::string_view path, std::string& why);
  static std::vector<std::shared_ptr<void>> LoadAll(std::type_index type, std::string_view folder);
  static bool HasLoader(std::type_index type);
  static void RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
  static void RegisterErasedStandIn(std::type_index type, std::function<std::shared_ptr<void>()> make);
  // Null for types without a stand-in.
  static std::shared_ptr<void> StandIn(std::type_index type);

  // <packaged>/Resources.
  static std::filesystem::path Root();
  static int cachedCount();

 private:
  static void Enqueue(std::shared_ptr<AsyncOperation> op, std::function<void()> load);
};

}  // namespace rw
