/*
 * Loads assets by path and keeps the asynchronously loaded ones in a static table. LoadAssetAsync
 * answers from the table when it can and otherwise starts DoGetAsset as a coroutine on the running
 * instance, which stores the result and hands it to the callback. LoadAsset reads the same table
 * but never adds to it.
 */
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/resources/Resources.h"
#include "shell/GameBase.h"
#include "shell/Logger.h"

// A thin front on the resource store that caches what was loaded asynchronously, so a
// second request for the same path is answered at once. The store is typed, so every
// load names its asset type; a cache entry answers requests of its own type only.
class AssetManager : public GameBase {
 public:
  // The pointer is type-erased, so the type is kept beside it to make the cast in Cached valid.
  struct CachedAsset {
    std::type_index type = typeid(void);
    std::shared_ptr<void> asset;
  };
  // Keyed by path alone: loading a path again as another type replaces the earlier entry.
  static inline std::unordered_map<std::string, CachedAsset> pathAssetsTab;
  static inline rw::Ref<AssetManager> instance;

  template <class T>
  static void LoadAssetAsync(const std::string& assetPath,
                             std::function<void(std::shared_ptr<T>)> onGetAsset) {
    if (assetPath.empty()) return Logger::LogError("AssetManager GetAssets  assetPath is null!");
    if (!onGetAsset) return Logger::LogError("AssetManager GetAssets onGetAsset is null!");
    // On a hit the callback runs before this call returns, so callers must have their state ready
    // beforehand.
    if (auto cached = Cached<T>(assetPath)) return Deliver(onGetAsset, cached);
    // The coroutine needs a live component to run on; without one the callback is never called.
    if (!instance)
      return Logger::LogError("AssetManager  DoGetAsset no AssetManager is running, path = " +
                              assetPath);
    instance->StartCoroutine(DoGetAsset<T>(assetPath, std::move(onGetAsset)));
  }

  // The cached asset, or a synchronous load that is not cached.
  template <class T>
  static std::shared_ptr<T> LoadAsset(const std::string& assetPath) {
    if (assetPath.empty()) {
      Logger::LogError("AssetManager GetAssets  assetPath is null!");
      return nullptr;
    }
    if (auto cached = Cached<T>(assetPath)) return cached;
    return rw::Resources::Load<T>(assetPath);
  }

  // Goes straight to the store, neither reading nor filling the cache.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAllAssetsSync(const std::string& assetDir) {
    if (assetDir.empty()) {
      Logger::LogError("AssetManager GetAllAssets  assetDir is null!");
      return {};
    }
    return rw::Resources::LoadAll<T>(assetDir);
  }

  static void ClearAssetCache();
  static void Clear();

  void Awake() override;
  void OnDestroy() override;

 private:
  template <class T>
  static std::shared_ptr<T> Cached(const std::string& path) {
    auto it = pathAssetsTab.find(path);
    // A type mismatch counts as a miss, so the caller loads the asset afresh.
    if (it == pathAssetsTab.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(it->second.asset);
  }

  // Exceptions from the callback are logged here and do not reach the requester or the loading
  // coroutine.
  template <class T>
  static void Deliver(const std::function<void(std::shared_ptr<T>)>& cb,
                      const std::shared_ptr<T>& asset) {
    try {
      cb(asset);
    } catch (const std::exception& e) {
      Logger::LogException(e);
    } catch (...) {
      Logger::LogException(std::current_exception());
    }
  }

  // Path and callback are taken by value because the coroutine outlives the caller's arguments.
  // Two requests made before the first one finishes each start a load.
  template <class T>
  static rw::Routine DoGetAsset(std::string path,
                                std::function<void(std::shared_ptr<T>)> onGetAsset) {
    auto req = rw::Resources::LoadAsync<T>(path);
    co_await rw::Wait(req);
    // A failed load is logged and caches nothing; the callback is not told.
    if (!req->asset) {
      Logger::LogError("AssetManager  DoGetAsset can not get asset for path = " + path);
      co_return;
    }
    // Stored before delivery, so a callback asking for the same path hits the cache.
    pathAssetsTab[path] = CachedAsset{typeid(T), req->asset};
    Deliver(onGetAsset, req->asset);
  }
};
