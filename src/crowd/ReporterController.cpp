/*
 * Runs a looping camera flash at a reporter's camera. Ordinary reporters start it in Start, while
 * stage reporters hide there and begin only after StartMove has shown them and their move has
 * finished. Both routes end in PlayEft, which borrows one pooled flash at a time.
 */
#include "crowd/ReporterController.h"

#include "platform/math/Random.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "services/AudioManager.h"
#include "services/GameSounds.h"
#include "services/Pools.h"

using namespace rw;

RW_COMPONENT(ReporterController, PlayerBase, f) {
  f.Field("PhotoId", &ReporterController::PhotoId);
  f.Field("IsStage", &ReporterController::IsStage);
  f.Field("TargetVec", &ReporterController::TargetVec);
  f.Field("TargetAngle", &ReporterController::TargetAngle);
  f.Field("CameraTr", &ReporterController::CameraTr);
}

void ReporterController::Start() {
  PlayerBase::Start();
  // Returning here skips the photo pose and the flashes; StartMove's completion callback supplies
  // both later.
  if (IsStage) {
    gameObject()->SetActive(false);
    return;
  }
  if (Animator* a = PAnimator.get()) a->SetInteger("photo", PhotoId);
  StartCoroutine(PlayEft());
}

void ReporterController::StartMove() {
  gameObject()->SetActive(true);
  if (Animator* a = PAnimator.get()) a->SetTrigger("run");
  // The object may be destroyed during the one-second move, so the callback holds a Ref and checks
  // it instead of capturing this.
  Ref<ReporterController> self = this;
  TweenLocalMove(transform(), TargetVec, 1).SetEase(Ease::Linear).OnComplete([self] {
    ReporterController* r = self.get();
    if (!r) return;
    if (Animator* a = r->PAnimator.get()) a->SetInteger("photo", r->PhotoId);
    r->StartCoroutine(r->PlayEft());
  });
  TweenLocalRotate(transform(), TargetAngle, 1).SetEase(Ease::Linear);
}

Routine ReporterController::PlayEft() {
  if (!Pools::Instance) co_return;
  for (;;) {
    GameObject* flash = Pools::Spawn("Effects_Flash", Vector3::zero(), Quaternion::identity());
    if (!flash) co_return;
    Ref<GameObject> held = flash;
    Transform* ft = flash->transform();
    ft->SetParent(CameraTr.get(), false);
    // A pooled flash can carry placement from its last use, so rotation and scale are reset before
    // the final offset is set.
    ft->SetLocalPosition(Vector3::zero());
    ft->SetLocalRotation(Quaternion::identity());
    ft->SetLocalScale(Vector3::one());
    ft->SetLocalPosition(EftVec);
    AudioManager::Play(GameSounds::kFlash);
    co_await WaitForSeconds(Random::Range(0.8f, 2.0f));
    // The flash may have been destroyed during the wait, hence the check through the Ref before it
    // goes back to the pool.
    if (GameObject* g = held.get()) Pools::Despawn(g);
  }
}
