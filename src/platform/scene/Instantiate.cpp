/*
 * Copies a live object hierarchy in two passes, or passes a prefab on to SceneLoader. CopyTree
 * creates the new objects and components recursively, noting each source and its copy in a
 * CloneMap and each component pair in a list. Instantiate then runs the registered field copiers
 * over that list, with the map translating references. One creation batch spans both passes and
 * the final placement.
 */
#include "platform/scene/Instantiate.h"

#include <unordered_map>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

namespace {

class CloneMap : public CloneContext {
 public:
  // An object that has no copy maps to itself, so a field copier can pass any reference through
  // without checking where it points.
  Object* Map(Object* src) override {
    auto it = copies_.find(src);
    return it == copies_.end() ? src : it->second;
  }
  void Add(Object* src, Object* copy) { copies_[src] = copy; }

 private:
  std::unordered_map<Object*, Object*> copies_;
};

struct ComponentPair {
  Component* src;
  Component* dst;
  const TypeInfo* info;
};

// Objects and components first; fields are copied once every copy exists.
GameObject* CopyTree(GameObject* src, Transform* parent, CloneMap& map, std::vector<ComponentPair>& pairs) {
  World& w = World::Current();
  GameObject* go = w.CreateGameObject(src->name());
  if (parent) go->transform()->SetParent(parent, false);
  go->SetLayer(src->layer());
  go->SetTag(src->tag());
  go->SetActive(src->activeSelf());
  Transform* st = src->transform();
  go->transform()->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
  go->transform()->SetLocalScale(st->localScale());
  map.Add(src, go);
  map.Add(st, go->transform());
  for (auto& c : src->components()) {
    // The transform came with the new object and is copied and mapped above, so it must not be
    // added a second time.
    if (c.get() == st || c->destroyPending()) continue;
    const Component& component = *c;  // typeid of a plain reference: nothing to evaluate twice
    const TypeInfo* info = c->typeInfo() ? c->typeInfo() : TypeRegistry::FindByType(typeid(component));
    Component* copy = info && info->create ? TypeRegistry::Create(info->name) : nullptr;
    if (!copy) {
      Log::Error("Instantiate: " + st->Path() + ": the component " + c->TypeName() +
                 " is not a registered type and is not copied");
      continue;
    }
    go->AddComponent(copy);
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) static_cast<Behaviour*>(copy)->SetEnabled(b->enabled());
    map.Add(c.get(), copy);
    pairs.push_back({c.get(), copy, info});
  }
  for (Transform* child : st->children())
    if (!child->gameObject()->destroyPending()) CopyTree(child->gameObject(), go->transform(), map, pairs);
  return go;
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate: the object to copy is null");
    return nullptr;
  }
  World& w = World::Current();
  w.BeginCreationBatch();
  CloneMap map;
  std::vector<ComponentPair> pairs;
  GameObject* copy = CopyTree(original, nullptr, map, pairs);
  // This has to follow the whole of CopyTree: a field on the root may refer to a component deep in
  // the tree, and Map would return the original if that copy were not recorded yet.
  for (const ComponentPair& p : pairs)
    p.info->ForEachField([&](const FieldInfo& f) { f.copy(p.dst, p.src, map); });
  copy->SetName(original->name() + "(Clone)");
  Transform* ot = original->transform();
  Transform* ct = copy->transform();
  // CopyTree left the root with the original's local placement, which the other branch keeps. Here
  // the copy is still without a parent, so world values can be written as local ones: a local
  // scale of 2 under a parent scaled by 3 is written as 6. Parenting comes afterwards and keeps
  // that world placement.
  if (!parent || worldPositionStays) {
    ct->SetPositionAndRotation(ot->position(), ot->rotation());
    ct->SetLocalScale(ot->lossyScale());
    if (parent) ct->SetParent(parent, true);
  } else {
    ct->SetParent(parent, false);
  }
  w.EndCreationBatch();
  return copy;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return SceneLoader::Instantiate(prefab, parent); }

}  // namespace rw
