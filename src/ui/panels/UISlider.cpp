/*
 * Shows the multiplier as a filling bar with a marker beside it. OnInit finds the parts, ResetBar
 * puts fill and marker at the bottom at once, and UpdateFill moves both to a new value in 0.2
 * seconds. Both take the bar's lower edge from BarBottom.
 */
#include "ui/panels/UISlider.h"

#include <cmath>

#include "platform/canvas/RectTransform.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/TransformTweens.h"
#include "ui/UIFind.h"

using namespace rw;

RW_COMPONENT(UISlider, UIBase, f) {}

void UISlider::OnInit() {
  Imgs.clear();
  if (Transform* grid = transform()->Find("root/Grid"))
    for (Image* img : grid->gameObject()->GetComponentsInChildren<Image>(true)) Imgs.push_back(img);
  if (GameObject* marker = UIFind::FindGo(transform(), "root/Image")) ShowTr = marker->transform();
  ShowText = UIFind::FindText(transform(), "root/Image/UIText");
  WinGo = UIFind::FindGo(transform(), "root/Win");
  FillImg = UIFind::FindImage(transform(), "root/mid");
  if (WinGo) WinGo->SetActive(false);
  ResetBar();
}

void UISlider::OnOpen(const UIObjs& objs) {
  UIBase::OnOpen(objs);
  ResetBar();
}

float UISlider::BarBottom(float* height) const {
  Image* fill = FillImg.get();
  if (!fill) return *height = 0;
  *height = fill->rectTransform() ? fill->rectTransform()->rect().height : 0;
  // Half the height below the position is the lower edge when the pivot is in the middle: y 0 and
  // height 400 give -200.
  return fill->transform()->localPosition().y - 0.5f * *height;
}

void UISlider::ResetBar() {
  float h;
  float bottom = BarBottom(&h);
  if (Transform* m = ShowTr.get()) {
    Vector3 p = m->localPosition();
    m->SetLocalPosition(Vector3{p.x, bottom - 5, p.z});
  }
  if (UIText* t = ShowText.get()) t->SetEmpty();
  if (Image* fill = FillImg.get()) fill->SetFillAmount(0);
}

void UISlider::UpdateFill(float value) {
  // On a bar 400 high centred at y 0, value 0.25 sends the marker to -200 + 100 + 22 = -78, and
  // the text reads ceil(2.4999), "3x".
  if (Image* fill = FillImg.get()) TweenFillAmount(fill, value, 0.2f);
  float h;
  // Also fills h, so it has to run before h is read. Without a fill image both are 0 and the
  // marker goes to 22.
  float bottom = BarBottom(&h);
  if (Transform* m = ShowTr.get()) TweenLocalMoveY(m, bottom + h * value + 22, 0.2f);
  // ceil of value * 10 in single precision, so 0.3 reads 3x rather than 4x.
  if (UIText* t = ShowText.get())
    t->SetNumText(std::to_string(static_cast<int>(std::ceil(value * 10.0f - 1e-4f))) + "x");
  if (value >= 1 && WinGo) WinGo->SetActive(true);
}
