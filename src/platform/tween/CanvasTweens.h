#pragma once
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/tween/Tween.h"

namespace rw {

// Tween shortcuts on canvas elements (images, texts and groups); the element is the kill
// target and its destruction ends the tween quietly.
/// Durations in seconds; a null element gives an empty handle.
Tween TweenColor(Graphic* g, Color end, float duration);
Tween TweenFade(Graphic* g, float endAlpha, float duration);
Tween TweenFade(CanvasGroup* g, float endAlpha, float duration);
Tween TweenFillAmount(Image* image, float end, float duration);

}  // namespace rw
