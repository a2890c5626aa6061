/*
 * Runs the star through a level. Awake wires her to scene objects found by name; after that the
 * steering part's callbacks start and stop her walk, and pick-ups change her charm through
 * UpdateCharm. CanInput gates those callbacks, while IsRun remembers whether she was walking, so
 * that SetCanInput can resume her after an interruption. Charm at zero or below leads to OnLose;
 * the end of the path leads to OnMoveEnd, the walk to the stage and then OnWin.
 */
#include "runway/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "crowd/PlayerClothGroup.h"
#include "crowd/ReporterController.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/math/Random.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"
#include "runway/VectorHelper.h"
#include "services/AudioManager.h"
#include "services/EventExtension.h"
#include "services/GameSounds.h"
#include "services/VibrationManager.h"
#include "shell/Events.h"
#include "shell/LevelManager.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

using namespace rw;

RW_COMPONENT(PlayerController, PlayerBase, f) {
  f.Field("CharmValue", &PlayerController::CharmValue);
  f.Field("ShowCharm", &PlayerController::ShowCharm);
  f.Field("CharmValueText", &PlayerController::CharmValueText);
  f.Field("HudCanvas", &PlayerController::HudCanvas);
}

void PlayerController::Awake() {
  // PlayerBase's lookup is replaced: the star keeps her animator in CurAni.
  BaseEvent::Awake();
  Transform* root = transform();
  CurAni = gameObject()->GetComponentInChildren<Animator>(true);

  GameObject* cameras = GameObject::Find("Cameras");
  if (cameras) {
    PCamera = cameras->GetComponentInChildren<PlayerCamera>(true);
    if (Transform* end = cameras->transform()->Find("EndCamera")) EndCamera = end->gameObject()->GetComponent<Camera>();
  }
  // Both cameras hang under her root so they travel with her. They also need the same parent
  // because PlayerCamera::MoveTarget copies the end camera's local position and angles.
  if (Camera* end = EndCamera.get()) end->transform()->SetParent(root, true);
  if (PlayerCamera* cam = PCamera.get()) cam->transform()->SetParent(root, true);

  movePart = gameObject()->GetComponentInChildren<PlayerMovePart>(true);
  if (PlayerMovePart* mp = movePart.get()) {
    // The callbacks live in other objects and may run after she is gone, so they hold a Ref and
    // test it.
    Ref<PlayerController> self = this;
    mp->StartMove = [self] {
      if (self) self->OnStartMove();
    };
    mp->StopMove = [self] {
      if (self) self->OnStopMove();
    };
    mp->CurMoveDir = root->forward();
    // The camera follows the steered model, not the root, so it sees her sideways movement too.
    if (PlayerCamera* cam = PCamera.get()) cam->OnInit(mp->transform());
  }

  GameObject* pointsGo = GameObject::Find("PathPoints");
  Points = pointsGo ? pointsGo->GetComponent<PathPoints>() : nullptr;
  PathMove = GetComponent<PathFllowMove>();
  // The path is null when there is no PathPoints or it has fewer than two points; SetPath accepts
  // that, and the follower then stays still.
  PathList path = Points ? Points->GetPath() : nullptr;
  if (PathFllowMove* pm = PathMove.get()) {
    pm->SetPath(path);
    Ref<PlayerController> self = this;
    pm->OnMoveEnd.Add([self] {
      if (self) self->OnMoveEnd();
    });
  }
  CanInput = true;
  ClothGroup = GetComponent<PlayerClothGroup>();

  // The children of "Follow" are groups and their children are slots, so FollowList[g][s] is slot
  // s of group g. The groups are switched off, but their transforms still serve as places for
  // followers.
  if (PlayerMovePart* mp = movePart.get())
    if (Transform* follow = mp->transform()->Find("Follow"))
      for (Transform* g : follow->children()) {
        std::vector<Ref<Transform>> slots;
        for (Transform* s : g->children()) slots.emplace_back(s);
        FollowList.push_back(std::move(slots));
        g->gameObject()->SetActive(false);
      }
  FollowNpcs.clear();
  for (ReporterController* r : FindObjectsOfType<ReporterController>()) Reporters.emplace_back(r);

  GameObject* stage = GameObject::Find("StagePoint");
  EndTr = stage ? stage->transform() : nullptr;

  if (Animator* ani = CurAni.get()) {
    Ref<PlayerController> self = this;
    // Once the walk clip starts, "walk" goes back to 0, so the 1 set by OnStartMove works as a
    // request, not a lasting state.
    if (auto cfg = EventExtension::SetTarget(ani, "主角走"))
      cfg->OnStart(ClipEventCallback(this, "OnWalkClipStart", [self](const AnimationEvent&) {
        if (self && self->CurAni) self->CurAni->SetInteger("walk", 0);
      }));
  }
  if (Canvas* hud = HudCanvas.get())
    if (PlayerCamera* cam = PCamera.get()) hud->SetWorldCamera(cam->GetComponent<Camera>());
  // Shows the starting charm at once, without counting up to it.
  shownCharm_ = static_cast<float>(CharmValue);
  ShowCharmText(CharmValue);
}

