/*
 * Plays a controller's states on a transform hierarchy. Each Advance moves the playback clocks,
 * collects the clip events they passed, evaluates transitions, writes or postpones the pose, and
 * delivers the events last. Bones are looked up once, and their transforms at that moment become
 * the rest pose that fills in whatever a clip leaves out. cur_ is the state playing and next_ the
 * one being faded in, meaningful only while fading_ is set. params_ runs parallel to
 * controller->parameters.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/animation/AnimationEventHandlers.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(Animator, Behaviour, f) {
  f.Field("controller", &Animator::controller);
  f.Field("speed", &Animator::speed);
  f.Field("updateMode", &Animator::updateMode);
}

// Existing() rather than Instance(), since the world may already be gone. The group must drop this
// animator too, or it could later call CatchUp on a dead object.
Animator::~Animator() {
  if (poseLate_)
    if (RenderGroup* g = group_.get()) g->Forget(this);
  if (registered_)
    if (AnimationSystem* s = AnimationSystem::Existing()) s->Remove(this);
}

void Animator::OnEnable() {
  if (registered_) return;
  AnimationSystem::Instance().Add(this);
  registered_ = true;
}

void Animator::OnDisable() {
  if (!registered_) return;
  if (AnimationSystem* s = AnimationSystem::Existing()) s->Remove(this);
  registered_ = false;
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> c) {
  // Must run first, while the old bindings still hold the rest pose: the next EnsureBound records
  // whatever the bones show then as the new one.
  RestoreRestPose();
  controller = std::move(c);
  bound_ = false;
  ResetToDefaults();
}

void Animator::Rebind() {
  RestoreRestPose();
  bound_ = false;
  EnsureBound();
  ResetToDefaults();
}

// Also stops playback and drops events collected but not delivered. State -1 makes the next
// Advance start the default state; the values follow the controller's parameter order, which is
// what conditions index by.
void Animator::ResetToDefaults() {
  params_.clear();
  if (controller)
    for (const AnimatorControllerParameter& p : controller->parameters)
      params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool, 0});
  cur_ = {};
  next_ = {};
  fading_ = false;
  pendingCount_ = 0;
}

// Samples the playback as it stands now, so however many frames were put off, only the latest pose
// is written.
void Animator::CatchUp() {
  if (!poseLate_) return;
  poseLate_ = false;
  WritePose();
}

// The pose waits while the rig's group went unseen in the last frame drawn.
bool Animator::PutPoseOff() {
  // The group is looked up again only after the structure changed. If the rig moved to another
  // group while a pose was waiting, the old group must let go of it before the new one is asked
  // below.
  if (groupVersion_ != GameObject::structureVersion()) {
    RenderGroup* now = RenderGroup::Of(transform());
    if (poseLate_ && now != group_.get()) {
      if (RenderGroup* g = group_.get()) g->Forget(this);
      poseLate_ = false;
    }
    group_ = now;
    groupVersion_ = GameObject::structureVersion();
  }
  RenderGroup* g = group_.get();
  if (!g || g->seenLastFrame()) return false;
  if (!poseLate_) g->Defer(this);
  poseLate_ = true;
  return true;
}

void Animator::RestoreRestPose() {
  for (const Binding& b : bindings_) {
    Transform* t = b.bone.get();
    if (!t) continue;
    switch (b.property) {
      case CurveProperty::LocalPosition: t->SetLocalPosition(b.rest); break;
      case CurveProperty::LocalEulerAngles: t->SetLocalRotation(b.restRotation); break;
      case CurveProperty::LocalScale: t->SetLocalScale(b.rest); break;
    }
  }
}

// Builds bindings_, one entry per bone and property that the controller's clips drive, and for
// each clip a table from curve index to binding index, -1 where the bone is missing. If two clips
// turn the same bone, both tables point to one binding, so a fade mixes them in one slot. Runs
// once until bound_ is cleared.
void Animator::EnsureBound() {
  if (bound_ || !controller) return;
  bound_ = true;
  bindings_.clear();
  curveBindings_.clear();
  if (params_.size() != controller->parameters.size()) ResetToDefaults();
  std::map<std::pair<Transform*, int>, int> index;
  for (const AnimatorState& s : controller->states) {
    const AnimationClip* clip = s.motion.get();
    if (!clip || curveBindings_.count(clip)) continue;
    std::vector<int> map(clip->curves.size(), -1);
    for (size_t i = 0; i < clip->curves.size(); ++i) {
      const ClipCurve& c = clip->curves[i];
      Transform* bone = c.path.empty() ? transform() : transform()->Find(c.path);
      if (!bone) {
        Log::Error(clip->source + ": curves[" + std::to_string(i) + "] (" + c.path + "): no bone at this path below \"" +
                   transform()->Path() + "\"; the curve is ignored");
        continue;
      }
      auto key = std::make_pair(bone, static_cast<int>(c.property));
      auto it = index.find(key);
      if (it == index.end()) {
        Binding b{bone, c.property, {}, bone->localRotation()};
        b.rest = c.property == CurveProperty::LocalPosition  ? bone->localPosition()
                 : c.property == CurveProperty::LocalScale ? bone->localScale()
                                                           : bone->localEulerAngles();
        it = index.emplace(key, static_cast<int>(bindings_.size())).first;
        bindings_.push_back(b);
      }
      map[i] = it->second;
    }
    curveBindings_.emplace(clip, std::move(map));
  }
  poseA_.resize(bindings_.size());
  poseB_.resize(bindings_.size());
}

// --- parameters ---

const Animator::Param* Animator::FindParam(int id) const {
  if (!controller) return nullptr;
  int i = controller->FindParameter(id);
  if (i < 0 || i >= static_cast<int>(params_.size())) return nullptr;
  return &params_[i];
}

Animator::Param* Animator::FindParam(int id, const char* op) {
  // Fills the values when the controller was assigned to the public field directly, so a set made
  // before the first step is not lost to a later reset.
  if (controller && params_.size() != controller->parameters.size()) ResetToDefaults();
  auto* p = const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(id));
  if (!p) {
    Log::Warning(std::string("Animator.") + op + " on \"" + transform()->Path() +
                 "\": the controller has no such parameter (hash " + std::to_string(id) + ")");
  }
  return p;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller && controller->FindParameter(StringToHash(name)) >= 0;
}

// Keeps all three forms in step so a condition can read whichever it needs: 2.7 is stored as 2.7,
// 2 and true.
void Animator::SetParam(int id, const char* op, float v) {
  Param* p = FindParam(id, op);
  if (!p) return;
  p->f = v;
  p->i = static_cast<int>(v);
  p->b = v != 0;
}

void Animator::SetInteger(int id, int value) { SetParam(id, "SetInteger", static_cast<float>(value)); }
void Animator::SetBool(int id, bool value) { SetParam(id, "SetBool", value ? 1.0f : 0.0f); }
void Animator::SetFloat(int id, float value) { SetParam(id, "SetFloat", value); }
void Animator::SetTrigger(int id) { SetParam(id, "SetTrigger", 1); }
void Animator::ResetTrigger(int id) { SetParam(id, "ResetTrigger", 0); }

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  Param* p = FindParam(id, "SetFloat");
  if (!p) return;
  // The velocity stays with the parameter between calls, so the easing carries on from one frame
  // to the next; infinity means no speed limit.
  p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, std::numeric_limits<float>::infinity(), deltaTime);
  p->i = static_cast<int>(p->f);
  p->b = p->f != 0;
}

int Animator::GetInteger(int id) const {
  const Param* p = FindParam(id);
  return p ? p->i : 0;
}
bool Animator::GetBool(int id) const {
  const Param* p = FindParam(id);
  return p && p->b;
}
float Animator::GetFloat(int id) const {
  const Param* p = FindParam(id);
  return p ? p->f : 0.0f;
}

// --- states ---

const AnimatorState* Animator::StateAt(int index) const {
  if (!controller || index < 0 || index >= static_cast<int>(controller->states.size())) return nullptr;
  return &controller->states[index];
}

// Never zero or negative: a state without a clip, or with one of no length, counts as 1 second, so
// callers can divide by the result.
float Animator::StateLength(int index) const {
  const AnimatorState* s = StateAt(index);
  return s && s->motion && s->motion->length > 0 ? s->motion->length : 1.0f;
}

// A negative start counts as 0; 0.5 in a 2-second clip gives 1 second. fresh lets an event lying
// exactly on the start time fire in the first step.
void Animator::Start(Playback& p, int state, float normalizedTime) {
  p.state = state;
  p.time = static_cast<double>(std::max(0.0f, normalizedTime)) * StateLength(state);
  p.fresh = true;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (controller && controller->FindState(stateName) < 0) {
    Log::Warning("Animator.Play on \"" + transform()->Path() + "\": no state named \"" + std::string(stateName) + "\"");
    return;
  }
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int /*layer*/, float normalizedTime) {
  if (!controller) {
    Log::Warning("Animator.Play on \"" + transform()->Path() + "\": no controller");
    return;
  }
  int idx = controller->FindStateByHash(stateNameHash);
  if (idx < 0) {
    Log::Warning("Animator.Play on \"" + transform()->Path() + "\": no state with hash " + std::to_string(stateNameHash));
    return;
  }
  // Has to precede Start, because the reset clears cur_ and would undo the switch.
  if (params_.size() != controller->parameters.size()) ResetToDefaults();
  // Asking for the state already playing, without a time, lets it play on.
  if (normalizedTime < 0 && !fading_ && cur_.state == idx) return;
  fading_ = false;
  Start(cur_, idx, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
  int idx = controller ? controller->FindState(stateName) : -1;
  if (idx < 0) {
    Log::Warning("Animator.CrossFade on \"" + transform()->Path() + "\": no state named \"" + std::string(stateName) + "\"");
    return;
  }
  AnimatorStateTransition t;
  t.destinationIndex = idx;
  t.duration = seconds;
  if (cur_.state < 0) Start(cur_, controller->defaultState, 0);
  BeginTransition(t);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  int idx = cur_.state >= 0 ? cur_.state : (controller ? controller->defaultState : -1);
  const AnimatorState* s = StateAt(idx);
  if (!s) return info;
  info.shortNameHash = s->nameHash;
  info.tagHash = AnimatorController::StringToHash(s->tag);
  info.length = StateLength(idx);
  // Not wrapped: 5 seconds into a 2-second clip reads 2.5.
  info.normalizedTime = cur_.state >= 0 ? static_cast<float>(cur_.time / info.length) : 0.0f;
  info.speed = s->speed;
  info.loop = s->motion && s->motion->isLooping;
  return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  const AnimatorState* s = fading_ ? StateAt(next_.state) : nullptr;
  if (!s) return info;
  info.shortNameHash = s->nameHash;
  info.tagHash = AnimatorController::StringToHash(s->tag);
  info.length = StateLength(next_.state);
  info.normalizedTime = static_cast<float>(next_.time / info.length);
  info.speed = s->speed;
  info.loop = s->motion && s->motion->isLooping;
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int /*layer*/) const {
  int idx = cur_.state >= 0 ? cur_.state : (controller ? controller->defaultState : -1);
  const AnimatorState* s = StateAt(idx);
  if (!s || !s->motion) return {};
  // Weight of the outgoing state only: 0.1 s into a 0.4 s fade gives 0.75.
  float w = fading_ && fadeDuration_ > 0 ? 1 - std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
  return {{s->motion.get(), w}};
}

std::string_view Animator::currentStateName() const {
  const AnimatorState* s = StateAt(cur_.state);
  return s ? std::string_view(s->name) : std::string_view();
}

// --- the frame ---

void Animator::CollectEvents(const Playback& p, double from) {
  const AnimatorState* s = StateAt(p.state);
  if (!s || !s->motion || s->motion->events().empty()) return;
  const AnimationClip& clip = *s->motion;
  const double a = from, b = p.time, len = clip.length;
  // The start is exclusive except on a fresh playback, so an event on the boundary between two
  // steps fires in the earlier one and not again in the later.
  auto due = [&](double t) { return (p.fresh ? t >= a : t > a) && t <= b; };
  auto add = [&](const AnimationEvent& e) {
    // Slots are reused, so copying an event into one keeps the strings' buffers.
    if (pendingCount_ == pending_.size()) pending_.emplace_back();
    Pending& p = pending_[pendingCount_++];
    p.clip = s->motion;
    p.event = e;
    p.event.clip = s->motion.get();
  };
  const auto& events = clip.events();
  if (clip.isLooping && len > 0) {
    // Each pass over an event's time fires it, start and end of the loop included.
    long k0 = static_cast<long>(std::floor(a / len)), k1 = static_cast<long>(std::floor(b / len));
    if (k1 - k0 > 4) k0 = k1 - 4;  // a huge step fires a few passes, not thousands
    // In a 2-second loop a step from 1.9 to 2.1 covers passes 0 and 1; an event at 0 is tested at
    // 0 and 2 and fires at 2, as does one at the very end.
    for (long k = k0; k <= k1; ++k)
      for (size_t i = 0; i < events.size(); ++i)
        if (due(events[i].time + static_cast<double>(k) * len)) add(events[i]);
  } else {
    // An event placed past the end is due at the end: one at 3 s in a 2-second clip fires at 2.
    for (size_t i = 0; i < events.size(); ++i)
      if (due(std::min<double>(events[i].time, len))) add(events[i]);
  }
}

// No conditions means yes, leaving the exit time alone to decide. An index outside params_ fails
// the whole transition instead of being ignored.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameterIndex < 0 || c.parameterIndex >= static_cast<int>(params_.size())) return false;
    const Param& p = params_[c.parameterIndex];
    const bool isInt = controller->parameters[c.parameterIndex].type == AnimatorControllerParameterType::Int;
    const float v = isInt ? static_cast<float>(p.i) : p.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = isInt ? p.i == static_cast<int>(c.threshold) : v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = isInt ? p.i != static_cast<int>(c.threshold) : v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called only when a transition is taken, so a trigger stays set while its transition still waits
// for another condition or its exit time.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (c.parameterIndex >= 0 && c.parameterIndex < static_cast<int>(params_.size()) &&
        controller->parameters[c.parameterIndex].type == AnimatorControllerParameterType::Trigger)
      params_[c.parameterIndex].b = false;
}

