#pragma once
#include <string>

// Whether the loaded level scene holds what the star needs: "Player" with its
// controller, steering part and path follower, "PathPoints" with a path of two points
// or more, "Cameras" with a PlayerCamera, and "StagePoint". The one check of a level,
// used when LevelManager sets a level up (after the star's Awake has wired her).
class LevelCheck {
 public:
  /// What is missing, joined with ", " (for example "\"StagePoint\""); empty when the
  /// level can be played. Looks objects up by name among the loaded scenes.
  static std::string Missing();
};
