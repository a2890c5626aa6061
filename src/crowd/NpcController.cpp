/*
 * Runs one fan's encounter with the star. Update watches the circle and passes the star's sector
 * to Check, which either asks her to add the fan to her followers or sends her to a spot beside
 * the fan and then runs CheckResult. IsInHit blocks a second reaction while one is running, and
 * CheckCount blocks it for good afterwards. The coroutines and callbacks outlast the call that
 * starts them, so they test their references again after each wait.
 */
#include "crowd/NpcController.h"

#include <cmath>

#include "carpet/DrawUtils.h"

#include "platform/canvas/Canvas.h"
#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/render/Registry.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/RenderTweens.h"
#include "platform/tween/TransformTweens.h"
#include "runway/PlayerController.h"
#include "services/AudioManager.h"
#include "services/EventExtension.h"
#include "services/GameSounds.h"
#include "ui/UIHelper.h"

using namespace rw;

RW_COMPONENT(NpcController, Behaviour, f) {
  f.Field("CharmValue", &NpcController::CharmValue);
  f.Field("MinusCharmValue", &NpcController::MinusCharmValue);
  f.Field("AddCharmValue", &NpcController::AddCharmValue);
  f.Field("IsFriendly", &NpcController::IsFriendly);
  f.Field("Radius", &NpcController::Radius);
  f.Field("Mat", &NpcController::Mat);
}

NpcController::NpcController() { Registry<NpcController>::Add(this); }
NpcController::~NpcController() { Registry<NpcController>::Remove(this); }
const std::vector<NpcController*>& NpcController::All() { return Registry<NpcController>::All(); }

// The angle from acos runs from 0 to 180 and has no side, so the sign of the cross product's y
// tells right from left. With forward already turned by -45, a star straight ahead is 45 degrees
// to its right and gives 0, one on the fan's right is at 135 and gives 1, one behind is at 135 on
// the other side and gives 2.
int NpcController::IsInSector(Vector3 center, float radius, Vector3 checkpos, Vector3 forward) {
  if (Vector3::Distance(center, checkpos) > radius) return -1;
  Vector3 dir = Vector3::Normalize(checkpos - center);
  float angle = std::acos(Vector3::Dot(Vector3::Normalize(forward), dir)) * Mathf::Rad2Deg;
  float side = Vector3::Cross(forward, dir).y;
  if (side > 0) {
    if (angle <= 90) return 0;
    if (angle <= 180) return 1;
  } else {
    if (angle <= 90) return 3;
    if (angle <= 180) return 2;
  }
  return -1;  // not a number
}

void NpcController::Start() {
  Player = FindObjectOfType<PlayerController>();
  if (PlayerController* star = Player.get())
    if (star->movePart) P = star->movePart->transform();
  CurAnimator = gameObject()->GetComponentInChildren<Animator>(true);
  IsInHit = false;
  CheckCount = 0;
  // Each trigger is reset as its clip starts, so one that was set again in the meantime does not
  // stay pending and replay the clip later.
  if (Animator* ani = CurAnimator.get()) {
    static const std::pair<const char*, const char*> kTriggerResets[] = {
        {"鼓掌欢呼", "win"},          {"扭屁股-右", "atkright"},   {"扭屁股-左", "atkleft"},
        {"爬起1", "creep1"},          {"爬起2", "creep2"},         {"被推倒-往前", "hitforward"},
        {"被推倒-往后", "hitback"},   {"被推飞", "hitfly"},
    };
    Ref<Animator> a = ani;
    for (auto [clip, trigger] : kTriggerResets) {
      // The callback runs long after this loop, so it owns a copy of the name.
      std::string t = trigger;
      if (auto cfg = EventExtension::SetTarget(ani, clip))
        cfg->OnStart(ClipEventCallback(this, "Reset_" + t, [a, t](const AnimationEvent&) {
          if (a) a->ResetTrigger(t);
        }));
    }
    ani->SetTrigger("pose");
  }

  GameObject* circle = World::Current().CreateGameObject("Circle");
  circle->transform()->SetParent(transform(), false);
  circle->transform()->SetLocalPosition({0, 0.08f, 0});
  // The ring is drawn with the same Radius that Update tests, so what the player sees is the real
  // reach; a change to Radius after Start would move only the test.
  DrawUtils::DrawRing(circle, Vector3::zero(), 40, Radius, 0.2f, Mat);
  SoftenRing(circle);
  CircleGo = circle;

  // Kept so that CheckResult can turn the fan back after it has faced a star behind it.
  initAngle = transform()->localEulerAngles();

  if (auto prefab = Resources::Load<Prefab>("UI/Prefab/HudCanvas")) {
    GameObject* hud = Instantiate(*prefab, transform());
    if (hud) {
      hudTr = hud->transform();
      charmText = hud->GetComponentInChildren<Text>(true);
      if (Text* t = charmText.get()) t->SetText(std::to_string(CharmValue));
      if (Canvas* canvas = hud->GetComponentInChildren<Canvas>(true))
        if (PlayerController* star = Player.get())
          if (star->PCamera) canvas->SetWorldCamera(star->PCamera->GetComponent<Camera>());
    }
  }
}

