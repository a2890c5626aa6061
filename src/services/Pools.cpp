/*
 * Routes spawn and despawn requests to the pool of the matching template. A name leads through
 * templatesByName_ to the template, whose key finds the pool in poolsByTemplate_; those maps do
 * not own pools, recycleBinCollection does. Awake publishes Instance and registers the loaded
 * pools, and the static calls work through Instance. A spawned item is detached, placed and then
 * activated, while a returned one goes back under the registry's transform.
 */
#include "services/Pools.h"

#include <algorithm>

#include "platform/canvas/RectTransform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/scene/Instantiate.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

// The registry holds its pools by pointer so that callers may keep one across
// ManageRecycleBin; in files the list reads like a list of plain records.
template <>
struct rw::FieldCodec<std::unique_ptr<Pool>> {
  static void Read(std::unique_ptr<Pool>& out, const nlohmann::json& v, LoadContext& ctx) {
    out = std::make_unique<Pool>();
    FieldCodec<Pool>::Read(*out, v, ctx);
  }
  static void Copy(std::unique_ptr<Pool>& d, const std::unique_ptr<Pool>& s, CloneContext& ctx) {
    // A null source still gives a default Pool, so a cloned list has no null entries.
    d = std::make_unique<Pool>();
    if (s) FieldCodec<Pool>::Copy(*d, *s, ctx);
  }
};

RW_COMPONENT(Pools, Behaviour, f) {
  f.Field("recycleBinCollection", &Pools::recycleBinCollection);
  f.Field("cullExcessObjectsInterval", &Pools::cullExcessObjectsInterval);
}

bool Pools::IsUiRect(const GameObject* go) { return go->GetComponent<RectTransform>() != nullptr; }

namespace {
void PutUnder(GameObject* go, Transform* parent) {
  go->transform()->SetParent(parent, !Pools::IsUiRect(go));
}
}  // namespace

void Pools::Awake() {
  Instance = this;
  for (auto& pool : recycleBinCollection) {
    // A pool without a template has no key or name to be registered under.
    if (!pool || !pool->Template) continue;
    pool->home_ = transform();
    pool->Initialize();
    Register(pool.get());
  }
  // An interval of zero or less turns periodic culling off.
  if (cullExcessObjectsInterval > 0) StartCoroutine(CullRoutine());
}

void Pools::OnDestroy() {
  // Another registry may have taken over Instance by now, and its reference must stay.
  if (Instance.get() == this) Instance = nullptr;
}

void Pools::Register(Pool* pool) {
  // A second pool with the same template or name replaces the earlier entry, so lookups then reach
  // the newer pool.
  poolsByTemplate_[pool->Template.key()] = pool;
  templatesByName_[pool->Template->name()] = pool->Template;
}

Routine Pools::CullRoutine() {
  // This interval sets how often the pools are asked; a pool's own CullInterval can still hold a
  // cull back.
  for (;;) {
    for (auto& pool : recycleBinCollection)
      if (pool) pool->CullExcessObjects();
    co_await WaitForSeconds(cullExcessObjectsInterval);
  }
}

Pool* Pools::GetPool(std::string_view templateName) {
  Pools* self = Instance.get();
  if (!self) return nullptr;
  // NameHash is transparent, so the view is looked up without building a string.
  auto it = self->templatesByName_.find(templateName);
  if (it == self->templatesByName_.end()) return nullptr;
  auto p = self->poolsByTemplate_.find(it->second.key());
  return p == self->poolsByTemplate_.end() ? nullptr : p->second;
}

Pool* Pools::GetPool(GameObject* templateGo) {
  Pools* self = Instance.get();
  if (!self || !templateGo) return nullptr;
  auto p = self->poolsByTemplate_.find(Ref<GameObject>(templateGo).key());
  return p == self->poolsByTemplate_.end() ? nullptr : p->second;
}

