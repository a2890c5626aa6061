/*
 * Links the settings switches to the flags in GameData. A tap on sound or shake flips the stored
 * flag and OnCheck redraws both icons from it, so the group keeps no copy of its own. OnOpen does
 * the same redraw, which picks up changes made elsewhere. The settings button folds the switches
 * in and out.
 */
#include "ui/panels/UISetGroup.h"

#include "data/GameData.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/AtlasManager.h"
#include "ui/UIFind.h"

using namespace rw;

RW_COMPONENT(UISetGroup, UIBase, f) {}

namespace {
Image* FirstChildImage(GameObject* go) {
  if (!go || go->transform()->childCount() == 0) return nullptr;
  return go->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
}

void ShowSprite(GameObject* go, const char* name) {
  if (!go) return;
  Image* img = go->GetComponent<Image>();
  auto sprite = AtlasManager::GetAtlasSprite(name);
  if (img) img->SetSprite(sprite);
}
}  // namespace

UISetGroup* UISetGroup::SetUpOn(Transform* panel) {
  GameObject* sets = UIFind::FindGo(panel, "Sets");
  if (!sets) return nullptr;
  UISetGroup* g = sets->GetComponent<UISetGroup>();
  if (!g) g = sets->AddComponent<UISetGroup>();
  // Runs also for a group that was already there, which folds its switches in again.
  g->OnInit(0, nullptr);
  return g;
}

void UISetGroup::OnInit(int pos, std::function<void()> backCall) {
  goBackAction = std::move(backCall);
  setGo = UIFind::FindGo(transform(), "SetBtn");
  setGroupGo = UIFind::FindGo(transform(), "Child");
  soundGo = UIFind::FindGo(transform(), "Child/Sound");
  shakeGo = UIFind::FindGo(transform(), "Child/Shake");
  backGo = UIFind::FindGo(transform(), "Child/Back");
  soundImg = FirstChildImage(soundGo.get());
  shakeImg = FirstChildImage(shakeGo.get());
  // Position 0, as passed by SetUpOn, means no back button; other values show it.
  if (backGo) backGo->SetActive(pos != 0);
  if (setGroupGo) setGroupGo->SetActive(false);
  if (setGo) AddClickEvent(setGo.get(), [this](GameObject* g) { OnClickSet(g); });
  if (soundGo) AddClickEvent(soundGo.get(), [this](GameObject* g) { OnClickSound(g); });
  if (shakeGo) AddClickEvent(shakeGo.get(), [this](GameObject* g) { OnClickShake(g); });
  if (backGo) AddClickEvent(backGo.get(), [this](GameObject* g) { OnClickBack(g); });
}

void UISetGroup::OnOpen(const UIObjs& objs) {
  UIBase::OnOpen(objs);
  OnCheck();
}

void UISetGroup::OnCheck() {
  ShowSprite(soundGo.get(), GameData::IsSound() ? "icon_sound" : "icon_nosound");
  ShowSprite(shakeGo.get(), GameData::IsVibrate() ? "icon_shock" : "icon_noshock");
}

void UISetGroup::OnClickSet(GameObject*) {
  if (GameObject* g = setGroupGo.get()) g->SetActive(!g->activeSelf());
}

void UISetGroup::OnClickSound(GameObject*) {
  // With sound on, the flag becomes false first and OnCheck then shows icon_nosound; the other
  // order would draw the old state.
  GameData::SetIsSound(!GameData::IsSound());
  OnCheck();
}

void UISetGroup::OnClickShake(GameObject*) {
  GameData::SetIsVibrate(!GameData::IsVibrate());
  OnCheck();
}

void UISetGroup::OnClickBack(GameObject*) {
  // The action is empty after SetUpOn, and calling an empty std::function throws.
  if (goBackAction) goBackAction();
}
