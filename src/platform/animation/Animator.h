// Animation: key-frame clips on a rig's bones with events, controllers (states,
// parameters, transitions with conditions), animators that play them once per frame,
// event delivery to behaviours by handler name, and the procedural humanoid rig.
// Depends on: core, render (the rig's meshes and materials), resources (clip and
// controller loaders), time, log, nlohmann/json.
// Does not: blend layers (layer 0 only), or animate anything but bone transforms
// (local position, Euler angles, scale).
#pragma once
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation/AnimatorClipInfo.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderGroup.h"

namespace rw {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays a controller's states on the bones below its object. Advanced by the animation
// system once per frame (FramePhase::Animation); clip events are delivered after the pose
// of that frame is written. Inside a render group that no camera saw last frame, the
// states, parameters and events go on but the pose is written only once the group is
// seen again, before it is drawn.
class Animator : public Behaviour, private LateWork {
 public:
  // Serialised.
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  ~Animator() override;
  void OnEnable() override;
  void OnDisable() override;

  AnimatorController* runtimeAnimatorController() const { return controller.get(); }
  void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> c);

  static int StringToHash(std::string_view s) { return AnimatorController::StringToHash(s); }

  // Switches to the state at once (no cross-fade); normalizedTime < 0 starts it from 0.
  /// An unknown state or a missing controller logs a warning and changes nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = -1);
  /// Blends into the state over `seconds`; an unknown state logs a warning.
  void CrossFade(std::string_view stateName, float seconds);

  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  /// Setters log a warning for a parameter the controller lacks; getters then read 0.
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  // Eases towards value with the smoothing time dampTime.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(StringToHash(name), value, dampTime, deltaTime);
  }
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  /// Stays set until a transition consumes it or ResetTrigger.
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  bool HasParameter(std::string_view name) const;

  // Rebuilds the bone bindings from the rest pose and restarts in the default state with
  // default parameters.
  void Rebind();

  /// There is one layer; `layer` is ignored here.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const { return layer == 0 && fading_; }
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer = 0) const;
  // Name of the state playing (empty before the first frame).
  std::string_view currentStateName() const;

  // One step of dt seconds (the animation system calls it each frame).
  void Advance(float dt);
  // Writes a pose that was put off while nobody saw the rig (done before it is drawn).
  void CatchUp() override;

 private:
  struct Playback {
    int state = -1;
    double time = 0;
    bool fresh = true;  // not advanced yet: events at its start time are still due
  };
  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // for damped floats
  };
  struct Binding {
    Ref<Transform> bone;
    CurveProperty property;
    Vector3 rest;  // position, Euler angles or scale at bind time
    Quaternion restRotation;
  };
  struct Pending {
    std::shared_ptr<AnimationClip> clip;
    AnimationEvent event;
  };

  void EnsureBound();
  void ResetToDefaults();
  void RestoreRestPose();
  Param* FindParam(int id, const char* op);
  const Param* FindParam(int id) const;
  void SetParam(int id, const char* op, float f);
  const AnimatorState* StateAt(int index) const;
  float StateLength(int index) const;
  void Start(Playback& p, int state, float normalizedTime);
  void CollectEvents(const Playback& p, double from);
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void ConsumeTriggers(const AnimatorStateTransition& t);
  void BeginTransition(const AnimatorStateTransition& t);
  void EvaluateTransitions(double prevTime);
  void Sample(const Playback& p, std::vector<Vector3>& out) const;
  void WritePose();
  bool PutPoseOff();
  void Dispatch();

  bool registered_ = false;
  bool bound_ = false;
  Playback cur_, next_;
  bool fading_ = false;
  float fadeDuration_ = 0, fadeElapsed_ = 0;
  std::vector<Param> params_;
  std::vector<Binding> bindings_;
  std::unordered_map<const AnimationClip*, std::vector<int>> curveBindings_;
  std::vector<Vector3> poseA_, poseB_;
  std::vector<Pending> pending_;  // the first pendingCount_ are due
  size_t pendingCount_ = 0;
  Ref<RenderGroup> group_;  // resolved again when the scene's structure changes
  uint64_t groupVersion_ = ~0ull;
  bool poseLate_ = false;  // waiting in group_ for CatchUp
};

}  // namespace rw