void PlayerController::ShowCharmText(int value) {
  if (Text* t = CharmValueText.get()) t->SetText(std::to_string(value));
}

void PlayerController::OnStartMove() {
  // While input is locked the start is ignored and IsRun keeps its value.
  if (!CanInput) return;
  IsRun = true;
  if (Animator* ani = CurAni.get()) {
    ani->SetInteger("walk", 1);
    // OnMoveToNpc may have turned the animator's object towards an NPC; this faces her along the
    // runway again.
    ani->transform()->SetLocalRotation(Quaternion::identity());
  }
  if (PathMove) PathMove->StartMove();
  for (auto& npc : FollowNpcs)
    if (npc) npc->StartMove();
}

void PlayerController::OnStopMove() {
  // Cleared before the input test, so a stop during a lock is remembered and unlocking does not
  // set her walking. Callers that lock input themselves must call this first, or the return below
  // leaves the path follower running.
  IsRun = false;
  if (!CanInput) return;
  if (Animator* ani = CurAni.get()) {
    ani->SetInteger("walk", 0);
    ani->Play("idle");
  }
  if (PathMove) PathMove->StopMove();
  for (auto& npc : FollowNpcs)
    if (npc) npc->StopMove();
}

void PlayerController::Update() {
  // A release while input is locked, or while she runs, clears IsRun; after a release during a
  // lock, SetCanInput(true) leaves her idle.
  if (Input::GetMouseButtonUp(0) && (!CanInput || IsRun)) {
    IsRun = false;
    if (PlayerMovePart* mp = movePart.get()) {
      mp->ClickStart = true;
      mp->CanMove = CanInput;
    }
  }
}

// Takes a change, not a total, and it may be negative. CharmValue takes the new amount at once,
// and just the displayed number counts towards it over 0.2 seconds.
void PlayerController::UpdateCharm(int charm) {
  int from = CharmValue;
  CharmValue = from + charm;
  // Two counts at once would both write shownCharm_. The new one starts from the real previous
  // charm, even if the display had not caught up.
  Tweens::Kill(&shownCharm_);
  shownCharm_ = static_cast<float>(from);
  Ref<PlayerController> self = this;
  // The getter and setter use this directly, so SetLink ties the tween to her. The target
  // &shownCharm_ is the key that Kill looks for. The count ends at 0 or above: with charm 10 and a
  // change of -25, the text runs down to 0 while CharmValue is -15.
  Tweens::To([this] { return shownCharm_; }, [this](float v) { shownCharm_ = v; },
              static_cast<float>(std::max(0, CharmValue)), 0.2f)
      .SetTarget(&shownCharm_)
      .SetLink(this)
      .OnUpdate([self] {
        if (self) self->ShowCharmText(static_cast<int>(self->shownCharm_));
      });
  if (PlayerClothGroup* cloth = ClothGroup.get()) cloth->UpdateCloth(CharmValue);
  if (CharmValue <= 0) OnLose();
  // Integer division: charm 47 with a divisor of 10 gives rate 4, and the event carries 0.4. Below
  // one full divisor no event is sent.
  int rate = ShowCharm != 0 ? CharmValue / ShowCharm : 0;
  if (rate >= 1) {
    CharmRate = rate;
    TriggerEvent(Events::Event_Update_Point, static_cast<float>(rate) / 10.0f);
  }
  VibrationManager::Vibrate(100);
}

