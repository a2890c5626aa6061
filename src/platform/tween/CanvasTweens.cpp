/*
 * Gives ShortcutTween a getter and a setter for one property of an element. The null check, kill
 * target and link are handled there, so these functions hold only the property access.
 */
#include "platform/tween/CanvasTweens.h"

#include "platform/tween/ShortcutTween.h"

namespace rw {

Tween TweenColor(Graphic* g, Color end, float duration) {
  return ShortcutTween<Color>(
      g, end, duration, [](const Graphic& x) { return x.color(); },
      [](Graphic& x, const Color& c) { x.SetColor(c); });
}

Tween TweenFade(Graphic* g, float endAlpha, float duration) {
  return ShortcutTween<float>(
      g, endAlpha, duration, [](const Graphic& x) { return x.color().a; },
      [](Graphic& x, const float& a) {
        // Read afresh at each step, so a change that other code makes to red, green or blue during
        // the fade is kept.
        Color c = x.color();
        c.a = a;
        x.SetColor(c);
      });
}

Tween TweenFade(CanvasGroup* g, float endAlpha, float duration) {
  return ShortcutTween<float>(
      g, endAlpha, duration, [](const CanvasGroup& x) { return x.alpha(); },
      [](CanvasGroup& x, const float& a) { x.SetAlpha(a); });
}

Tween TweenFillAmount(Image* image, float end, float duration) {
  return ShortcutTween<float>(
      image, end, duration, [](const Image& x) { return x.fillAmount(); },
      [](Image& x, const float& v) { x.SetFillAmount(v); });
}

}  // namespace rw