void Animator::BeginTransition(const AnimatorStateTransition& t) {
  ConsumeTriggers(t);
  if (t.duration <= 0) {
    fading_ = false;
    Start(cur_, t.destinationIndex, 0);
    return;
  }
  if (fading_) cur_ = next_;  // an interrupted fade continues from the state it was heading to
  Start(next_, t.destinationIndex, 0);
  fading_ = true;
  fadeDuration_ = t.duration;
  fadeElapsed_ = 0;
}

// Takes at most one transition per step, the first that fits, with any-state ones tried before the
// state's own. While a fade runs, only the any-state ones can interrupt it.
void Animator::EvaluateTransitions(double prevTime) {
  const float len = StateLength(cur_.state);
  const double prevN = prevTime / len, curN = cur_.time / len;
  const AnimatorState* s = StateAt(cur_.state);
  const bool loop = s && s->motion && s->motion->isLooping;
  auto exitReached = [&](const AnimatorStateTransition& t) {
    if (!t.hasExitTime) return true;
    if (!loop || t.exitTime >= 1) return curN >= t.exitTime;
    // Below 1 on a loop, the exit time counts only in a step that crosses it. With exitTime 0.75,
    // going from 1.7 to 1.8 compares floor(1.05) = 1 with floor(0.95) = 0 and passes; 1.8 to 1.9
    // gives 1 and 1 and does not.
    return std::floor(curN - t.exitTime) > std::floor(prevN - t.exitTime);
  };
  // During a fade the destination is the state to compare with; otherwise a lasting condition
  // would restart the same fade every step.
  const int heading = fading_ ? next_.state : cur_.state;
  for (const AnimatorStateTransition& t : controller->anyStateTransitions) {
    if (t.destinationIndex == heading && !t.canTransitionToSelf) continue;
    if (exitReached(t) && ConditionsHold(t)) return BeginTransition(t);
  }
  if (fading_ || !s) return;
  for (const AnimatorStateTransition& t : s->transitions)
    if (exitReached(t) && ConditionsHold(t)) return BeginTransition(t);
}

