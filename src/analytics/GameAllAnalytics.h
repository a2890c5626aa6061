#pragma once
#include <string>

// The game's own level events, each tagged with the level number, through the fan-out.
class GameAllAnalytics {
 public:
  // Seconds since app start at the last level start.
  static inline float levelStartTime = 0;

  static void SendStart();
  static void SendWin();
  static void SendLose();
  static void SendReset();
  // count 1 to 5; result 1 is answer A, anything else B. Other counts send nothing.
  static void SendQuestion(int count, int result);
  static void SendQuestion1_A();
  static void SendQuestion1_B();
  static void SendQuestion2_A();
  static void SendQuestion2_B();
  static void SendQuestion3_A();
  static void SendQuestion3_B();
  static void SendQuestion4_A();
  static void SendQuestion4_B();
  static void SendQuestion5_A();
  static void SendQuestion5_B();
  static void SendGameSign();
  static void SendGameSignEnd();
  static void SendEndAni(const std::string& sceneName);

 private:
  static void SendLevelEvent(const std::string& name);
};
