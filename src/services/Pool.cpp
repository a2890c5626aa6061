/*
 * Stocks inactive copies of one template and lends them out. Spawn pops the back of the idle
 * stack, allocating more when it is empty, and Despawn deactivates an item and pushes it back.
 * Placing and activating a spawned item is left to Pools. home_ must be set before Initialize,
 * because Allocate parents the new copies under it.
 */
#include "services/Pool.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "services/Pools.h"

using namespace rw;

RW_STRUCT(Pool, f) {
  f.Field("Template", &Pool::Template);
  f.Field("InstancesToPreallocate", &Pool::InstancesToPreallocate);
  f.Field("InstancesToAllocateIfEmpty", &Pool::InstancesToAllocateIfEmpty);
  f.Field("ImposeHardLimit", &Pool::ImposeHardLimit);
  f.Field("HardLimit", &Pool::HardLimit);
  f.Field("CullExcessItems", &Pool::CullExcessItems);
  f.Field("InstancesToMaintainInPool", &Pool::InstancesToMaintainInPool);
  f.Field("CullInterval", &Pool::CullInterval);
  f.Field("AutomaticallyRecycleParticleSystems", &Pool::AutomaticallyRecycleParticleSystems);
  f.Field("PersistBetweenScenes", &Pool::PersistBetweenScenes);
}

void Pool::Initialize() {
  idle_.clear();
  Allocate(InstancesToPreallocate);
}

void Pool::Allocate(int n) {
  GameObject* tpl = Template.get();
  if (!tpl) return;
  // Trims the batch so that the idle stack stays within the limit: with HardLimit 5 and 3 idle, a
  // request for 4 makes 2.
  if (ImposeHardLimit && n + idleCount() > HardLimit) n = HardLimit - idleCount();
  for (int i = 0; i < n; ++i) {
    GameObject* copy = Instantiate(tpl);
    if (!copy) return;
    // Pools::Despawn finds the pool by the item's name, so a copy must carry exactly the
    // template's name.
    copy->SetName(tpl->name());
    copy->transform()->SetParent(home_.get(), !Pools::IsUiRect(copy));
    copy->SetActive(false);
    idle_.emplace_back(copy);
  }
}

GameObject* Pool::Spawn() {
  GameObject* item = nullptr;
  // A successful allocation goes round again and pops from the refilled stack. At the hard limit
  // the loop is not entered and the result is null.
  while (!ImposeHardLimit || outCount_ < HardLimit) {
    // Copies destroyed behind the pool's back are dropped.
    while (!idle_.empty() && !idle_.back()) idle_.pop_back();
    if (!idle_.empty()) {
      ++outCount_;
      item = idle_.back().get();
      idle_.pop_back();
      break;
    }
    int before = idleCount();
    Allocate(InstancesToAllocateIfEmpty);
    if (idleCount() == before) return nullptr;  // nothing could be made: no template, or a limit
  }
  if (!item) return nullptr;
  for (auto& cb : OnSpawnedEvent)
    if (cb) cb(item);
  if (AutomaticallyRecycleParticleSystems) {
    // The item is still inactive here, hence the true argument. A particle emitted at the very end
    // lives on for its lifetime, so 5 seconds of duration plus 2 of lifetime recycles after 7.
    if (auto* ps = item->GetComponentInChildren<ParticleSystem>(true))
      Pools::DespawnAfterDelay(item, ps->duration() + ps->startLifetime());
    else
      Log::Error("Pools: " + item->name() + " has no particle system to recycle by");
  }
  return item;
}

void Pool::Despawn(GameObject* go) {
  go->SetActive(false);
  --outCount_;
  idle_.emplace_back(go);
  for (auto& cb : OnDespawnedEvent)
    if (cb) cb(go);
}

void Pool::CullExcessObjects() {
  if (!CullExcessItems || idleCount() <= InstancesToMaintainInPool) return;
  // lastCullTime_ starts at the lowest float, so the first cull need not wait for the interval.
  if (!(Time::time() > lastCullTime_ + CullInterval)) return;
  lastCullTime_ = Time::time();
  while (idleCount() > InstancesToMaintainInPool) {
    if (GameObject* go = idle_.back().get()) Destroy(go);
    idle_.pop_back();
  }
}

void Pool::ClearBin(bool shouldDestroyAllManagedObjects) {
  while (!idle_.empty()) {
    GameObject* go = idle_.back().get();
    idle_.pop_back();
    // With false, the idle objects stay in the scene and are merely forgotten. Copies that are out
    // are not touched either way.
    if (go && shouldDestroyAllManagedObjects) Destroy(go);
  }
}