void Animator::Sample(const Playback& p, std::vector<Vector3>& out) const {
  // Starting from the rest pose returns bones this state's clip does not move to rest, instead of
  // leaving the last state's values.
  for (size_t i = 0; i < bindings_.size(); ++i) out[i] = bindings_[i].rest;
  const AnimatorState* s = StateAt(p.state);
  if (!s || !s->motion) return;
  const AnimationClip& clip = *s->motion;
  auto it = curveBindings_.find(&clip);
  if (it == curveBindings_.end()) return;
  double t = p.time;
  // A loop wraps, so 5 s in a 2-second clip samples 1 s; other clips hold their last moment.
  if (clip.length > 0) t = clip.isLooping ? std::fmod(t, static_cast<double>(clip.length)) : std::min<double>(t, clip.length);
  const std::vector<int>& map = it->second;
  for (size_t i = 0; i < map.size(); ++i)
    if (map[i] >= 0) out[map[i]] = clip.curves[i].Evaluate(static_cast<float>(t));
}

void Animator::WritePose() {
  if (bindings_.empty()) return;
  Sample(cur_, poseA_);
  float w = 0;
  if (fading_) {
    Sample(next_, poseB_);
    w = fadeDuration_ > 0 ? std::min(1.0f, fadeElapsed_ / fadeDuration_) : 1.0f;
  }
  for (size_t i = 0; i < bindings_.size(); ++i) {
    Transform* bone = bindings_[i].bone.get();
    if (!bone) continue;
    const Vector3 a = poseA_[i];
    switch (bindings_[i].property) {
      case CurveProperty::LocalPosition:
        bone->SetLocalPosition(fading_ ? Vector3::LerpUnclamped(a, poseB_[i], w) : a);
        break;
      case CurveProperty::LocalScale:
        bone->SetLocalScale(fading_ ? Vector3::LerpUnclamped(a, poseB_[i], w) : a);
        break;
      case CurveProperty::LocalEulerAngles: {
        // Curves give Euler angles, but a fade blends the two orientations, not angle by angle.
        Quaternion q = Quaternion::Euler(a);
        if (fading_) q = Quaternion::Slerp(q, Quaternion::Euler(poseB_[i]), w);
        bone->SetLocalRotation(q);
        break;
      }
    }
  }
}

