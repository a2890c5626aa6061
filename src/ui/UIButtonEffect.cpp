/*
 * Plays a repeating highlight on a button: a light sweep by material, a shrink, then a swell and
 * fall-back with a white mask flashing over it. Initi builds the mask and one sequence holding all
 * the steps. The callbacks reach the component through a Ref, since the button can be destroyed
 * before they run.
 */
#include "ui/UIButtonEffect.h"

#include "platform/canvas/RectTransform.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"

using namespace rw;

RW_COMPONENT(UIButtonEffect, Behaviour, f) { f.Field("IsNeedMask", &UIButtonEffect::IsNeedMask); }

namespace {
void SetAlpha(Image* img, float a) {
  if (!img) return;
  Color c = img->color();
  c.a = a;
  img->SetColor(c);
}
}  // namespace

void UIButtonEffect::Initi() {
  Transform* tr = transform();
  TweenKill(tr);
  // Loaded once and shared by the buttons with this effect, so their sweeps write the same
  // _XOffset.
  if (!_flowlightMat) _flowlightMat = Resources::Load<Material>("Flowlight");
  if (IsNeedMask && !_mask) {
    GameObject* mask = World::Current().CreateGameObject("Mask");
    auto* rect = mask->AddComponent<RectTransform>();
    mask->transform()->SetParent(tr, false);
    mask->transform()->SetLocalScale(Vector3::one());
    mask->transform()->SetLocalPosition(Vector3::zero());
    if (auto* own = GetComponent<RectTransform>()) rect->SetSizeDelta(own->rect().size());
    auto* img = mask->AddComponent<Image>();
    img->SetColor(Color{1, 1, 1, 0});
    // The mask lies over the button and would otherwise take its pointer hits.
    img->SetRaycastTarget(false);
    _mask = mask;
    _maskImage = img;
  }
  // A repeated Initi must not leave two sequences scaling the same button.
  _sequence.Kill();
  if (!_image) _image = GetComponent<Image>();

  Ref<UIButtonEffect> self = this;
  auto scaleTo = [self](float k) {
    if (self) self->transform()->SetLocalScale(Vector3::one() * k);
  };
  Sequence s = Tweens::Sequence();
  s.AppendInterval(0.1f);
  s.AppendCallback([self] {
    if (self && self->_image) self->_image->SetMaterial(_flowlightMat);
  });
  s.Append(Tweens::To<float>([] { return _flowlightMat ? _flowlightMat->GetFloat("_XOffset") : 0.0f; },
                              [](const float& v) {
                                if (_flowlightMat) _flowlightMat->SetFloat("_XOffset", v);
                              },
                              1.08f, 1.0f)
               .OnStart([] {
                 if (_flowlightMat) _flowlightMat->SetFloat("_XOffset", 0);
               }));
  // The material comes off after the sweep, and the mask starts the pulses fully transparent.
  s.AppendCallback([self] {
    if (!self) return;
    SetAlpha(self->_maskImage.get(), 0);
    if (self->_image) self->_image->SetMaterial(nullptr);
  });
  s.Append(TweenScale(tr, Vector3::one() * 0.9f, 0.2f));
  // v runs from 0 to 5, so k runs from 0 to 1. Going up, the scale moves from 1 to 1.3 while the
  // mask fades in; going down, from 1.3 to 0.9 while it fades out. At v = 2.5 the scales are 1.15
  // and 1.1.
  auto pulse = [self, scaleTo](bool up) {
    auto t = std::make_shared<float>(0.0f);
    return Tweens::To<float>([t] { return *t; },
                              [t, self, scaleTo, up](const float& v) {
                                *t = v;
                                float k = v / 5;
                                if (!self) return;
                                SetAlpha(self->_maskImage.get(), up ? k : 1 - k);
                                scaleTo(up ? 1 + 0.3f * k : 1.3f - 0.4f * k);
                              },
                              5.0f, 0.2f)
        .OnStart([t] { *t = 0; });
  };
  s.Append(pulse(true));
  s.Append(pulse(false));
  s.Append(TweenScale(tr, Vector3::one(), 0.2f));
  s.AppendInterval(0.5f);
  // One cycle lasts 0.1 + 1 + 0.2 + 0.2 + 0.2 + 0.2 + 0.5 = 2.4 seconds.
  s.SetLoops(-1, LoopType::Restart).SetLink(gameObject());
  _sequence = s;
}

void UIButtonEffect::OnDestroy() { _sequence.Kill(); }
