#pragma once
#include <cstdint>
#include <random>

#include "devtools/LinePlanner.h"
#include "platform/app/AppPlugin.h"

class PlayerController;
class PlayerMovePart;
namespace rw { class GameObject; }

// The --autoplay players play like a person, through the input path only. Each goes
// through the panels by tapping (the result panel's next or the lose panel's restart
// button) and holds a finger down while the star walks; they differ in how they start
// and steer:
// - "bot" taps the start target and follows the LinePlanner's line (good pick-ups,
//   friendly fans and weaker rivals taken; bad pick-ups and rivals she does not beat
//   avoided);
// - "hold" presses on the runway at the start panel (the press that starts the level)
//   and never moves the finger;
// - "random:SEED" taps the start target and drags towards random offsets at random
//   moments, from its own seeded random source (the game's stays untouched).
class LevelAutoplay : public rw::AppPlugin {
 public:
  enum class Player { Bot, Hold, Random };

  bool OnStart(const rw::AppOptions& options) override;
  void BeforeFrame(int frame) override;
  /// One frame of walking the level in play: presses the finger if it is up, then steers
  /// the way this player does. BeforeFrame calls it while the in-game panel is up.
  void Steer(PlayerController& star);

 private:
  void Release();
  // Presses at the centre of a shown interface element and lifts the finger next frame.
  bool Tap(rw::GameObject* go);
  // The offset across the runway the player wants her at by the next frame.
  float Wanted(PlayerController& star, float ahead);
  // Drags the held finger so that her steering part moves `by` world units sideways
  // this frame (a diagonal drag steers less than a level one of the same width).
  void DragBy(const PlayerMovePart& part, float by);

  bool enabled_ = false;
  Player player_ = Player::Bot;
  float screenW_ = 450, screenH_ = 800;
  enum class Screen { None, Start, Play, Outcome };
  Screen screen_ = Screen::None;
  int waitFrames_ = 0;  // frames left on the current screen before the player acts
  bool down_ = false;
  bool tapping_ = false;
  float fixedDt_ = 0, dt_ = 0.02f;  // seconds per frame
  float fingerX_ = 0, fingerY_ = 0, tapX_ = 0, tapY_ = 0;
  LinePlanner planner_;
  std::mt19937 random_;
  float randomTarget_ = 0, randomUntil_ = 0;  // the random player's aim and when it changes (game seconds)
};
