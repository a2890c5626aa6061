/*
 * Plays levels by injecting touches before each frame. BeforeFrame works out which screen is up,
 * waits a set number of frames, then taps a button or calls Steer. Steer asks Wanted for a
 * sideways offset, and DragBy turns the difference into a finger movement. Finger 0 is the held
 * steering finger and finger 1 does the tapping, so their states, down_ and tapping_, stay
 * independent. Each press, drag or lift of a finger is a separate injected event, spread over
 * successive frames.
 */
#include "devtools/LevelAutoplay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/app/RunReport.h"
#include "platform/canvas/RectTransform.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "runway/PathFllowMove.h"
#include "runway/PlayerController.h"
#include "runway/PlayerMovePart.h"
#include "shell/LevelManager.h"
#include "toolkit/NumberParse.h"
#include "ui/UIManager.h"
#include "ui/panels/UILosePanel.h"
#include "ui/panels/UIResultPanel.h"
#include "ui/panels/UIStartPanel.h"

using namespace rw;

namespace {
constexpr int kStartDelay = 40;    // frames on the start panel before tapping start
constexpr int kResultDelay = 120;  // frames on the result or lose panel before tapping its button
constexpr float kHoldY = 0.35f;    // the held finger's height, in screen heights from the bottom
// With dx at 1 pixel, a dy of 300 leaves about 1/300 of a level drag's steering.
constexpr float kMaxDragY = 300;   // pixels: a steeper diagonal steers too little to bother
}  // namespace

bool LevelAutoplay::OnStart(const AppOptions& options) {
  enabled_ = options.autoplay;
  screenW_ = static_cast<float>(options.width);
  screenH_ = static_cast<float>(options.height);
  fingerX_ = screenW_ * 0.5f;
  fingerY_ = screenH_ * kHoldY;
  fixedDt_ = options.fixedDt;
  if (!enabled_) return true;
  // Searching from position 0 backwards matches only a prefix. "random:12" leaves "12" after its
  // first 7 characters; a seed that does not parse ends in the unknown player error.
  const std::string& who = options.player;
  if (who == "bot") {
    player_ = Player::Bot;
  } else if (who == "hold") {
    player_ = Player::Hold;
  } else if (auto seed = who.rfind("random:", 0) == 0 ? NumberParse::Int32(who.substr(7)) : std::nullopt; seed) {
    player_ = Player::Random;
    random_.seed(static_cast<uint32_t>(*seed));
  } else {
    Log::Error("runway: --autoplay=" + who + ": unknown player (bot, hold or random:SEED)");
    return false;
  }
  RunReport::Get().Section("autoplay") = {{"player", who}};
  return true;
}

// Does nothing when the finger is already up, so it can be called every frame of the outcome
// screen.
void LevelAutoplay::Release() {
  if (!down_) return;
  InputSystem::Current().Inject(0, TouchPhase::Ended, fingerX_, fingerY_);
  down_ = false;
}

// Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre. Returns false without
// pressing when the element is missing or hidden, and the caller then tries again next frame.
// BeforeFrame has already made sure that the UIManager exists.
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
  // The lift comes before the checks below, so a tap is finished even if it made a loading panel
  // appear or the level go away.
  if (tapping_) {
    InputSystem::Current().Inject(1, TouchPhase::Ended, tapX_, tapY_);
    tapping_ = false;
    return;
  }
  UIManager* ui = UIManager::Instance.get();
  LevelManager* lm = LevelManager::Ins.get();
  PlayerController* star = lm ? lm->Player.get() : nullptr;
  // Returning here also freezes waitFrames_, so loading time does not use up the delay.
  if (!ui || !lm || !star || !lm->levelPlayable() || ui->IsPanelActive(UIPanelEnum::UILoadingPanel)) return;

  Screen now = Screen::None;
  // The order decides when several hold: the start panel wins over a finished level, and a
  // finished level over the in-game panel.
  if (ui->IsPanelActive(UIPanelEnum::UIStartPanel)) now = Screen::Start;
  else if (lm->IsComplete()) now = Screen::Outcome;
  else if (ui->IsPanelActive(UIPanelEnum::UIMainPanel)) now = Screen::Play;
  // The delay is set only on a change of screen. With 40, this frame and the next 39 only count
  // down, and the action comes on the 41st.
  if (now != screen_) {
    screen_ = now;
    waitFrames_ = now == Screen::Start ? kStartDelay : now == Screen::Outcome ? kResultDelay : 0;
  }
  // Lifts the steering finger before the wait, so the next level begins with a fresh press.
  if (now == Screen::Outcome) Release();
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  switch (now) {
    case Screen::Start:
      if (player_ == Player::Hold) {
        Steer(*star);  // the press that starts the level is the finger she walks on
        break;
      }
      // A successful tap starts the delay again; a second tap follows only if the panel is still
      // up after it.
      if (auto* panel = dynamic_cast<UIStartPanel*>(ui->GetPanelTrans(UIPanelEnum::UIStartPanel)))
        if (Tap(panel->startGo.get())) waitFrames_ = kStartDelay;
      break;
    case Screen::Outcome: {
      // Stays null while neither panel is active; Tap then returns false and no delay is set.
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

// Steer has checked movePart before calling. The bot reads its offset from the plan, made anew
// when stale; the random player moves towards its target by no more than the slope allows.
float LevelAutoplay::Wanted(PlayerController& star, float ahead) {
  const PlayerMovePart& part = *star.movePart;
  const float x = part.transform()->localPosition().x;
  if (player_ == Player::Bot) {
    if (planner_.Stale(star)) planner_.Plan(star);
    return planner_.OffsetAt(star, ahead);
  }
  // Each target lasts 0.3 to 1.5 game seconds. randomUntil_ starts at 0, so the first call draws
  // one.
  if (Time::time() >= randomUntil_) {
    randomTarget_ = std::uniform_real_distribution<float>(part.MinX, part.MaxX)(random_);
    randomUntil_ = Time::time() + std::uniform_real_distribution<float>(0.3f, 1.5f)(random_);
  }
  // At x = 1 with a target of 3 and most = 0.2 the result is 1.2. With ahead at 0 it is x itself,
  // so she is not steered.
  const float most = LinePlanner::kSlope * ahead;
  return x + std::clamp(randomTarget_ - x, -most, most);
}

// The press takes a frame of its own; dragging starts on a later call, from the position stored
// here.
void LevelAutoplay::Steer(PlayerController& star) {
  PlayerMovePart* part = star.movePart.get();
  if (!part) return;
  // The lower bound keeps dt_ above zero, since DragBy divides by it.
  dt_ = fixedDt_ > 0 ? fixedDt_ : std::max(Time::deltaTime(), 1e-4f);
  if (!down_) {
    fingerX_ = screenW_ * 0.5f;
    fingerY_ = screenH_ * kHoldY;
    InputSystem::Current().Inject(0, TouchPhase::Began, fingerX_, fingerY_);
    down_ = true;
    return;
  }
  // A confronted star reads no input: a drag now would land all at once afterwards.
  if (player_ == Player::Hold || !star.CanInput || !part->enabled() || !part->CanMove) return;
  // The distance she walks forward this frame, 0 while the path follower is missing or standing
  // still.
  const PathFllowMove* follower = star.PathMove.get();
  const float ahead = follower && follower->isMoving ? follower->speed * dt_ : 0;
  DragBy(*part, Wanted(star, ahead) - part->transform()->localPosition().x);
}

// Needs the finger to be down. A large step uses a level drag and widens it; a step smaller than
// one level pixel keeps dx at 1 and tilts the drag instead.
void LevelAutoplay::DragBy(const PlayerMovePart& part, float by) {
  // A drag of (dx, dy) pixels in one frame steers |dx| / |(dx, dy)| of a level drag,
  // whose speed is SpeedForFingerMove(|dx|) units a second.
  const float level1 = part.SpeedForFingerMove(1) * dt_;  // what a one-pixel level drag steers
  const float size = std::fabs(by);
  float dx = 1, dy = 0;
  if (size >= level1) {
    // Takes speed as a straight line through its values at 0 and 1 pixel and solves for dx. With
    // speeds 2 and 2.5, dt_ 0.02 and size 0.08, the speed needed is 4, so dx = (4 - 2) / 0.5 = 4
    // pixels.
    const float perPixel = part.SpeedForFingerMove(1) - part.SpeedForFingerMove(0);
    dx = perPixel > 0 ? std::clamp((size / dt_ - part.SpeedForFingerMove(0)) / perPixel, 1.0f, 40.0f) : 1;
  } else {
    // level1 is greater than size here, so it is not zero. A share of 0.5 gives dy = sqrt(4 - 1),
    // about 1.73, and 1 / |(1, 1.73)| is 0.5 again. A share of 0 gets a dy over the limit and so
    // no drag.
    const float share = size / level1;
    dy = share > 0 ? std::sqrt(1 / (share * share) - 1) : kMaxDragY + 1;
    if (dy > kMaxDragY) return;
    // Near the top the drag goes down instead; the share depends on the length only, so the
    // steering is the same.
    if (fingerY_ + dy > screenH_ - 40) dy = -dy;
  }
  // Up to here dx is only a width; the sign of by gives the direction.
  dx = std::copysign(dx, by);
  if (fingerX_ + dx < 2 || fingerX_ + dx > screenW_ - 2) {
    Release();  // out of room: lift, and press again at the centre next frame
    return;
  }
  fingerX_ += dx;
  fingerY_ += dy;
  InputSystem::Current().Inject(0, TouchPhase::Moved, fingerX_, fingerY_);
}