void Animator::Dispatch() {
  if (pendingCount_ == 0) return;
  // Only Advance adds to the list, and handlers do not advance animators: indices hold.
  const size_t n = pendingCount_;
  // Cleared before the handlers run; n keeps this batch going even if a handler resets the
  // animator. Each slot holds its clip, which therefore outlives a controller swapped by a
  // handler.
  pendingCount_ = 0;
  Ref<Animator> self(this);
  for (size_t i = 0; i < n; ++i) {
    // A handler may have destroyed this animator; members must not be touched after that.
    if (!self) return;
    const Pending& p = pending_[i];
    int got = AnimationEventHandlers::Deliver(gameObject(), p.event);
    // 0 means no handler ran, so p and this are still intact; after a delivery, p is not read
    // again.
    if (got == 0 && p.event.messageOptions == SendMessageOptions::RequireReceiver)
      Log::Error("\"" + transform()->Path() + "\" AnimationEvent \"" + p.event.functionName + "\" on clip \"" +
                 p.clip->name + "\" has no receiver");
  }
}

void Animator::Advance(float dt) {
  if (!controller) return;
  EnsureBound();
  if (params_.size() != controller->parameters.size()) ResetToDefaults();
  if (cur_.state < 0) Start(cur_, controller->defaultState, 0);
  const double d = static_cast<double>(dt) * speed;
  double prev = cur_.time;
  if (const AnimatorState* s = StateAt(cur_.state)) cur_.time += d * s->speed;
  CollectEvents(cur_, prev);
  cur_.fresh = false;
  if (fading_) {
    const double prevNext = next_.time;
    if (const AnimatorState* s = StateAt(next_.state)) next_.time += d * s->speed;
    CollectEvents(next_, prevNext);
    next_.fresh = false;
    // The fade runs on the animator's speed but not the states' own: at speed 2, steps of 0.1 s
    // finish a 0.25 s fade in two.
    fadeElapsed_ += static_cast<float>(d);
    if (fadeElapsed_ >= fadeDuration_) {
      cur_ = next_;
      // cur_ now holds the incoming state, so its exit time must be judged by that state's
      // previous time.
      prev = prevNext;
      fading_ = false;
    }
  }
  EvaluateTransitions(prev);
  if (!PutPoseOff()) {
    // The pose is written now, so a request still waiting in the group is withdrawn.
    if (poseLate_)
      if (RenderGroup* g = group_.get()) g->Forget(this);
    poseLate_ = false;
    WritePose();
  }
  // Last, because a handler may destroy this animator; nothing here may follow it.
  Dispatch();
}

}  // namespace rw
