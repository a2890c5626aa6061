#include "devtools/LevelAutoplay.h"

#include <cmath>

#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"
#include "runway/PlayerController.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Camera.h"
#include "shell/LevelManager.h"
#include "ui/UIManager.h"
#include "ui/panels/UILosePanel.h"
#include "ui/panels/UIResultPanel.h"
#include "ui/panels/UIStartPanel.h"

using namespace rw;

namespace {
constexpr float kLookAhead = 9;
constexpr float kFanGap = 0.8f;  // inside a fan's watch circle and well off its front quadrant
constexpr float kReach = 2.6f;   // the widest she steers for something she wants
constexpr float kAvoid = 1.8f;
constexpr int kStartDelay = 40;    // frames on the start panel before tapping start
constexpr int kResultDelay = 120;  // frames on the result or lose panel before tapping its button
}  // namespace

bool LevelAutoplay::OnStart(const AppOptions& options) {
  enabled_ = options.autoplay;
  screenW_ = static_cast<float>(options.width);
  screenH_ = static_cast<float>(options.height);
  fingerX_ = screenW_ * 0.5f;
  return true;
}

float LevelAutoplay::WantedOffset(const PlayerController& star) {
  const Transform* root = star.transform();
  const Vector3 pos = root->position(), fwd = root->forward(), right = root->right();
  float best = kLookAhead, wanted = 0;
  // `reach`: the lateral gap to keep from what she goes for (a fan ignores her while she
  // passes in front of it, so she brushes past its side); avoided things are passed
  // kAvoid units off the centre line on the other side.
  auto consider = [&](Vector3 at, float reach, bool avoid) {
    Vector3 d = at - pos;
    float ahead = Vector3::Dot(d, fwd);
    if (ahead < -0.5f || ahead > best) return;
    float side = Vector3::Dot(d, right);
    best = ahead;
    wanted = avoid ? (side > 0 ? -kAvoid : kAvoid) : std::clamp(side - std::copysign(reach, side), -kReach, kReach);
  };
  for (NpcController* npc : FindObjectsOfType<NpcController>()) {
    if (npc->CheckCount != 0 || npc->IsInHit) continue;
    bool good = npc->IsFriendly || star.CharmValue > npc->CharmValue;
    consider(npc->transform()->position(), kFanGap, !good);
  }
  for (ColliderEntity* e : FindObjectsOfType<ColliderEntity>())
    consider(e->transform()->position(), 0, e->Value <= 0);
  return wanted;
}

void LevelAutoplay::Release() {
  if (!down_) return;
  InputSystem::Current().Inject(0, TouchPhase::Ended, fingerX_, screenH_ * 0.35f);
  down_ = false;
}

bool LevelAutoplay::Tap(GameObject* go) {
  UIManager* ui = UIManager::Instance.get();
  auto* rect = go ? go->GetComponent<RectTransform>() : nullptr;
  if (!rect || !go->activeInHierarchy() || !ui->UICamera) return false;
  Vector3 c[4];
  rect->GetWorldCorners(c);
  Vector3 s = ui->UICamera->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
  tapX_ = s.x;
  tapY_ = s.y;
  InputSystem::Current().Inject(1, TouchPhase::Began, tapX_, tapY_);
  tapping_ = true;
  return true;
}

void LevelAutoplay::BeforeFrame(int) {
  if (!enabled_) return;
  if (tapping_) {
    InputSystem::Current().Inject(1, TouchPhase::Ended, tapX_, tapY_);
    tapping_ = false;
    return;
  }
  UIManager* ui = UIManager::Instance.get();
  LevelManager* lm = LevelManager::Ins.get();
  PlayerController* star = lm ? lm->Player.get() : nullptr;
  if (!ui || !lm || !star || !lm->levelPlayable() || ui->IsPanelActive(UIPanelEnum::UILoadingPanel)) return;

  Screen now = Screen::None;
  if (ui->IsPanelActive(UIPanelEnum::UIStartPanel)) now = Screen::Start;
  else if (lm->IsComplete()) now = Screen::Outcome;
  else if (ui->IsPanelActive(UIPanelEnum::UIMainPanel)) now = Screen::Play;
  if (now != screen_) {
    screen_ = now;
    waitFrames_ = now == Screen::Start ? kStartDelay : now == Screen::Outcome ? kResultDelay : 0;
  }
  if (now != Screen::Play) Release();
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  switch (now) {
    case Screen::Start:
      if (auto* panel = dynamic_cast<UIStartPanel*>(ui->GetPanelTrans(UIPanelEnum::UIStartPanel)))
        if (Tap(panel->startGo.get())) waitFrames_ = kStartDelay;
      break;
    case Screen::Outcome: {
      GameObject* button = nullptr;
      if (auto* win = dynamic_cast<UIResultPanel*>(ui->GetPanelTrans(UIPanelEnum::UIResultPanel));
          win && ui->IsPanelActive(UIPanelEnum::UIResultPanel))
        button = win->nextBtn.get();
      else if (auto* lose = dynamic_cast<UILosePanel*>(ui->GetPanelTrans(UIPanelEnum::UILosePanel));
               lose && ui->IsPanelActive(UIPanelEnum::UILosePanel))
        button = lose->restartBtn.get();
      if (Tap(button)) waitFrames_ = kResultDelay;
      break;
    }
    case Screen::Play:
      Steer(*star);
      break;
    case Screen::None:
      break;
  }
}

void LevelAutoplay::Steer(PlayerController& star) {
  PlayerMovePart* part = star.movePart.get();
  if (!part) return;
  float y = screenH_ * 0.35f;
  if (!down_) {
    fingerX_ = screenW_ * 0.5f;
    InputSystem::Current().Inject(0, TouchPhase::Began, fingerX_, y);
    down_ = true;
    return;
  }
  // A move of p pixels in one frame steers at (HorMinMoveSpeed + p) units a second.
  float dx = WantedOffset(star) - part->transform()->localPosition().x;
  float dt = std::max(Time::deltaTime(), 1e-4f);
  if (std::abs(dx) < 0.05f) return;
  float px = std::clamp(std::abs(dx) / dt - part->HorMinMoveSpeed, 1.0f, 40.0f);
  float next = fingerX_ + (dx > 0 ? px : -px);
  if (next < 0 || next > screenW_) return;  // the finger stays on the screen; a small miss is fine
  fingerX_ = next;
  InputSystem::Current().Inject(0, TouchPhase::Moved, fingerX_, y);
}
