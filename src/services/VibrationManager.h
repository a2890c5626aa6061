#pragma once

// Phone vibration under the player's vibration switch.
class VibrationManager {
 public:
  static void Vibrate(int num);
};
