/*
 * Runs the live world: it owns the scenes, drives behaviours through their hooks frame by frame,
 * and frees objects near the frame's end. A new behaviour is recorded in behaviours_, woken at
 * once or when the outermost creation batch ends, queued for Start, then reached by the loops in
 * Frame. Flags such as awoken_ and onEnableCalled_ change before the matching hook is called, so a
 * nested call does not run it twice. Hooks may create or destroy objects during a walk, hence the
 * index loops, copied lists and Refs; a freed behaviour leaves a null entry until
 * CompactBehaviours runs.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace rw {

namespace {
World* g_current = nullptr;

// Hooks run inside a guard: a throwing behaviour is logged and the frame goes on.
template <class F>
void Guarded(Behaviour* b, const char* hook, F&& f) {
  // A hook that throws still counts as run, because its flag is already set: a failed Awake is not
  // repeated, and the behaviour goes on to OnEnable.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(std::string(e.what()) + " (in " + b->TypeName() + "." + hook + " of " +
                   b->transform()->Path() + ")");
  } catch (...) {
    Log::Exception(std::string("unknown exception in ") + b->TypeName() + "." + hook);
  }
}
}  // namespace

World::World() {
  assert(!g_current && "one world at a time");
  g_current = this;
  Time::Reset();
  Scene& p = CreateScene("DontDestroyOnLoad");
  p.persistent = true;
  // The address stays good as scenes_ grows, since the vector moves unique_ptrs and not the scenes
  // themselves.
  persistent_ = &p;
  active_ = nullptr;
}

World::~World() {
  // Quit like a device would: every object is destroyed with its hooks.
  for (auto& s : scenes_) {
    // A copy, because DestroyObjectTree erases each root from the scene's own list. Objects go
    // before the services so that their OnDestroy hooks can still use them.
    auto roots = s->roots;
    for (GameObject* r : roots) DestroyObjectTree(r);
  }
  // Whatever the hooks above queued with Destroy is dropped here.
  destroyQueue_.clear();
  delayedDestroy_.clear();
  routines_.Clear();
  // Services in reverse order of creation.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    for (auto& [k, v] : services_)
      if (v.get() == *it) {
        // The key stays in the map with a null pointer, so Find returns null for a service that is
        // already freed.
        v.reset();
        break;
      }
  }
  services_.clear();
  g_current = nullptr;
}

World& World::Current() {
  assert(g_current && "no world");
  return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

int World::AddHook(FramePhase phase, Hook hook) {
  int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void World::RemoveHook(int id) {
  // The entry is emptied rather than erased, which keeps the positions that RunHooks is counting
  // through. An unknown id changes nothing.
  for (auto& h : hooks_)
    if (h.id == id) h.hook = nullptr;
}

void World::RunHooks(FramePhase p) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == p && hooks_[i].hook) hooks_[i].hook();
}

// --- scenes ---

Scene& World::CreateScene(const std::string& name, int buildIndex, const std::string& path) {
  auto s = std::make_unique<Scene>();
  // Handles start at 1, so 0 is free to mean "no scene" in Scene::IsValid. The persistent scene,
  // made in the constructor, gets 1.
  s->handle = nextSceneHandle_++;
  s->name = name;
  s->buildIndex = buildIndex;
  s->path = path;
  s->isLoaded = true;
  scenes_.push_back(std::move(s));
  return *scenes_.back();
}

Scene* World::GetScene(int handle) {
  for (auto& s : scenes_)
    if (s->handle == handle) return s.get();
  return nullptr;
}

Scene* World::activeScene() {
  // The choice is remembered in active_, so a later call returns the same scene until
  // SetActiveScene replaces it or RemoveScene clears it.
  if (!active_) {
    for (auto& s : scenes_)
      if (!s->persistent && s->isLoaded) return active_ = s.get();
    active_ = &CreateScene("Untitled");
  }
  return active_;
}

void World::SetActiveScene(Scene* s) {
  if (s && !s->persistent && s->isLoaded) active_ = s;
}

int World::loadedSceneCount() const {
  int n = 0;
  for (auto& s : scenes_) n += s->isLoaded && !s->persistent;
  return n;
}

void World::UnloadSceneObjects(Scene& s) {
  auto roots = s.roots;
  for (GameObject* r : roots) DestroyObjectTree(r);
}

void World::RemoveScene(Scene& s) {
  if (s.persistent) return;
  UnloadSceneObjects(s);
  // Cleared after the objects are gone: an OnDestroy hook that calls activeScene() could otherwise
  // pick this scene again, as it is still loaded and listed, and leave active_ dangling.
  if (active_ == &s) active_ = nullptr;
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                               [&](const std::unique_ptr<Scene>& p) { return p.get() == &s; }),
                scenes_.end());
}

void World::MoveToScene(GameObject* go, Scene& target) {
  Transform* t = go->transform();
  // Only a root appears in a scene's root list, so the object must leave its parent before it is
  // moved from one list to the other.
  if (t->parent()) t->SetParent(nullptr, true);
  if (Scene* cur = go->scene()) {
    cur->roots.erase(std::remove(cur->roots.begin(), cur->roots.end(), go), cur->roots.end());
  }
  target.roots.push_back(go);
  go->sceneHandle_ = target.handle;
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // Only roots move; a child goes along with its root, as on the usual engines.
  GameObject* root = go->transform()->root()->gameObject();
  MoveToScene(root, *persistent_);
}

// --- objects ---

GameObject* World::CreateGameObject(const std::string& name) { return new GameObject(name); }

void World::Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->destroyPending_) return;
    // With a delay the flag stays clear, so the object counts as alive until its time comes and
    // can still be destroyed sooner. Entries queued twice do no harm, since the second no longer
    // resolves.
    if (delay <= 0) go->destroyPending_ = true;
    GameObject::TouchStructure();
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Destroying the transform component is not allowed; destroy its object.");
      return;
    }
    if (c->destroyPending_) return;
    if (delay <= 0) c->destroyPending_ = true;
    GameObject::TouchStructure();
  }
  PendingDestroy p{obj, obj->slot(), obj->generation(), Time::time() + delay};
  (delay > 0 ? delayedDestroy_ : destroyQueue_).push_back(p);
}

void World::DestroyNow(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj))
    DestroyObjectTree(go);
  else if (auto* c = dynamic_cast<Component*>(obj))
    DestroyComponent(c);
}

void World::FlushDestroyQueue() {
  if (!delayedDestroy_.empty()) {
    float now = Time::time();
    // Moves due entries behind those queued this frame. Destroy with delay 2.5 at time 10 gives at
    // = 12.5, so a frame ending at 12.48 keeps it and one ending at 12.51 moves it. After an erase
    // the next entry slides into position i, so i stays.
    for (size_t i = 0; i < delayedDestroy_.size();) {
      if (delayedDestroy_[i].at <= now) {
        destroyQueue_.push_back(delayedDestroy_[i]);
        delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }
  // OnDestroy may destroy more: keep going until the queue is empty.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    // Copied, because hooks may push to destroyQueue_ and reallocate it.
    PendingDestroy p = destroyQueue_[i];
    Object* o = Object::Resolve(p.slot, p.gen);
    // Already freed, for example a child queued after its parent and deleted along with it.
    if (!o) continue;
    DestroyNow(o);
  }
  destroyQueue_.clear();
}

void World::DestroyObjectTree(GameObject* go) {
  go->destroyPending_ = true;
  // Three passes follow: OnDisable, then OnDestroy, then freeing. No object of the tree is deleted
  // before the OnDestroy pass is over, so these hooks can still reach their parents and siblings.
  GameObject::TouchStructure();
  // OnDisable for the whole tree first, then OnDestroy children first.
  if (go->activeInHierarchy_) DisableHierarchy(go);
  struct PostOrder {
    static void Run(World& w, GameObject* g) {
      auto kids = g->transform()->children();
      for (Transform* c : kids) Run(w, c->gameObject());
      for (size_t i = 0; i < g->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
        // A behaviour that never had Awake gets no OnDestroy either.
        if (b && b->awoken_ && !b->destroyHooked_) {
          b->destroyHooked_ = true;
          Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
        }
        if (b) w.routines_.StopAll(b);
      }
    }
  };
  PostOrder::Run(*this, go);
  // Detach, then free children first.
  Transform* t = go->transform();
  if (Transform* p = t->parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    t->parent_ = nullptr;
  } else if (Scene* s = GetScene(go->sceneHandle_)) {
    s->roots.erase(std::remove(s->roots.begin(), s->roots.end(), go), s->roots.end());
  }
  struct Free {
    static void Run(GameObject* g) {
      auto kids = g->transform()->children_;
      for (Transform* c : kids) Run(c->gameObject());
      // Emptied before the delete so that the parent holds no pointers to freed children.
      g->transform()->children_.clear();
      delete g;
    }
  };
  Free::Run(go);
}

void World::DestroyComponent(Component* c) {
  GameObject* go = c->gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    // onEnableCalled_ pairs the two hooks: OnDisable runs only after an OnEnable that has not been
    // undone yet.
    if (b->onEnableCalled_) {
      b->onEnableCalled_ = false;
      Guarded(b, "OnDisable", [&] { b->OnDisable(); });
    }
    if (b->awoken_ && !b->destroyHooked_) {
      b->destroyHooked_ = true;
      Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    routines_.StopAll(b);
  }
  go->RemoveComponent(c);
}

void World::OnBehaviourFreed(Behaviour* b) {
  if (b->updateIndex_ >= 0 && b->updateIndex_ < static_cast<int>(behaviours_.size()) &&
      behaviours_[b->updateIndex_] == b) {
    // Nulled, not erased, so a loop in progress keeps its index and the updateIndex_ of other
    // behaviours stays right.
    behaviours_[b->updateIndex_] = nullptr;
    ++deadBehaviours_;
  }
}

void World::OnComponentAdded(Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  if (!b) return;
  b->updateIndex_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(b);
  // Inside a batch the behaviour waits for EndCreationBatch. Outside one, a behaviour on an
  // inactive object stays unwoken until OnActiveChanged reports the object active.
  if (batchDepth_ > 0)
    batchQueue_.push_back(b);
  else if (c->gameObject()->activeInHierarchy())
    AwakeAndEnable(b);
}

void World::AwakeAndEnable(Behaviour* b) {
  // Awake may destroy its own behaviour at once; the Ref then reads null, where the raw pointer
  // would dangle.
  Ref<Behaviour> ref(b);
  if (!b->awoken_) {
    b->awoken_ = true;
    Guarded(b, "Awake", [&] { b->Awake(); });
    if (!ref) return;
  }
  // Checked after Awake, which may have disabled the behaviour, deactivated its object or asked
  // for its destruction.
  if (b->enabled_ && !b->onEnableCalled_ && b->gameObject()->activeInHierarchy() &&
      !b->destroyPending_) {
    b->onEnableCalled_ = true;
    Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    // Turning a behaviour off and on before its first Start queues it twice; RunStarts skips the
    // second entry through started_.
    if (!b->started_) startQueue_.push_back(ref);
  }
}

void World::OnActiveChanged(GameObject* go, bool nowActive) {
  // Only activation waits for the batch; deactivation is handled at once. A behaviour may be
  // queued both here and by OnComponentAdded, and the flags in AwakeAndEnable make the second pass
  // do nothing.
  if (batchDepth_ > 0 && nowActive) {
    for (auto& c : go->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) batchQueue_.push_back(b);
    return;
  }
  // Hooks may destroy components: walk by index over a stable snapshot of refs.
  ScratchLists<Ref<Behaviour>>::Lease list(activationLists_);
  for (auto& c : go->components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) list->emplace_back(b);
  for (auto& r : *list) {
    Behaviour* b = r.get();
    if (!b) continue;
    if (nowActive) {
      AwakeAndEnable(b);
    } else {
      if (b->onEnableCalled_) {
        b->onEnableCalled_ = false;
        Guarded(b, "OnDisable", [&] { b->OnDisable(); });
      }
      // Deactivating the object stops routines even for a disabled behaviour. Merely disabling a
      // behaviour, in OnBehaviourEnabledChanged, does not stop them.
      routines_.StopAll(b);
    }
  }
}

void World::DisableHierarchy(GameObject* go) {
  // Parents come before children here, the reverse of the OnDestroy order. Routines are stopped
  // later, in the PostOrder pass of DestroyObjectTree.
  for (auto& c : go->components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->onEnableCalled_) {
      b->onEnableCalled_ = false;
      Guarded(b, "OnDisable", [&] { b->OnDisable(); });
    }
  for (Transform* c : go->transform()->children()) DisableHierarchy(c->gameObject());
}

void World::OnBehaviourEnabledChanged(Behaviour* b) {
  // Before Awake there is nothing to call: AwakeAndEnable reads enabled_ itself when the behaviour
  // is woken.
  if (!b->gameObject()->activeInHierarchy() || !b->awoken_) return;
  if (b->enabled_) {
    AwakeAndEnable(b);
  } else if (b->onEnableCalled_) {
    b->onEnableCalled_ = false;
    Guarded(b, "OnDisable", [&] { b->OnDisable(); });
  }
}

void World::BeginCreationBatch() { ++batchDepth_; }

void World::EndCreationBatch() {
  // Batches nest, and only the outermost one wakes the behaviours. The depth is 0 from here on, so
  // objects made by these Awake hooks are woken immediately.
  if (--batchDepth_ > 0) return;
  // Refs, because one behaviour's Awake may destroy another further down the list.
  std::vector<Ref<Behaviour>> list;
  list.reserve(batchQueue_.size());
  for (Behaviour* b : batchQueue_) list.emplace_back(b);
  batchQueue_.clear();
  for (auto& r : list)
    if (Behaviour* b = r.get(); b && b->gameObject()->activeInHierarchy()) AwakeAndEnable(b);
}

int World::behaviourCount() const { return static_cast<int>(behaviours_.size()) - deadBehaviours_; }

void World::CompactBehaviours() {
  // Compacts once 64 entries are dead or a quarter of the list is: with 100 entries, 24 dead are
  // left alone (96 < 100) and 25 are removed.
  if (deadBehaviours_ < 64 && deadBehaviours_ * 4 < static_cast<int>(behaviours_.size())) return;
  size_t j = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i]) {
      behaviours_[i]->updateIndex_ = static_cast<int>(j);
      behaviours_[j++] = behaviours_[i];
    }
  behaviours_.resize(j);
  deadBehaviours_ = 0;
}

void World::RunStarts() {
  // The size is read anew each turn, so a behaviour enabled by another's Start is started in this
  // same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i].get();
    // A behaviour that is disabled now loses its place in the queue, but enabling it again adds it
    // back, as started_ is still false.
    if (!b || b->started_ || !b->isActiveAndEnabled() || b->destroyPending_) continue;
    b->started_ = true;
    Guarded(b, "Start", [&] { b->Start(); });
  }
  startQueue_.clear();
}

void World::SendApplicationPause(bool paused) {
  applicationPaused_ = paused;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]; b && b->gameObject()->activeInHierarchy())
      Guarded(b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]; b && b->gameObject()->activeInHierarchy())
      Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
}

// --- the frame ---

void World::Frame(float realDelta) {
  frameStart_ = std::chrono::steady_clock::now();
  Time::BeginFrame();
  RunHooks(FramePhase::Input);
  Time::Advance(realDelta);
  RunHooks(FramePhase::Async);
  RunStarts();

  fixedAccumulator_ += Time::deltaTime();
  const float step = Time::fixedDeltaTime();
  // With a step of 0.02 and a deltaTime of 0.05, two steps run and about 0.01 carries over to the
  // next frame. The 1e-6 lets a sum that rounding left just below a full step still count.
  for (int n = 0; fixedAccumulator_ + 1e-6f >= step && n < 16; ++n) {
    fixedAccumulator_ -= step;
    Time::BeginFixedStep();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->started_ && b->enabled_ && b->gameObject()->activeInHierarchy_)
        Guarded(b, "FixedUpdate", [&] { b->FixedUpdate(); });
    }
    RunHooks(FramePhase::AfterFixedStep);
    Time::EndFixedStep();
  }
  // At a step of 0.02, 16 steps cover 0.32 s; a deltaTime of 0.5 would leave 0.18, which is
  // discarded. A remainder below one step is kept.
  if (fixedAccumulator_ > step) fixedAccumulator_ = 0;  // fell behind: drop the backlog

  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    // A behaviour created during this loop is reached by it but not yet started, so its first
    // Update comes after RunStarts in a later frame.
    if (b && b->started_ && b->enabled_ && b->gameObject()->activeInHierarchy_)
      Guarded(b, "Update", [&] { b->Update(); });
  }
  routines_.RunPass();
  RunHooks(FramePhase::Animation);
  RunHooks(FramePhase::Tweens);
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->enabled_ && b->gameObject()->activeInHierarchy_)
      Guarded(b, "LateUpdate", [&] { b->LateUpdate(); });
  }
  RunHooks(FramePhase::Render);
  routines_.RunEndOfFrame();
  FlushDestroyQueue();
  // Entries change position here, so this must stay outside the loops that walk behaviours_ by
  // index.
  CompactBehaviours();
  // A Destroy called from these hooks waits for the flush at the end of the next frame.
  RunHooks(FramePhase::FrameEnd);
}

}  // namespace rw