void NpcController::Update() {
  PlayerController* star = Player.get();
  Transform* tr = transform();
  if (Transform* p = P.get()) {
    // A follower is pinned to its slot and takes the star's heading every frame; the circle test
    // is skipped from then on.
    if (IsInFollow) {
      if (Transform* slot = FollowTr.get()) {
        tr->SetEulerAngles(star ? star->transform()->eulerAngles() : tr->eulerAngles());
        tr->SetPosition(slot->position());
      }
    } else if (Vector3::Distance(tr->position(), p->position()) <= Radius) {
      // The turned forward is only needed once she is inside the circle.
      Vector3 forward = Quaternion::AngleAxis(-45, Vector3::up()) * tr->forward();
      int r = IsInSector(tr->position(), Radius, p->position(), forward);
      // Sector 0 is left out: a star passing in front of the fan gets no reaction, and stays free
      // to trigger one from the side or back.
      if (r >= 1) Check(r);
    }
  }
  Transform* hud = hudTr.get();
  if (hud && star) {
    Transform* root = star->transform();
    // The dot product is negative while the fan is still ahead: with the star at z 0 facing +z and
    // the fan at z 5, it is -5. Once she has passed, the label keeps its last rotation.
    bool ahead = Vector3::Dot(root->forward(), root->position() - tr->position()) < 0;
    if (ahead && star->PCamera) {
      // Look at the camera, then half a turn about the fan's up axis (local yaw + 180),
      // composed into one rotation.
      Vector3 toCamera = star->PCamera->transform()->position() - hud->position();
      if (toCamera.sqrMagnitude() >= 1e-10f) {
        Quaternion parent = hud->parent() ? hud->parent()->rotation() : Quaternion::identity();
        // Wrapping the half turn in parent and its inverse makes it a turn about the parent's up
        // axis, expressed in world space.
        hud->SetRotation(parent * Quaternion::AngleAxis(180, Vector3::up()) * Quaternion::Inverse(parent) *
                         Quaternion::LookRotation(toCamera));
      }
    }
  }
}

void NpcController::StartMove() {
  if (Animator* ani = CurAnimator.get()) ani->SetInteger("walk", 2);
}

void NpcController::StopMove() {
  if (Animator* ani = CurAnimator.get()) {
    ani->SetInteger("walk", 0);
    ani->Play("idle");
  }
}

// Puts the fan into a follow slot. The walk to it is a 0.2 second tween towards the slot's
// position at this moment; IsInFollow is set when that ends, so Update does not pull the fan to
// the slot while the tween is moving it. Without a slot only the index, the empty reference and
// the walk animation are set.
void NpcController::SetFollowIndex(int index, Transform* followTr) {
  FollowIndex = index;
  FollowTr = followTr;
  if (Animator* ani = CurAnimator.get()) ani->SetInteger("walk", 2);
  if (!followTr) return;
  Transform* tr = transform();
  Vector3 slot = followTr->position();
  Vector3 look = slot - tr->position();
  // A fan already standing on the slot has no direction to look in, so the turn is skipped.
  if (look.sqrMagnitude() > 1e-10f) TweenRotate(tr, Quaternion::LookRotation(look).eulerAngles(), 0.01f);
  Ref<NpcController> self = this;
  TweenMove(tr, slot, 0.2f).OnComplete([self] {
    if (!self) return;
    self->IsInHit = false;
    self->IsInFollow = true;
    self->HideLabel();  // her followers' numbers would crowd the lower screen
    AudioManager::Play(GameSounds::kFanWin);
    self->CheckCount += 1;
  });
}

void NpcController::Check(int result) {
  PlayerController* star = Player.get();
  // Update calls this on every frame the star spends in a watched sector, so this test is what
  // makes the reaction happen once.
  if (IsInHit || CheckCount != 0 || !star) return;
  IsInHit = true;
  FadeRing();
  // Equal charm loses: 50 against 50 is false. The result is fixed here and handed to the
  // callback, so charm gained or lost on the way to the fan does not change it.
  bool isPlayer = star->CharmValue > CharmValue;
  if (IsFriendly) {
    MoveToPlayer();
    return;
  }
  star->StopMove();
  star->SetCanInput(false);
  Transform* tr = transform();
  Vector3 point;
  bool turn = false;
  // A winning star is sent 2 units behind the fan whatever side she came from, which suits the
  // forward fall CheckResult plays; a losing one goes to the side where she was noticed.
  if (isPlayer || result == 2) {
    point = tr->position() - tr->forward() * 2;
    turn = true;
  } else if (result == 1) {
    point = tr->position() + tr->right() * 2;
  } else {
    point = tr->position() - tr->right() * 2;
  }
  Ref<NpcController> self = this;
  star->OnMoveToNpc(this, point, [self, result, isPlayer] {
    if (self) self->StartCoroutine(self->CheckResult(result, isPlayer));
  }, turn);
}

