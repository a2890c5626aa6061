#pragma once
#include "platform/core/Component.h"
#include "platform/routines/RoutineScheduler.h"

namespace rw {

class Collider;

// A component with life-cycle hooks, run by the world in the frame's order.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  /// OnEnable/OnDisable run at once when the object is active and Awake has run.
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;

  /// Runs the body now up to its first suspension. The routine ends when this behaviour
  /// is destroyed or its object becomes inactive; on an inactive object it logs an error
  /// and returns an empty handle.
  Coroutine StartCoroutine(Routine routine);
  /// An empty or finished handle is ignored.
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  /// Trigger hooks: `other` is valid during the call only.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

 private:
  friend class World;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyHooked_ = false;
  int updateIndex_ = -1;
};

}  // namespace rw
