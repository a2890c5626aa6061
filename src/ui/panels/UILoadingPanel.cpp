/*
 * Plays loading progress as a chain of timed steps. SetProgress(float) queues a step, StartNext
 * runs one if none is under way, RunStep tweens the bar and the percentage, and StepEnd starts the
 * next step or, on a full bar, schedules the close. isExcuteEnd is the gate between them and is
 * false while a step runs. SetProgress(int) drives the white cover apart from that queue.
 */
#include "ui/panels/UILoadingPanel.h"

#include <cstdio>
#include <memory>

#include "platform/canvas/CanvasGroup.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/Tweens.h"
#include "ui/UIFind.h"

using namespace rw;

RW_COMPONENT(UILoadingPanel, UIBase, f) {}

namespace {
void SetAlpha(Graphic* g, float a) {
  if (!g) return;
  Color c = g->color();
  c.a = a;
  g->SetColor(c);
}
}  // namespace

void UILoadingPanel::OnInit() {
  Ins = this;
  fillImg = UIFind::FindImage(transform(), "Slider/Fill");
  mUIText = UIFind::FindText(transform(), "Slider/UIText");
  whiteImg = UIFind::FindImage(transform(), "WhiteImg");
  bgGo = UIFind::FindGo(transform(), "Bg");
  sliderGo = UIFind::FindGo(transform(), "Slider");
  progressQueue.clear();
  if (Image* f = fillImg.get()) f->SetFillAmount(0);
  SetAlpha(whiteImg.get(), 0);
}

// The bar can sit still while a scene loads; a breathing "LOADING..." shows the game has
// not hung. It breathes only while the panel is shown.
void UILoadingPanel::OnEnable() {
  UIBase::OnEnable();
  Graphic* g = TipGraphic();
  if (!g) return;
  // A loop left from an earlier enable would fight the new one over the alpha; starting from 1
  // lets the yoyo swing between 1 and 0.35.
  Tweens::Kill(g);
  SetAlpha(g, 1);
  TweenFade(g, 0.35f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true).SetLink(this);
}

void UILoadingPanel::OnDisable() {
  if (Graphic* g = TipGraphic()) Tweens::Kill(g);
  UIBase::OnDisable();
}

Graphic* UILoadingPanel::TipGraphic() {
  Transform* tip = transform()->Find("Slider/Tip");
  return tip ? tip->gameObject()->GetComponent<Graphic>() : nullptr;
}

void UILoadingPanel::OnDestroy() {
  // A later panel may already have put itself in Ins, and that reference must survive this one.
  if (Ins.get() == this) Ins = nullptr;
  UIBase::OnDestroy();
}

void UILoadingPanel::SetProgress(float value) {
  // A full bar means the scene is there: the rest of the bar's animation and the close
  // wait on nothing, so taps go through to the panels beneath from now on.
  HoldTaps(value < 1);
  // A value of 0 on a hidden panel is queued without showing it. Bg and Slider are switched on
  // again because state 1 of the other overload hides them.
  if (!gameObject()->activeSelf() && value > 0) {
    if (bgGo) bgGo->SetActive(true);
    if (sliderGo) sliderGo->SetActive(true);
    gameObject()->SetActive(true);
  }
  Ref<UILoadingPanel> self = this;
  progressQueue.push_back([self, value] {
    if (self) self->RunStep(value);
  });
  StartNext();
}

void UILoadingPanel::StartNext() {
  if (!isExcuteEnd || progressQueue.empty()) return;
  auto step = std::move(progressQueue.front());
  progressQueue.pop_front();
  // Must come before step(): a step finishing inside the call would otherwise have its isExcuteEnd
  // = true overwritten, and the queue would stall.
  isExcuteEnd = false;
  step();
}

// Loading runs while the game is paused, so its tweens and delays use real time.
void UILoadingPanel::RunStep(float value) {
  Ref<UILoadingPanel> self = this;
  float from = fillImg ? fillImg->fillAmount() : 0;
  // The tween's getter and setter outlive this call, so the number they share lives on the heap.
  // Going from 0.2 to 0.6, the label passes 0.5 as "50.0%".
  auto shown = std::make_shared<float>(from);
  Tweens::To<float>([shown] { return *shown; },
                     [shown, self](const float& v) {
                       *shown = v;
                       if (!self || !self->mUIText) return;
                       char buf[32];
                       std::snprintf(buf, sizeof buf, "%.1f%%", v * 100);
                       self->mUIText->SetNumText(std::string(buf));
                     },
                     value, kStepTime)
      .SetUpdate(true)
      .SetLink(this)
      .SetTarget(this)
      .OnComplete([self] {
        // Without a bar the number tween ends the step.
        if (self && !self->fillImg) self->StepEnd();
      });
  if (Image* f = fillImg.get())
    TweenFillAmount(f, value, kStepTime).SetUpdate(true).OnComplete([self] {
      if (self) self->StepEnd();
    });
}

void UILoadingPanel::StepEnd() {
  isExcuteEnd = true;
  // After a full bar the queue is not continued: a step still waiting stays there until the next
  // SetProgress(float) calls StartNext or CloseNow drops it.
  if (fillImg && fillImg->fillAmount() >= 1) {
    Ref<UILoadingPanel> self = this;
    Tweens::DelayedCall(kCloseDelay, [self] {
      if (!self) return;
      self->isExcuteEnd = true;
      self->OnClose();
      if (self->fillImg) self->fillImg->SetFillAmount(0);
    }).SetLink(this).SetTarget(this);
    return;
  }
  StartNext();
}

void UILoadingPanel::HoldTaps(bool hold) {
  CanvasGroup* group = GetComponent<CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(hold);
}

void UILoadingPanel::CloseNow() {
  if (!gameObject()->activeSelf()) return;
  Tweens::Kill(this);
  if (Image* white = whiteImg.get()) {
    Tweens::Kill(white);
    SetAlpha(white, 0);
  }
  progressQueue.clear();
  // A step cut off by the kills may not reach StepEnd, so the gate is reopened by hand; left
  // false, it would block later steps.
  isExcuteEnd = true;
  OnClose();
  if (Image* f = fillImg.get()) {
    Tweens::Kill(f);
    f->SetFillAmount(0);
  }
}

// The argument's type picks the overload: SetProgress(1) turns the screen white, SetProgress(1.0f)
// fills the bar. State 2 waits one second, fades the cover for another and closes; without a cover
// it closes right after the wait.
void UILoadingPanel::SetProgress(int state) {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  if (state == 2) {
    Ref<UILoadingPanel> self = this;
    Tweens::DelayedCall(1, [self] {
      if (!self) return;
      Image* white = self->whiteImg.get();
      if (!white) return self->OnClose();
      TweenFade(white, 0, 1).SetUpdate(true).OnComplete([self] {
        if (self) self->OnClose();
      });
    }).SetLink(this).SetTarget(this);
  } else if (state == 1) {
    if (bgGo) bgGo->SetActive(false);
    if (sliderGo) sliderGo->SetActive(false);
    SetAlpha(whiteImg.get(), 1);
  }
}
