#include "services/AssetManager.h"

#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(AssetManager, GameBase, f) {}

// Set when the manager is made, so loads asked for before its first frame already run.
void AssetManager::Awake() { instance = this; }

void AssetManager::OnDestroy() {
  if (instance.get() == this) Clear();
}

void AssetManager::ClearAssetCache() {
  pathAssetsTab.clear();
  Resources::UnloadUnusedAssets();
}

void AssetManager::Clear() {
  ClearAssetCache();
  instance = nullptr;
}
