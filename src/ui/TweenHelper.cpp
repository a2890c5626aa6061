/*
 * Animates a changing number and an opening panel through the platform's tweens. Number changes
 * share one sequence, so a call made while an earlier one still plays is queued behind it, even
 * for another text.
 */
#include "ui/TweenHelper.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"

using namespace rw;

std::string TweenHelper::ShortNumber(double value) {
  static const char* units[] = {"K", "M", "B", "T"};
  double v = std::floor(value);
  if (std::fabs(v) < 10000) return std::to_string(static_cast<long long>(v));
  int u = -1;
  // The size is at least 10000 here, so the loop runs at least once and u becomes a valid index:
  // 12345 turns into 12.345 with u = 0, then "12.3K". Past T the number just grows.
  while (std::fabs(v) >= 1000 && u < 3) {
    v /= 1000;
    ++u;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%s", std::floor(v * 10) / 10, units[u]);
  return buf;
}

void TweenHelper::SetTweenValue(Text* text, double oldScore, double newScore) {
  if (!text) return;
  // The shared timeline is made on first use and again once it has played out.
  if (!tweenSequence.IsActive()) tweenSequence = Tweens::Sequence();
  // The text may be destroyed while its tween waits, so the Ref is tested before each later use.
  Ref<Text> ref = text;
  auto value = std::make_shared<double>(oldScore);
  tweenSequence.Append(Tweens::To<double>([value] { return *value; },
                                           [value, ref](const double& v) {
                                             *value = v;
                                             if (ref) ref->SetText(ShortNumber(v));
                                           },
                                           newScore, 0.4f));
  tweenSequence.Append(TweenScale(text->transform(), Vector3::one() * 1.4f, 0.15f).OnComplete([ref] {
    if (ref) TweenScale(ref->transform(), Vector3::one(), 0.1f);
  }));
}

void TweenHelper::ShowPanelContent(RectTransform* rect) {
  if (!rect) return;
  rect->transform()->SetLocalScale(Vector3::one() * 0.3f);
  TweenScale(rect->transform(), Vector3::one(), 0.3f).SetEase(Ease::InOutQuad);
}
