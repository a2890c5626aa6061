#pragma once
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/tween/Tween.h"

namespace rw {

// Tween shortcuts on canvas elements (images, texts and groups); the element is the kill
// target and its destruction ends the tween quietly.
Tween DOColor(Graphic* g, Color end, float duration);
Tween DOFade(Graphic* g, float endAlpha, float duration);
Tween DOFade(CanvasGroup* g, float endAlpha, float duration);
Tween DOFillAmount(Image* image, float end, float duration);

}  // namespace rw
