/*
 * Builds game objects, owns their components and spreads activity changes down the hierarchy. Two
 * process-wide counters record changes: each object copies the component counter when its own list
 * changes, while the structure counter is read directly. Activation updates flags across the
 * subtree before the world is told about each changed object. Creating an object needs a current
 * world with an active scene, because the new object is listed among that scene's roots.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace rw {

namespace {
uint64_t g_componentChanges = 0;
uint64_t g_structureChanges = 0;
}  // namespace

uint64_t GameObject::structureVersion() { return g_structureChanges; }
void GameObject::TouchStructure() { ++g_structureChanges; }

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  transform_ = new Transform();
  transform_->gameObject_ = this;
  // The transform takes index 0 without going through Attach, so OnComponentAdded is not called
  // for it and the reverse teardown reaches it last.
  components_.emplace_back(transform_);
  componentsVersion_ = ++g_componentChanges;
  World& w = World::Current();
  Scene* s = w.activeScene();
  s->roots.push_back(this);
  sceneHandle_ = s->handle;
}

GameObject::~GameObject() {
  ++g_structureChanges;
  // Components go in reverse order of addition; the transform last.
  while (!components_.empty()) components_.pop_back();
}

Scene* GameObject::scene() const {
  // The handle is read from the topmost parent; a child's own value is ignored.
  const GameObject* root = transform_->root()->gameObject();
  return World::HasCurrent() ? World::Current().GetScene(root->sceneHandle_) : nullptr;
}

void GameObject::Attach(Component* c) {
  c->gameObject_ = this;
  components_.emplace_back(c);
  componentsVersion_ = ++g_componentChanges;
  ++g_structureChanges;
  World::Current().OnComponentAdded(c);
}

void GameObject::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
  componentsVersion_ = ++g_componentChanges;
  ++g_structureChanges;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  // A root has no parent to hold it back, so it counts as having an active one.
  UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;  // the subtree below keeps its state
  ++g_structureChanges;
  // Flags first for the whole subtree, so hooks see a consistent hierarchy.
  World& w = World::Current();
  ScratchLists<GameObject*>::Lease changed(w.activationChanges());
  struct Walk {
    static void Run(GameObject* g, bool parentOn, std::vector<GameObject*>& out) {
      bool on = parentOn && g->activeSelf_;
      // An unchanged object ends the walk on its branch: when a parent turns on, a child with
      // activeSelf_ false stays off, along with everything below it.
      if (on == g->activeInHierarchy_) return;
      g->activeInHierarchy_ = on;
      out.push_back(g);
      for (Transform* c : g->transform_->children()) Run(c->gameObject(), on, out);
    }
  };
  Walk::Run(this, parentActive, *changed);
  // One value serves the whole list, since the walk collects just the objects that flipped the
  // same way as this one. Parents come before their children.
  for (GameObject* g : *changed) w.OnActiveChanged(g, now);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World& w = World::Current();
  if (nameOrPath.find('/') != std::string_view::npos) {
    size_t slash = nameOrPath.find('/');
    std::string_view rootName = nameOrPath.substr(0, slash);
    // Only the first slash splits: "a/b/c" looks for root "a" and then "b/c" beneath it. A
    // matching root without that path does not end the search; later roots of the same name are
    // still tried.
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (auto& s : w.scenes())
      if (s->isLoaded)
        for (GameObject* r : s->roots)
          if (r->activeInHierarchy() && r->name() == rootName)
            if (Transform* t = r->transform()->Find(rest); t && t->gameObject()->activeInHierarchy())
              return t->gameObject();
    return nullptr;
  }
  GameObject* found = nullptr;
  w.ForEachObject([&](GameObject* g) {
    // The walk goes on after a match, so the test on found keeps the first one.
    if (!found && !g->destroyPending_ && g->name() == nameOrPath) found = g;
  });
  return found;
}

}  // namespace rw
