/*
 * Gives panels their default life cycle and helpers for input, loading and layout. OnOpen and
 * OnClose just switch the game object on and off, while Close and OnDelete ask UIManager to act on
 * the panel, named by PanelEnum. The event helpers write straight into the EventTriggerListener
 * slots of an element, so each replaces the callback bound there before.
 */
#include "ui/UIBase.h"

#include "platform/canvas/RectTransform.h"
#include "platform/render/Screen.h"
#include "platform/resources/Prefab.h"
#include "platform/scene/Instantiate.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "services/AssetManager.h"
#include "services/AudioManager.h"
#include "services/GameSounds.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIButtonEffect.h"
#include "ui/UIManager.h"

using namespace rw;

RW_COMPONENT(UIBase, BaseEvent, f) {
  f.Field("PanelEnum", &UIBase::PanelEnum);
  f.Field("PanelName", &UIBase::PanelName);
}

void UIBase::OnOpen(const UIObjs&) { gameObject()->SetActive(true); }

void UIBase::OnClose() { gameObject()->SetActive(false); }

void UIBase::OnDelete(bool openNew) {
  if (UIManager* m = UIManager::Instance.get()) m->DeletePanel(static_cast<UIPanelEnum>(PanelEnum), openNew);
}

void UIBase::OnPlayAudio(const std::string& audioId) { AudioManager::Play(audioId); }

void UIBase::OnStopAudio(const std::string& audioId) {
  if (AudioManager* a = AudioManager::Instance.get()) a->StopAudio(audioId, false);
}

void UIBase::Close() {
  if (UIManager* m = UIManager::Instance.get()) m->ClosePanel(static_cast<UIPanelEnum>(PanelEnum));
}

void UIBase::Setlayer(int layer) { transform()->SetSiblingIndex(layer); }

// Takes the click slot and, with isAni, onDown and onUp as well. AddPointDownEvent or
// AddPointUpEvent on the same element therefore has to choose: called later it removes half of the
// press effect, called earlier it is lost itself.
void UIBase::AddClickEvent(GameObject* go, GoCall clickCall, bool isAni, bool isChild) {
  EventTriggerListener* l = EventTriggerListener::Get(go);
  if (!l) return;
  l->onClick = [clickCall, isAni](GameObject* g) {
    if (isAni) AudioManager::Play(GameSounds::kTap);  // buttons that press in also click
    if (clickCall) clickCall(g);
  };
  if (!isAni) return;
  // With isChild the first child is scaled and the element keeps its own size. The child is looked
  // up at each press, so one replaced later still works; without a child nothing scales, but the
  // click still fires.
  auto target = [isChild](GameObject* g) -> Transform* {
    if (!isChild) return g->transform();
    return g->transform()->childCount() > 0 ? g->transform()->GetChild(0) : nullptr;
  };
  l->onDown = [target](GameObject* g) {
    if (Transform* t = target(g)) TweenScale(t, Vector3::one() * 0.9f, 0.05f);
  };
  l->onUp = [target](GameObject* g) {
    if (Transform* t = target(g)) TweenScale(t, Vector3::one(), 0.05f);
  };
}

void UIBase::AddPointDownEvent(GameObject* go, GoCall enterCall) {
  if (auto* l = EventTriggerListener::Get(go)) l->onDown = std::move(enterCall);
}

void UIBase::AddPointUpEvent(GameObject* go, GoCall exitCall) {
  if (auto* l = EventTriggerListener::Get(go)) l->onUp = std::move(exitCall);
}

void UIBase::AddPointEnterEvent(GameObject* go, GoCall enterCall) {
  if (auto* l = EventTriggerListener::Get(go)) l->onEnter = std::move(enterCall);
}

void UIBase::AddPointExitEvent(GameObject* go, GoCall exitCall) {
  if (auto* l = EventTriggerListener::Get(go)) l->onExit = std::move(exitCall);
}

void UIBase::AddDragStartEvent(GameObject* go, DragCall dragStartCall) {
  if (auto* l = EventTriggerListener::Get(go)) l->onDragStart = std::move(dragStartCall);
}

void UIBase::AddDragEvent(GameObject* go, DragCall dragCall) {
  if (auto* l = EventTriggerListener::Get(go)) l->onDrag = std::move(dragCall);
}

void UIBase::AddDragEndEvent(GameObject* go, DragCall dragEndCall) {
  if (auto* l = EventTriggerListener::Get(go)) l->onDragEnd = std::move(dragEndCall);
}

// The new object arrives through OnLoadSucess, not as a return value; if this panel or the parent
// is gone by then, nothing is created.
void UIBase::InitPanel(const std::string& path, const std::string& panelName, Transform* tr, UIObjs objs) {
  Ref<UIBase> self = this;
  Ref<Transform> parent = tr;
  AssetManager::LoadAssetAsync<Prefab>(path + panelName, [self, parent, panelName, objs](std::shared_ptr<Prefab> p) {
    if (!self || !parent) return;
    GameObject* go = Instantiate(*p, parent.get());
    if (!go) return;
    go->SetName(panelName);
    Transform* t = go->transform();
    // The pose saved in the prefab is overwritten, so the panel sits at the parent's origin at
    // full scale.
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalScale(Vector3::one());
    if (auto* rect = go->GetComponent<RectTransform>()) {
      rect->SetAnchoredPosition(Vector2{0, 0});
      rect->SetSizeDelta(Vector2{0, 0});
    }
    self->OnLoadSucess(panelName, go, objs);
  });
}

// Lowers local y by 80 on tall screens: 2400 by 1080 is about 2.2 and shifts, 1920 by 1080 is
// about 1.8 and does not. The shift is relative to the current position, so two calls move it by
// 160.
void UIBase::OnAdaptation(Transform* tr) {
  if (!tr || Screen::width() <= 0) return;
  if (Screen::height() / Screen::width() >= 2) {
    Vector3 p = tr->localPosition();
    tr->SetLocalPosition(Vector3{p.x, p.y - 80, p.z});
  }
}

void UIBase::AddBtnFlowlightEffect(GameObject* btn, bool isneedMask) {
  // An element that has the effect keeps it as it is, so a second call does not change its mask
  // setting.
  if (!btn || btn->GetComponent<UIButtonEffect>()) return;
  auto* e = btn->AddComponent<UIButtonEffect>();
  // Set before Initi, which reads it to decide whether to build the mask.
  e->IsNeedMask = isneedMask;
  e->Initi();
}
