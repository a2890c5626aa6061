// LinePlanner: the bot's look-ahead along the runway. It samples the walked path ahead of
// the star in short steps (through the corners) and tries every line across the carpet:
// lanes between the steering limits, changing lane no faster than a finger comfortably
// steers. On each line it meets, in order, the pick-ups and fans she would touch; a fan
// compares with her charm at that moment, and a confrontation's pull is checked against
// the fans around it, so a cluster counts as the sum of its meetings. It keeps the line
// that ends with the most charm, with a small bonus for fans who join and a heavy cost
// for every fan that beats her, so she meets a stronger fan only when no line avoids it.
// Meetings near the edge of their reach are judged pessimistically: a wanted one counts
// only well inside it, an unwanted one already close to it.
// Depends on: the star, her path follower and steering part, fans and pick-ups (read only).
// Does not: touch input (LevelAutoplay moves the finger), or look past its horizon.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

class PlayerController;

class LinePlanner {
 public:
  /// Looks at the scene and chooses her line, from where she is now. False when there is
  /// nothing to steer for (no path ahead or no steering part).
  bool Plan(const PlayerController& star);
  /// True when the line should be chosen again: she has walked a step along it, or her
  /// charm, a fan or a pick-up changed since.
  bool Stale(const PlayerController& star) const;
  /// The wanted offset across the runway (her model's local x, world units) `ahead`
  /// world units further along the path than she is now; her offset when no line is chosen.
  float OffsetAt(const PlayerController& star, float ahead) const;

  /// Lateral world units she changes per unit walked, at most: about a pixel of finger
  /// travel per frame at walking speed.
  static constexpr float kSlope = 2.5f;

 private:
  struct Sample {
    rw::Vector3 position, right;  // on the path; `right` across it
  };
  struct Fan {
    rw::Vector3 position, forward, right;
    float radius;
    int charm, add, minus;
    bool friendly;
  };
  struct PickUp {
    rw::Vector3 position, right, forward;  // centre and axes of its trigger box
    float halfWidth, halfDepth;
    int value;
  };
  // One line's state at a sample.
  struct Cell {
    float score = 0;
    int charm = 0;
    uint64_t met = 0;  // bit i: item i (fans first, then pick-ups) has reacted
    int joins = 0;
    int from = -1;     // lane at the previous sample
    bool alive = true;
    bool pulled = false;  // a confrontation on this step pulls her to `pull`
    rw::Vector3 pull;
  };

  void Walk(const PlayerController& star);
  void Gather(const PlayerController& star);
  // Walks from sample k-1 at offset `from` to sample k at `to` (having been at `earlier`
  // at sample k-2), meeting what she touches.
  void Meet(int k, float earlier, float from, float to, Cell& cell) const;
  // The fans that react to her at `p`; a wanted one only if she was within its reach at
  // `before` too (so a frame of walking cannot step over it).
  void MeetFansAt(rw::Vector3 p, rw::Vector3 before, int charmNow, Cell& cell, int skip) const;
  // World units she has walked along the chosen line's samples since it was chosen.
  float Walked(const PlayerController& star) const;
  // What changes the plan besides walking: her charm and the fans and pick-ups still waiting.
  static int64_t SceneMark(const PlayerController& star);
  float LaneOffset(int lane) const;
  // The lane a line goes on from after step k: `lane`, or where a confrontation pulled her.
  int Settle(int k, int lane, Cell& cell) const;

  std::vector<Sample> samples_;
  std::vector<Fan> fans_;
  std::vector<PickUp> pickUps_;
  std::vector<std::vector<int>> near_;  // per sample: items within reach of any lane
  float minX_ = 0, maxX_ = 0, starHalf_ = 0.35f, offset0_ = 0;
  int lanes_ = 0, freeSlots_ = 0;
  std::vector<float> line_;  // the chosen offset at each sample, [0] = where she was
  int64_t mark_ = 0;
};
