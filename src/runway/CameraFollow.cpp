/*
 * Moves a camera either by following a target or by playing scripted tweens, with IsUpdate
 * choosing between them. Awake saves the starting pose and turns following on. The scripted moves
 * turn it off first, since LateUpdate would otherwise overwrite the tweened position. They do not
 * turn it on again, so the owner must set IsUpdate to resume.
 */
#include "runway/CameraFollow.h"

#include <limits>

#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"

using namespace rw;

RW_COMPONENT(CameraFollow, Behaviour, f) {
  f.Field("target", &CameraFollow::target);
  f.Field("smoothSpeed", &CameraFollow::smoothSpeed);
  f.Field("offset", &CameraFollow::offset);
}

namespace {
// Wraps f so that calling the result is valid even when f is empty.
std::function<void()> Call(std::function<void()> f) {
  return [f] {
    if (f) f();
  };
}

Tween TweenFieldOfView(Camera* c, float end, float duration) {
  // The lambdas hold a Ref, not the raw pointer, because the camera may be destroyed while the
  // tween exists. SetTarget below is what lets KillTweens() find this tween.
  Ref<Camera> cam = c;
  return Tweens::To([cam] { return cam ? cam->fieldOfView() : 0.0f; },
                     [cam](const float& v) {
                       if (cam) cam->SetFieldOfView(v);
                     },
                     end, duration)
      .SetTarget(c)
      .SetLink(c);
}
}  // namespace

void CameraFollow::Awake() {
  IsUpdate = true;
  Transform* tr = transform();
  // A camera at (0, 5, -8) with its target at (0, 0, 2) gives the offset (0, 5, -10). Without a
  // target, offset keeps its value.
  if (Transform* t = target.get()) offset = initOffset = tr->position() - t->position();
  camera = GetComponent<Camera>();
  initRotate = tr->localEulerAngles();
  initView = FieldOfView();
  initPos = tr->position();
  smoothSpeed = 0;
}

float CameraFollow::FieldOfView() const {
  Camera* c = camera.get();
  return c ? c->fieldOfView() : 60.0f;
}

void CameraFollow::LateUpdate() {
  Transform* t = target.get();
  if (!IsUpdate || !t) return;
  Transform* tr = transform();
  // Velocity carries SmoothDamp's state from frame to frame, and infinity means no speed limit.
  tr->SetPosition(Vector3::SmoothDamp(tr->position(), t->position() + offset, Velocity, smoothSpeed,
                                      std::numeric_limits<float>::infinity(), Time::deltaTime()));
}

// Kills without completing, so the end action of an interrupted move is not called.
void CameraFollow::KillTweens() {
  Tweens::Kill(transform());
  if (Camera* c = camera.get()) Tweens::Kill(c);
}

void CameraFollow::SetMove(Vector3 targetVec, Vector3 rotate, float view, std::function<void()> endAction,
                           float time) {
  // A call made while following is off is dropped whole, and its endAction never runs.
  if (!IsUpdate) return;
  IsUpdate = false;
  Transform* tr = transform();
  curVec = tr->position();
  curRotate = tr->localEulerAngles();
  curView = FieldOfView();
  TweenMove(tr, targetVec, time);
  TweenLocalRotate(tr, rotate, time);
  if (Camera* c = camera.get())
    TweenFieldOfView(c, view, time).OnComplete(Call(endAction));
  else if (endAction)
    endAction();
}

void CameraFollow::ResetPos(std::function<void()> endAction) {
  IsUpdate = false;
  KillTweens();
  Transform* tr = transform();
  TweenMove(tr, initPos, 0.5f);
  TweenLocalRotate(tr, initRotate, 0.5f).OnComplete(Call(endAction));
  if (Camera* c = camera.get()) TweenFieldOfView(c, initView, 0.5f);
}

void CameraFollow::OnFail() {
  IsUpdate = false;
  offset = initOffset;
  KillTweens();
  Transform* tr = transform();
  // Without a target, the base is chosen so that adding initOffset gives the current position, and
  // the camera stays in place.
  Vector3 base = target ? target->position() : tr->position() - initOffset;
  TweenMove(tr, base + initOffset, 0.5f);
  TweenLocalRotate(tr, initRotate, 0.5f);
  if (Camera* c = camera.get()) TweenFieldOfView(c, initView, 0.5f);
}

// Unlike SetMove, this also works while another move is running, because it replaces that move.
// endAction hangs on the rotation, so it does not depend on having a camera.
void CameraFollow::OnPlayerWin(Vector3 targetVec, Vector3 rotate, float view, std::function<void()> endAction) {
  IsUpdate = false;
  KillTweens();
  Transform* tr = transform();
  TweenMove(tr, targetVec, 0.5f);
  TweenLocalRotate(tr, rotate, 0.5f).OnComplete(Call(endAction));
  if (Camera* c = camera.get()) TweenFieldOfView(c, view, 0.5f);
}
