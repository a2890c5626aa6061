// Core: the object model (game objects, transforms, components, behaviours, weak Refs),
// scenes as owners of root objects, and the world that runs the frame and its hooks.
// Depends on: routines, time, math, log, serialize (type names of components).
// Does not: load scene files, render, read input or know any game type; subsystems plug
// into the frame through FramePhase hooks and World services.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/ScratchLists.h"
#include "platform/routines/RoutineScheduler.h"

namespace rw {

// Points in the frame where subsystems (input, physics, animation, tweens, rendering)
// plug in. The frame runs: frame number -> Input -> time -> Async -> Start -> fixed
// steps (FixedUpdate, then AfterFixedStep) -> Update -> routines -> Animation -> Tweens
// -> LateUpdate -> Render -> end-of-frame routines -> deferred destruction -> FrameEnd.
enum class FramePhase { Input, Async, AfterFixedStep, Animation, Tweens, Render, FrameEnd, Count };

// A subsystem owned by the world, made on first use (World::Get<T>()).
class WorldService {
 public:
  virtual ~WorldService() = default;
};

// The running game: scenes, objects, behaviours, routines, the frame loop.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The one live world; asserts when there is none (see HasCurrent).
  static World& Current();
  static bool HasCurrent();

  /// Runs one frame in the order above; `realDelta` is the real frame time in seconds.
  /// A throwing behaviour hook is logged and the frame goes on. At most 16 fixed steps
  /// run per frame; time still owed after them is dropped.
  void Frame(float realDelta);
  // When the frame in progress (or the last one) began, on the steady clock.
  std::chrono::steady_clock::time_point frameStart() const { return frameStart_; }

  using Hook = std::function<void()>;
  // Returns an id for RemoveHook.
  /// Hooks of a phase run in the order they were added; a removed hook is skipped.
  int AddHook(FramePhase phase, Hook hook);
  void RemoveHook(int id);

  template <class T>
  /// The service of type T, made on first use; the world owns it and frees services in
  /// reverse order of creation.
  T& Get() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto* s = new T();
    services_.emplace(std::type_index(typeid(T)), std::unique_ptr<WorldService>(s));
    serviceOrder_.push_back(s);
    return *s;
  }
  template <class T>
  /// The service of type T if it was made, else null.
  T* Find() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Scenes.
  /// A new, loaded, empty scene; the world owns it until RemoveScene.
  Scene& CreateScene(const std::string& name, int buildIndex = -1, const std::string& path = "");
  Scene* GetScene(int handle);
  /// The scene new objects go to; the first loaded non-persistent scene when none is set,
  /// or a new "Untitled" one.
  Scene* activeScene();
  /// Ignores null, unloaded and persistent scenes.
  void SetActiveScene(Scene* s);
  Scene& persistentScene() { return *persistent_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  int loadedSceneCount() const;  // not counting the persistent scene
  // Destroys every root of the scene now (the scene loader's single-mode replace).
  void UnloadSceneObjects(Scene& s);
  /// Destroys the scene's objects now and frees it; the persistent scene is never removed.
  void RemoveScene(Scene& s);
  /// Moves the object's root (with all its children) into the persistent scene.
  void DontDestroyOnLoad(GameObject* go);
  /// Unparents `go` (keeping its world placement) and makes it a root of `s`.
  void MoveToScene(GameObject* go, Scene& s);

  // Objects.
  /// A new active root object in the active scene; the scene owns it.
  GameObject* CreateGameObject(const std::string& name = "GameObject");
  /// Deferred: the object goes at the end of this frame, or at the first frame end at least
  /// `delay` seconds of scaled time later. Null is ignored; a Transform is refused with an
  /// error (destroy its object).
  void Destroy(Object* obj, float delay = 0);
  /// Destroys at once with OnDisable and OnDestroy (children first); not for use from
  /// inside a running hook loop.
  void DestroyNow(Object* obj);
  // Creation batches delay Awake/OnEnable until the whole hierarchy is built (scene
  // and prefab loading, Instantiate).
  void BeginCreationBatch();
  void EndCreationBatch();
  template <class F>
  void ForEachObject(F&& f, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;

  RoutineScheduler& routines() { return routines_; }
  int behaviourCount() const;

  // Called by the platform on application events. A paused application (in the
  // background, or its window out of focus) keeps `applicationPaused` true until resumed.
  /// Called on behaviours of active objects, enabled or not.
  void SendApplicationPause(bool paused);
  bool applicationPaused() const { return applicationPaused_; }
  void SendApplicationQuit();

  // Internal, for GameObject and Behaviour.
  void OnComponentAdded(Component* c);
  void OnActiveChanged(GameObject* go, bool nowActive);
  ScratchLists<GameObject*>& activationChanges() { return changedLists_; }
  void OnBehaviourEnabledChanged(Behaviour* b);
  void OnBehaviourFreed(Behaviour* b);
  bool inCreationBatch() const { return batchDepth_ > 0; }

 private:
  std::chrono::steady_clock::time_point frameStart_ = std::chrono::steady_clock::now();
  void RunHooks(FramePhase p);
  void AwakeAndEnable(Behaviour* b);
  void DisableHierarchy(GameObject* go);
  void EnableHierarchy(GameObject* go);
  void RunStarts();
  void FlushDestroyQueue();
  void DestroyObjectTree(GameObject* go);
  void DestroyComponent(Component* c);
  void CompactBehaviours();

  struct HookEntry {
    int id;
    FramePhase phase;
    Hook hook;
  };
  std::vector<HookEntry> hooks_;
  int nextHookId_ = 1;

  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> serviceOrder_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  int nextSceneHandle_ = 1;

  std::vector<Behaviour*> behaviours_;  // creation order; null once removed
  int deadBehaviours_ = 0;
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Behaviour*> batchQueue_;
  int batchDepth_ = 0;
  ScratchLists<Ref<Behaviour>> activationLists_;
  ScratchLists<GameObject*> changedLists_;

  struct PendingDestroy {
    Object* obj;
    uint32_t slot, gen;
    float at;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<PendingDestroy> delayedDestroy_;

  float fixedAccumulator_ = 0;
  RoutineScheduler routines_;
  bool applicationPaused_ = false;
};

template <class F>
void World::ForEachObject(F&& f, bool includeInactive) const {
  struct Walker {
    static void Walk(GameObject* go, F& f, bool inc) {
      if (!inc && !go->activeInHierarchy()) return;
      f(go);
      for (Transform* c : go->transform()->children()) Walk(c->gameObject(), f, inc);
    }
  };
  for (auto& s : scenes_)
    if (s->isLoaded)
      for (GameObject* r : s->roots) Walker::Walk(r, f, includeInactive);
}

template <class T>
T* World::FindObjectOfType() const {
  T* found = nullptr;
  ForEachObject([&](GameObject* go) {
    if (!found)
      if (T* t = go->GetComponent<T>()) found = t;
  });
  return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> r;
  ForEachObject([&](GameObject* go) {
    for (auto& c : go->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) r.push_back(t);
  });
  return r;
}

// Shorthands in the style game code expects.
inline void Destroy(Object* obj, float delay = 0) { World::Current().Destroy(obj, delay); }
inline void DontDestroyOnLoad(GameObject* go) { World::Current().DontDestroyOnLoad(go); }
template <class T>
T* FindObjectOfType() {
  return World::Current().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return World::Current().FindObjectsOfType<T>();
}

}  // namespace rw