void PlayerController::OnTriggerEnter(Collider* other) {
  if (!other) return;
  ColliderEntity* entity = other->gameObject()->GetComponent<ColliderEntity>();
  if (!entity) return;
  entity->OnDelete();
  int v = entity->Value;
  // A negative value brings its own minus sign, so just the plus is added. A value of 0 is shown
  // as "0" and gets the bad pick-up sound.
  UIHelper::SpawnWorldTextTip(entity->transform()->position(), v > 0 ? "+" + std::to_string(v) : std::to_string(v));
  AudioManager::Play(v > 0 ? GameSounds::kPickupGood : GameSounds::kPickupBad);
  UpdateCharm(v);
}

// The first follower picks a random group, and later ones fill that same group in order. In a
// group of three slots the fourth NPC is refused with false, and the caller still has it to deal
// with.
bool PlayerController::OnAddFollow(NpcController* npc) {
  if (!npc || FollowList.empty()) return false;
  int slot = 0;
  if (CurFollowPathIndex < 0) {
    CurFollowPathIndex = Random::Range(0, static_cast<int>(FollowList.size()));
  } else {
    int n = static_cast<int>(FollowNpcs.size());
    if (n >= static_cast<int>(FollowList[CurFollowPathIndex].size())) return false;
    slot = n;
  }
  auto& slots = FollowList[CurFollowPathIndex];
  // Covers a group that has no slots at all, which the first follower can pick.
  if (slot >= static_cast<int>(slots.size())) return false;
  npc->SetFollowIndex(slot, slots[slot].get());
  FollowNpcs.emplace_back(npc);
  return true;
}

// Unlike OnStopMove, this ignores CanInput and leaves IsRun and the followers alone, so she can be
// resumed later.
void PlayerController::StopMove() {
  if (Animator* ani = CurAni.get()) ani->SetInteger("walk", 0);
  if (PathMove) PathMove->StopMove();
}

void PlayerController::SetCanInput(bool canInput) {
  // Must be set before OnStartMove below, which returns at once while input is locked.
  CanInput = canInput;
  if (PlayerMovePart* mp = movePart.get()) mp->SetEnabled(canInput);
  if (!canInput) return;
  if (Animator* ani = CurAni.get()) ani->Play("idle");
  // IsRun is still set if she was walking when the lock came and has not been stopped since, so
  // she carries on without a new touch.
  if (IsRun) {
    if (PlayerMovePart* mp = movePart.get()) mp->CanMove = true;
    OnStartMove();
  }
}

void PlayerController::OnMoveToNpc(NpcController* npc, Vector3 position, std::function<void()> endAction,
                                   bool isRotate) {
  PlayerMovePart* mp = movePart.get();
  // endAction is still called when there is nobody to meet or nothing to move, so a caller waiting
  // on it is not left hanging.
  if (!npc || !mp) {
    if (endAction) endAction();
    return;
  }
  Transform* root = transform();
  // The model is moved inside the root, which itself stays put, so the world position is converted
  // to the root's local space. OnResetFromNpc later folds the forward part of this offset into the
  // root.
  Vector3 local = root->InverseTransformPoint(position);
  float angle = VectorHelper::GetAngle(root->forward(), npc->transform()->forward(), Vector3::down());
  Ref<PlayerController> self = this;
  TweenLocalMove(mp->transform(), local, 0.1f).OnComplete([self, angle, isRotate, endAction] {
    // If she or her animator is gone, ani is null and endAction runs without the turn.
    Animator* ani = self ? self->CurAni.get() : nullptr;
    if (isRotate && ani) {
      TweenLocalRotate(ani->transform(), {0, angle, 0}, 0.1f, RotateMode::FastBeyond360).OnComplete([endAction] {
        if (endAction) endAction();
      });
    } else if (endAction) {
      endAction();
    }
  });
}

void PlayerController::OnResetFromNpc() {
  Transform* root = transform();
  PlayerMovePart* mp = movePart.get();
  Transform* cam = PCamera ? PCamera->transform() : nullptr;
  // Detached so that the root's jump below does not drag the camera along; it is attached again
  // afterwards.
  if (cam) cam->SetParent(nullptr, true);
  if (mp) {
    // The pull along the runway moves onto the root along its own heading, so the star
    // stands where she is on every leg and the path follower carries on from there.
    Transform* model = mp->transform();
    Vector3 local = model->localPosition();
    // With an unscaled root at z 20 facing +z and the model at local z 1.5, the root goes to 21.5
    // and the model's z to 0, so she does not move in the world. Her sideways offset stays on the
    // model.
    root->SetPosition(root->position() + root->TransformVector({0, 0, local.z}));
    model->SetLocalPosition({local.x, local.y, 0});
  }
  if (cam) cam->SetParent(root, true);
  // With no charm left she has lost, and unlocking would undo the lock set by OnLose.
  if (CharmValue > 0) SetCanInput(true);
}