void NpcController::SoftenRing(GameObject* circle) {
  auto* filter = circle->GetComponent<MeshFilter>();
  if (!filter || !filter->mesh()) return;
  // The ring's outer vertices come first, then its inner ones: the band's texture fades
  // out towards both edges (top row outside, bottom row inside).
  Mesh& mesh = *filter->mesh();
  const size_t n = mesh.vertices().size();
  std::vector<Vector2> uv(n);
  // With 80 vertices, 0 to 39 get v 1 and 40 to 79 get v 0; this depends on DrawRing's vertex
  // order.
  for (size_t i = 0; i < n; ++i) uv[i] = {0.5f, i < n / 2 ? 1.0f : 0.0f};
  mesh.SetUVs(std::move(uv));
}

void NpcController::FadeRing() {
  GameObject* circle = CircleGo.get();
  auto* renderer = circle ? circle->GetComponent<MeshRenderer>() : nullptr;
  if (!renderer || !circle->activeSelf()) return;
  // Its own material only now: until a fan reacts, every ring shares one.
  Ref<GameObject> ring = circle;
  TweenFade(renderer->material(), 0, kRingFadeSeconds).SetLink(circle).OnComplete([ring] {
    if (ring) ring->SetActive(false);
  });
}

void NpcController::MoveToPlayer() {
  if (PlayerController* star = Player.get()) star->OnAddFollow(this);
}

void NpcController::HideLabel() {
  if (Transform* hud = hudTr.get()) hud->gameObject()->SetActive(false);
}

// Plays the confrontation once the star has reached her spot. Each branch falls through to the
// same ending, which hands control back to her and closes the encounter, so a new branch must not
// return early.
Routine NpcController::CheckResult(int result, bool isPlayer) {
  Ref<PlayerController> star = Player;
  // This plain pointer is used only before a branch's first wait; after a wait the code goes back
  // to CurAnimator.
  Animator* fan = CurAnimator.get();
  if (isPlayer) {
    if (star && star->CurAni) star->CurAni->SetTrigger("push");
    co_await WaitForSeconds(0.05f);
    if (CurAnimator) CurAnimator->SetTrigger("hitforward");
    co_await WaitForSeconds(1);
    UIHelper::SpawnWorldTextTip(transform()->position(), "+" + std::to_string(AddCharmValue));
    if (star) star->UpdateCharm(AddCharmValue);
    AudioManager::Play(GameSounds::kFanWin);
    HideLabel();
    // A star who is already running again keeps her run animation and the ending comes half a
    // second sooner.
    if (!(star && star->IsRun)) {
      co_await WaitForSeconds(0.5f);
      if (star && star->CurAni) star->CurAni->SetTrigger("pose");
    }
  } else if (result == 1) {
    if (fan) fan->SetTrigger("atkright");
    co_await OnHit();
  } else if (result == 2) {
    Transform* tr = transform();
    if (P) {
      Vector3 look = P->position() - tr->position();
      if (look.sqrMagnitude() > 1e-10f) TweenRotate(tr, Quaternion::LookRotation(look).eulerAngles(), 0.1f);
    }
    Ref<Transform> self = tr;
    Vector3 back = initAngle;
    // The turn back is scheduled apart from the coroutine, so it overlaps the push and OnHit's
    // waits. It holds the transform and a copy of the angles, not the fan component.
    Tweens::DelayedCall(1.5f, [self, back] {
      if (self) TweenLocalRotate(self.get(), back, 0.3f);
    }, true);
    co_await WaitForSeconds(0.1f);
    if (CurAnimator) CurAnimator->SetTrigger("push");
    co_await OnHit();
  } else if (result == 3) {
    if (fan) fan->SetTrigger("atkleft");
    co_await OnHit();
  }
  // No wait separates clearing IsInHit from raising CheckCount, so Update cannot start a second
  // reaction in between.
  IsInHit = false;
  if (star) star->OnResetFromNpc();
  CheckCount += 1;
}

// The star's side of a lost confrontation, awaited by CheckResult. With charm left it takes 0.05 +
// 1.833 + 1.5 = 3.383 seconds, including getting up again.
Routine NpcController::OnHit() {
  Ref<PlayerController> star = Player;
  co_await WaitForSeconds(0.05f);
  if (!star) co_return;
  if (star->CurAni) star->CurAni->SetTrigger("hitback");
  star->UpdateCharm(-MinusCharmValue);
  AudioManager::Play(GameSounds::kFanLose);
  // Read after UpdateCharm, so it sees the loss just applied. With no charm left she stays down
  // and the routine ends after 1.5 seconds.
  if (star->CharmValue <= 0) {
    co_await WaitForSeconds(1.5f);
    co_return;
  }
  co_await WaitForSeconds(1.833f);
  if (star && star->CurAni) star->CurAni->SetTrigger("creep2");
  HideLabel();
  co_await WaitForSeconds(1.5f);
}
