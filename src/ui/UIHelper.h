#pragma once
#include <functional>
#include <string>

#include "platform/canvas/Text.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

// One-shot visual effects taken from the pools and handed back when they end:
// floating texts, coin bursts, badges and tips.
class UIHelper {
 public:
  using EndCall = std::function<void()>;

  static void SpawnWorldTextTip(rw::Vector3 worldPos, const std::string& str = "+1");
  static void SpawnBreakUpUICoin(rw::Vector3 startWorldPoint, rw::Vector3 end, int count = 5,
                                 EndCall endCall = nullptr);
  // As above, flying to where `end` is when the coins leave for it (0.8 s after the burst),
  // so a panel that has just opened has been laid out by then.
  static void SpawnBreakUpUICoin(rw::Vector3 startWorldPoint, rw::Transform* end, int count = 5,
                                 EndCall endCall = nullptr);
  static void SpawnFloatText(rw::Vector3 worldPos, float offset, rw::Color color, const std::string& floatString);
  static void SpawnFloatTipText(rw::Vector3 worldPos, float offset, const std::string& floatString);
  static void SpawnBreakUpCoin(rw::Vector3 startWorldPoint, rw::Vector3 worldPos, int count = 5,
                               EndCall endCall = nullptr, int layer = 4000);
  static void SpawnBreakUpRedPacket(rw::Vector3 startWorldPoint, rw::Vector2 screenPoint, int count = 5,
                                    EndCall endCall = nullptr, int layer = 4000);
  static void SpawnImageTip();
  static void SpawnWordTip(const std::string& value);
  static void SpawnBreakEft(rw::Vector3 worldPos);
  static float CalculateLengthOfText(const std::string& message, const rw::Text* tex);

  // The scatter point of coin i of a burst of `count` around `start`: straight up
  // turned by 360 / count x i degrees, `length` units out.
  static rw::Vector2 ScatterPoint(rw::Vector2 start, int i, int count, float length);

 private:
  static void SpawnBreakUpUICoin(rw::Vector3 startWorldPoint, std::function<rw::Vector3()> endAt, int count,
                                 EndCall endCall);
};
