/*
 * Plays a level by injecting touches for finger 0. BeforeFrame acts as a small state machine run
 * once a frame: it notices a new star, waits, starts the level, presses the finger, steers, and
 * after the outcome lifts the finger and moves on. WantedOffset picks the sideways goal, and
 * BeforeFrame turns the gap to that goal into a pixel move. The state is keyed on the star's
 * address in level_, so clearing it makes the next frame begin again with the start delay.
 */
#include "runway/LevelAutoplay.h"

#include <cmath>

#include "crowd/ColliderEntity.h"
#include "crowd/NpcController.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"
#include "runway/PlayerController.h"
#include "shell/LevelManager.h"

using namespace rw;

namespace {
constexpr float kLookAhead = 9;
constexpr int kStartDelay = 40;   // frames on the start panel before "tapping" start
constexpr int kResultDelay = 120;  // frames on the result panel before "tapping" next

// Registration happens during static initialization; enabled_ then keeps the bot idle unless
// autoplay was asked for.
[[maybe_unused]] const bool kRegistered = AppPlugin::Register([] { return std::make_unique<LevelAutoplay>(); });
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
  auto consider = [&](Vector3 at, float lateralGoal, bool avoid) {
    Vector3 d = at - pos;
    float ahead = Vector3::Dot(d, fwd);
    // best starts at the look-ahead and shrinks to the nearest candidate accepted so far, so a
    // farther one cannot replace it. The -0.5 keeps an object in play until it is slightly behind
    // her.
    if (ahead < -0.5f || ahead > best) return;
    float side = Vector3::Dot(d, right);
    best = ahead;
    // A good object 2.5 to the right gives 1.6, the clamped goal; a bad one 0.5 to the right gives
    // -1.8, a dodge to the other side.
    wanted = avoid ? (side > 0 ? -lateralGoal : lateralGoal) : std::clamp(side, -lateralGoal, lateralGoal);
  };
  for (NpcController* npc : FindObjectsOfType<NpcController>()) {
    if (npc->CheckCount != 0 || npc->IsInHit) continue;
    bool good = npc->IsFriendly || star.CharmValue > npc->CharmValue;
    consider(npc->transform()->position(), good ? 1.6f : 1.8f, !good);
  }
  for (ColliderEntity* e : FindObjectsOfType<ColliderEntity>())
    consider(e->transform()->position(), e->Value > 0 ? 1.6f : 1.8f, e->Value <= 0);
  return wanted;
}

void LevelAutoplay::Release() {
  // Called on each frame of the result wait, so the flag keeps the lift to a single event.
  if (!down_) return;
  InputSystem::Current().Inject(0, TouchPhase::Ended, fingerX_, screenH_ * 0.35f);
  down_ = false;
}

void LevelAutoplay::BeforeFrame(int) {
  if (!enabled_) return;
  LevelManager* lm = LevelManager::Ins.get();
  PlayerController* star = lm ? lm->Player.get() : nullptr;
  if (!star || !lm->levelPlayable()) return;
  if (level_ != star) {  // a new copy of a level
    level_ = star;
    waitFrames_ = kStartDelay;
    down_ = false;
    return;
  }
  if (lm->IsComplete()) {
    Release();
    // The counter stands at 0 once the level has started and runs on below zero here, so the 120th
    // result frame passes.
    if (--waitFrames_ > -kResultDelay) return;
    level_ = nullptr;
    if (star->CharmValue > 0) lm->GoNextLevel();
    else lm->OnReset();
    return;
  }
  if (waitFrames_ > 0) {
    if (--waitFrames_ == 0) lm->StartLevel();
    return;
  }
  PlayerMovePart* part = star->movePart.get();
  if (!part) return;
  float y = screenH_ * 0.35f;
  if (!down_) {
    fingerX_ = screenW_ * 0.5f;
    InputSystem::Current().Inject(0, TouchPhase::Began, fingerX_, y);
    down_ = true;
    return;
  }
  // A move of p pixels in one frame steers at (HorMinMoveSpeed + p) units a second.
  float dx = WantedOffset(*star) - part->transform()->localPosition().x;
  // The floor keeps the division below finite when a frame has no duration.
  float dt = std::max(Time::deltaTime(), 1e-4f);
  if (std::abs(dx) < 0.05f) return;
  // With a gap of 0.5, a frame of 0.02 s and a HorMinMoveSpeed of 5, the wanted speed is 25 units
  // a second, so the finger moves 20 pixels.
  float px = std::clamp(std::abs(dx) / dt - part->HorMinMoveSpeed, 1.0f, 40.0f);
  float next = fingerX_ + (dx > 0 ? px : -px);
  if (next < 0 || next > screenW_) return;  // the finger stays on the screen; a small miss is fine
  fingerX_ = next;
  InputSystem::Current().Inject(0, TouchPhase::Moved, fingerX_, y);
}