void PlayerController::OnMoveEnd() {
  // Comes before CanInput is cleared, as OnStopMove would otherwise return before stopping the
  // followers.
  OnStopMove();
  CanInput = false;
  Transform* root = transform();
  Transform* end = EndTr.get();
  // The stage gives x and z while the height stays hers, since FollowStage sets it during the
  // walk. Without a stage point she walks on the spot.
  Vector3 endPos = end ? Vector3(end->position().x, root->position().y, end->position().z) : root->position();
  if (Canvas* hud = HudCanvas.get()) hud->gameObject()->SetActive(false);
  if (UIManager* ui = UIManager::Instance.get()) ui->ClosePanel(UIPanelEnum::UIMainPanel);
  // OnStopMove has just put her in idle, so the walk is requested again for the way to the stage.
  if (Animator* ani = CurAni.get()) ani->SetInteger("walk", 1);
  // Brings the model back to the centre line over the same 3 seconds as the walk.
  if (PlayerMovePart* mp = movePart.get()) TweenLocalMoveX(mp->transform(), 0, 3);
  Ref<PlayerController> self = this;
  TweenMove(root, endPos, 3)
      .SetEase(Ease::Linear)
      .OnUpdate([self] {
        if (self) self->FollowStage();
      })
      .OnComplete([self] {
        PlayerController* p = self.get();
        if (!p) return;
        if (PlayerCamera* cam = p->PCamera.get()) {
          cam->Isfollow = false;
          cam->IsHorFollow = false;
        }
        for (auto& r : p->Reporters)
          if (r) r->StartMove();
        if (Animator* ani = p->CurAni.get()) ani->SetTrigger("rotate");
        if (PlayerMovePart* mp = p->movePart.get()) {
          Vector3 e = p->transform()->eulerAngles();
          // Half a turn from the root's heading makes her face back down the runway.
          TweenRotate(mp->transform(), {e.x, e.y + 180, e.z}, 1);
          mp->SetEnabled(false);
        }
        if (PlayerCamera* cam = p->PCamera.get()) {
          Ref<PlayerCamera> c = cam;
          cam->MoveTarget(p->EndCamera ? p->EndCamera->transform() : nullptr, [c] {
            if (c) c->Isfollow = false;
          });
        }
      });
  // Starts together with the walk, not after it, and both are set to 3 seconds.
  StartCoroutine(WinAfterDelay());
}

void PlayerController::FollowStage() {
  // She walks up the stage's steps instead of through them.
  Transform* root = transform();
  Vector3 p = root->position();
  RaycastHit hit;
  // The ray starts 3 units above her so that it begins over a step she is about to climb, and it
  // tests just the "Stage" layer. Without a hit her height stays as the tween left it.
  if (Physics::Raycast(p + Vector3::up() * 3.0f, Vector3::down(), hit, 100, LayerMask::GetMask({"Stage"})))
    root->SetPosition({p.x, hit.point.y, p.z});
}

Routine PlayerController::WinAfterDelay() {
  // Counts real seconds, so a changed time scale does not alter this wait.
  co_await WaitForSecondsRealtime(3);
  OnWin();
}

void PlayerController::OnWin() {
  // The win pays her charm as it stands now: CharmRate only follows the bar's rule
  // (it keeps an old value while charm is under one divisor).
  CharmRate = ShowCharm != 0 ? std::max(0, CharmValue / ShowCharm) : 0;
  if (LevelManager* lm = LevelManager::Ins.get()) {
    // Stored before the panel opens, so the score is already up to date by then.
    lm->CurLevelScore = CharmValue;
    lm->OpenWinPanel(CharmRate);
  }
}

void PlayerController::OnLose() {
  // The order matters as in OnMoveEnd: once CanInput is false, OnStopMove no longer halts the path
  // or the followers.
  OnStopMove();
  CanInput = false;
  if (PlayerCamera* cam = PCamera.get()) {
    cam->Isfollow = false;
    cam->IsHorFollow = false;
  }
  if (PlayerMovePart* mp = movePart.get()) mp->SetEnabled(false);
  if (LevelManager* lm = LevelManager::Ins.get()) lm->OpenLosePanel();
}
