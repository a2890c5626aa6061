/*
 * Drives one animation entry: OnInit jumps the element to its start value, Play tweens it to the
 * end value and PlayBack to the start value. Both play methods first pass through Begin, which
 * stores the callback and kills earlier tweens, and the callback is called through End, so that
 * UIAniCommon can count finished entries. Looping entries report their end at once, since a step
 * is not meant to wait for them.
 */
#include "ui/UIAniInfo.h"

#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"
#include "shell/Logger.h"

using namespace rw;

// These names are the keys of the stored data. The run state (IsTweenEnd, tweenEnd, owner) is not
// registered; UIAniCommon::OnInit sets owner.
RW_STRUCT(UIAniInfo, f) {
  f.Field("AniTarget", &UIAniInfo::AniTarget);
  f.Field("AniGraphic", &UIAniInfo::AniGraphic);
  f.Field("AniEnum", &UIAniInfo::AniEnum);
  f.Field("LoopType", &UIAniInfo::LoopType);
  f.Field("Loops", &UIAniInfo::Loops);
  f.Field("From", &UIAniInfo::From);
  f.Field("To", &UIAniInfo::To);
  f.Field("MoveFrom", &UIAniInfo::MoveFrom);
  f.Field("MoveTo", &UIAniInfo::MoveTo);
  f.Field("VecFrom", &UIAniInfo::VecFrom);
  f.Field("VecTo", &UIAniInfo::VecTo);
  f.Field("ScaleFrom", &UIAniInfo::ScaleFrom);
  f.Field("ScaleTo", &UIAniInfo::ScaleTo);
  f.Field("AlphaFrom", &UIAniInfo::AlphaFrom);
  f.Field("AlphaTo", &UIAniInfo::AlphaTo);
  f.Field("AniTime", &UIAniInfo::AniTime);
  f.Field("AniDelay", &UIAniInfo::AniDelay);
  f.Field("AniEase", &UIAniInfo::AniEase);
  f.Field("AniOrder", &UIAniInfo::AniOrder);
}

void UIAniInfo::OnInit() {
  // One of the two targets is enough here: Alpha uses AniGraphic, the other kinds use AniTarget.
  if (!AniTarget && !AniGraphic) return Logger::LogError("请设置target!!");
  Transform* t = AniTarget.get();
  switch (AniEnum) {
    case UIAniEnum::Move:
      if (t) t->SetLocalPosition(From);
      break;
    case UIAniEnum::MoveX:
      // Only x is replaced; y and z keep their current values.
      if (t) t->SetLocalPosition(Vector3{MoveFrom, t->localPosition().y, t->localPosition().z});
      break;
    case UIAniEnum::MoveY:
      if (t) t->SetLocalPosition(Vector3{t->localPosition().x, MoveFrom, t->localPosition().z});
      break;
    case UIAniEnum::Rotate:
      if (t) t->SetLocalEulerAngles(VecFrom);
      break;
    case UIAniEnum::Scale:
      if (t) t->SetLocalScale(ScaleFrom);
      break;
    case UIAniEnum::Alpha:
      if (Graphic* g = AniGraphic.get()) {
        Color c = g->color();
        c.a = AlphaFrom;
        g->SetColor(c);
      }
      break;
  }
  IsTweenEnd = false;
}

void UIAniInfo::Begin(EndAction endAction) {
  tweenEnd = std::move(endAction);
  IsTweenEnd = false;
  // An earlier tween would go on writing to the same element and fight the new one.
  if (Transform* t = AniTarget.get()) TweenKill(t);
  if (Graphic* g = AniGraphic.get()) Tweens::Kill(g);
}

void UIAniInfo::End() {
  // The slot is emptied before the call, so a callback that starts the entry again can store a new
  // one without it being wiped.
  EndAction cb = std::move(tweenEnd);
  tweenEnd = nullptr;
  IsTweenEnd = true;
  if (cb) cb();
}

void UIAniInfo::Play(EndAction endAction) {
  Begin(std::move(endAction));
  if (LoopType == AniLoopType::Loop) {
    // Reported before the tween starts, so the step moves on while the loop plays.
    End();
    StartTween(true, true);
  } else {
    StartTween(true, false);
  }
}

void UIAniInfo::PlayBack(EndAction endAction) {
  Begin(std::move(endAction));
  // Begin has already killed the loop; no tween back is started, and the step is not held up.
  if (LoopType == AniLoopType::Loop) return End();
  StartTween(false, false);
}

void UIAniInfo::StartTween(bool forward, bool loop) {
  Transform* t = AniTarget.get();
  Tween tw;
  switch (AniEnum) {
    case UIAniEnum::Move:
      if (t) tw = TweenLocalMove(t, forward ? To : From, AniTime);
      break;
    case UIAniEnum::MoveX:
      if (t) tw = TweenLocalMoveX(t, forward ? MoveTo : MoveFrom, AniTime);
      break;
    case UIAniEnum::MoveY:
      if (t) tw = TweenLocalMoveY(t, forward ? MoveTo : MoveFrom, AniTime);
      break;
    case UIAniEnum::Rotate:
      if (t) tw = TweenLocalRotate(t, forward ? VecTo : VecFrom, AniTime, RotateMode::Fast);
      break;
    case UIAniEnum::Scale:
      if (t) tw = TweenScale(t, forward ? ScaleTo : ScaleFrom, AniTime);
      break;
    case UIAniEnum::Alpha:
      if (Graphic* g = AniGraphic.get()) tw = TweenFade(g, forward ? AlphaTo : AlphaFrom, AniTime);
      break;
  }
  if (!tw.IsActive()) {
    // Nothing to animate (the element is gone): the step must not wait for it.
    if (!loop) End();
    return;
  }
  tw.SetDelay(AniDelay).SetEase(AniEase);
  // The entry lives in its owner: the tween must not outlive it.
  if (Behaviour* o = owner.get()) tw.SetLink(o);
  if (loop) {
    tw.SetLoops(Loops, rw::LoopType::Yoyo);
  } else {
    // The lambda holds the entry's address, so AniGrousps must not be resized while a tween runs.
    tw.OnComplete([this] { End(); });
  }
}
