/*
 * Follows a model at the offset it had when the camera started, or flies to a given framing. Start
 * records the offsets and LateUpdate applies them with damping while Isfollow is set. Both fly
 * methods clear Isfollow first, because LateUpdate would otherwise overwrite the tween's position;
 * MoveRotateTarget sets it again on arrival, while MoveTarget leaves it off.
 */
#include "runway/PlayerCamera.h"

#include <cmath>

#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"

using namespace rw;

RW_COMPONENT(PlayerCamera, Behaviour, f) {
  f.Field("smoothSpeed", &PlayerCamera::smoothSpeed);
  f.Field("IsHorFollow", &PlayerCamera::IsHorFollow);
  f.Field("Isfollow", &PlayerCamera::Isfollow);
}

void PlayerCamera::Start() {
  Transform* model = PlayerTr.get();
  if (!model) return;
  Vector3 cam = transform()->position(), m = model->position();
  // The offsets lose their sign here, and LateUpdate chooses the side: above, behind and to the
  // right of the model.
  DistanceY = std::fabs(cam.y - m.y);
  DistanceZ = std::fabs(cam.z - m.z);
  DistanceX = std::fabs(cam.x - m.x);
}

void PlayerCamera::LateUpdate() {
  Transform* model = PlayerTr.get();
  if (!Isfollow || !model) return;
  Transform* tr = transform();
  Vector3 desired = model->position() + Vector3::up() * DistanceY - model->forward() * DistanceZ +
                    model->right() * DistanceX;
  Vector3 now = tr->position();
  // Velocity carries the damping state from frame to frame and must persist between calls.
  Vector3 next = Vector3::SmoothDamp(now, desired, Velocity, smoothSpeed,
                                     std::numeric_limits<float>::infinity(), Time::deltaTime());
  // Without horizontal follow, the world x stays where it was.
  if (!IsHorFollow) next.x = now.x;
  tr->SetPosition(next);
}

void PlayerCamera::MoveTarget(Transform* targetCam, std::function<void()> end) {
  Isfollow = false;
  if (!targetCam) return;
  Transform* tr = transform();
  TweenLocalMove(tr, targetCam->localPosition(), 0.5f);
  TweenLocalRotate(tr, targetCam->localEulerAngles(), 0.5f).OnComplete([end] {
    if (end) end();
  });
}

void PlayerCamera::MoveRotateTarget(Transform* targetCam, std::function<void()> end) {
  Isfollow = false;
  if (!targetCam) return;
  Transform* tr = transform();
  Vector3 p = targetCam->position();
  TweenMove(tr, {p.x, p.y, tr->position().z}, 0.5f);
  // The tween may outlast the camera, so the callback tests a Ref instead of using this.
  Ref<PlayerCamera> self = this;
  TweenRotate(tr, targetCam->eulerAngles(), 0.5f).OnComplete([self, end] {
    if (PlayerCamera* c = self.get()) c->Isfollow = true;
    if (end) end();
  });
}
