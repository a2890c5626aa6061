#pragma once
#include <string>

#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/tween/Sequence.h"

// Two ready-made tweens: a counting number and a panel popping in.
class TweenHelper {
 public:
  static inline rw::Sequence tweenSequence;

  static void SetTweenValue(rw::Text* text, double oldScore, double newScore);
  static void ShowPanelContent(rw::RectTransform* rect);
  // One decimal and a unit word from ten thousand up ("12.3K", "4.5M"); below that
  // the plain number.
  static std::string ShortNumber(double value);
};