GameObject* Pools::TakeFrom(Pool* pool, Vector3 position, Quaternion rotation) {
  GameObject* item = pool->Spawn();
  if (!item) return nullptr;
  PutUnder(item, nullptr);
  item->transform()->SetPositionAndRotation(position, rotation);
  // Activation comes last, so code that runs on enabling sees the final placement. The pool's
  // spawn callbacks have run earlier, on the inactive item.
  item->SetActive(true);
  return item;
}

GameObject* Pools::Spawn(std::string_view name, Vector3 position, Quaternion rotation) {
  Pools* self = Instance.get();
  Pool* pool = GetPool(name);
  if (!self || !pool) {
    Log::Error("Pools: no pool named \"" + std::string(name) + "\"");
    return nullptr;
  }
  return self->TakeFrom(pool, position, rotation);
}

GameObject* Pools::Spawn(GameObject* go, Vector3 position, Quaternion rotation) {
  if (!go) return nullptr;
  // GetPool returns a pool only when Instance is set, so it needs no check here.
  if (Pool* pool = GetPool(go)) return Instance->TakeFrom(pool, position, rotation);
  Log::Warning("Pools: no pool for template \"" + go->name() + "\", making a plain copy");
  GameObject* copy = Instantiate(go);
  if (!copy) return nullptr;
  PutUnder(copy, nullptr);
  copy->transform()->SetPositionAndRotation(position, rotation);
  return copy;
}

void Pools::Despawn(GameObject* go) {
  if (!go) return;
  // An item renamed while out no longer finds its pool and is destroyed, as is any object whose
  // name no pool has.
  Pool* pool = GetPool(go->name());
  if (!pool) {
    Destroy(go);
    return;
  }
  pool->Despawn(go);
  PutUnder(go, Instance->transform());
}

void Pools::DespawnAfterDelay(GameObject* go, float delayInSeconds) {
  Pools* self = Instance.get();
  if (!go) return;
  if (!self) {
    // Without a registry there is no behaviour to run the coroutine on, so the object is destroyed
    // after the delay instead of pooled.
    Destroy(go, delayInSeconds);
    return;
  }
  self->StartCoroutine(self->DespawnLater(go, delayInSeconds));
}

// The reference is taken by value so that it lasts through the wait; if the object is destroyed
// meanwhile, nothing is despawned.
Routine Pools::DespawnLater(Ref<GameObject> go, float delay) {
  co_await WaitForSeconds(delay);
  if (GameObject* g = go.get()) Despawn(g);
}

Pool* Pools::ManageRecycleBin(std::unique_ptr<Pool> pool) {
  Pools* self = Instance.get();
  if (!self || !pool || !pool->Template) return nullptr;
  // A refused pool is still owned by the parameter, so it is destroyed on return and the caller
  // must not keep using it.
  if (GetPool(pool->Template->name())) {
    Log::Error("Pools: a pool for \"" + pool->Template->name() + "\" is already managed");
    return nullptr;
  }
  // This pointer stays valid when the list grows, since only the owning pointers move.
  Pool* p = pool.get();
  self->recycleBinCollection.push_back(std::move(pool));
  p->home_ = self->transform();
  p->Initialize();
  self->Register(p);
  return p;
}

void Pools::RemoveRecycleBin(Pool* recycleBin, bool shouldDestroyAllManagedObjects) {
  Pools* self = Instance.get();
  if (!self || !recycleBin || !recycleBin->Template) return;
  auto it = self->templatesByName_.find(recycleBin->Template->name());
  if (it == self->templatesByName_.end()) return;
  self->poolsByTemplate_.erase(it->second.key());
  self->templatesByName_.erase(it);
  auto& bins = self->recycleBinCollection;
  auto owned = std::find_if(bins.begin(), bins.end(), [&](auto& p) { return p.get() == recycleBin; });
  if (owned == bins.end()) return;
  // Ownership is taken out of the list first so that the pool can still empty itself. It is freed
  // on return, which leaves recycleBin dangling. Copies still out find no pool when despawned
  // later and are destroyed.
  std::unique_ptr<Pool> keep = std::move(*owned);
  bins.erase(owned);
  keep->ClearBin(shouldDestroyAllManagedObjects);
}
