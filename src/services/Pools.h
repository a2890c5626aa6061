#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "services/Pool.h"

// The registry of all pools; items are asked for by their template's name and handed
// back by the item's name, which stays the template's name.
class Pools : public rw::Behaviour {
 public:
  std::vector<std::unique_ptr<Pool>> recycleBinCollection;
  float cullExcessObjectsInterval = 10;

  static inline rw::Ref<Pools> Instance;

  static rw::GameObject* Spawn(std::string_view name, rw::Vector3 position = {},
                               rw::Quaternion rotation = rw::Quaternion::identity());
  static rw::GameObject* Spawn(rw::GameObject* go, rw::Vector3 position = {},
                               rw::Quaternion rotation = rw::Quaternion::identity());
  static void Despawn(rw::GameObject* go);
  static void DespawnAfterDelay(rw::GameObject* go, float delayInSeconds);
  // Takes ownership; refused (and logged) when a pool of that template name exists.
  static Pool* ManageRecycleBin(std::unique_ptr<Pool> pool);
  static void RemoveRecycleBin(Pool* recycleBin, bool shouldDestroyAllManagedObjects = true);
  static Pool* GetPool(std::string_view templateName);
  static Pool* GetPool(rw::GameObject* templateGo);
  // Interface items are re-parented without keeping their world placement.
  static bool IsUiRect(const rw::GameObject* go);

  void Awake() override;
  void OnDestroy() override;

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  void Register(Pool* pool);
  rw::GameObject* TakeFrom(Pool* pool, rw::Vector3 position, rw::Quaternion rotation);
  rw::Routine CullRoutine();
  rw::Routine DespawnLater(rw::Ref<rw::GameObject> go, float delay);

  std::unordered_map<uint64_t, Pool*> poolsByTemplate_;
  std::unordered_map<std::string, rw::Ref<rw::GameObject>, NameHash, std::equal_to<>> templatesByName_;
};
