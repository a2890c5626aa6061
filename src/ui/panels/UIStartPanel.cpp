/*
 * Looks up the start screen's widgets once in OnInit, then turns the first press into the start of
 * a level. A press gets to OnClickStart by two routes, the click handler on startGo and the poll
 * in Update, and both meet the same hasPlayer check there. After that the splash ends, OnClose
 * swaps this panel for the in-game one, and the level starts.
 */
#include "ui/panels/UIStartPanel.h"

#include "data/GameData.h"
#include "platform/input/Input.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "shell/LevelManager.h"
#include "ui/UIFind.h"
#include "ui/UIManager.h"

using namespace rw;

RW_COMPONENT(UIStartPanel, UIBase, f) {}

void UIStartPanel::OnInit() {
  startGo = UIFind::FindGo(transform(), "StartBg");
  startText = UIFind::FindText(transform(), "StartBg/StartBtn");
  levelText = UIFind::FindText(transform(), "UIText_Level");
  setGroup = UISetGroup::SetUpOn(transform());
  curCoins = UICoins::SetUpOn(transform());
  if (curCoins) curCoins->gameObject()->SetActive(true);
  aniCommon = GetComponent<UIAniCommon>();
  if (aniCommon) aniCommon->OnInit();
  if (GameObject* hand = UIFind::FindGo(transform(), "StartBg/Hand")) {
    handTr = hand->transform();
    hand->SetActive(false);
  }
  if (startGo) {
    AddClickEvent(startGo.get(), [this](GameObject* g) { OnClickStart(g); }, false);
    // A loop count of -1 keeps the pulse going without end.
    TweenScale(startGo->transform(), Vector3::one() * 1.2f, 0.8f).SetLoops(-1, LoopType::Yoyo);
  }
  if (setGroup) OnAdaptation(setGroup->transform());
  if (curCoins) OnAdaptation(curCoins->transform());
}

void UIStartPanel::OnOpen(const UIObjs& objs) {
  UIBase::OnOpen(objs);
  if (setGroup) setGroup->OnOpen(objs);
  if (curCoins) curCoins->OnOpen(objs);
  if (aniCommon) aniCommon->PlayForward(nullptr);
}

void UIStartPanel::OnClose() {
  UIBase::OnClose();
  if (UIManager* m = UIManager::Instance.get()) m->OpenPanel(UIPanelEnum::UIMainPanel, {});
}

void UIStartPanel::OnUpdateText() {
  if (levelText) levelText->SetNumText(UIText::LevelLabel(GameData::level));
}

void UIStartPanel::Update() {
  bool down = Input::GetMouseButtonDown(0) ||
              (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
  if (!down) return;
  UIManager* m = UIManager::Instance.get();
  // A press on an interface element is left to that element; without a manager the press counts as
  // a start.
  if (m && m->IsInUI()) return;
  OnClickStart(startGo.get());
}

void UIStartPanel::OnClickStart(GameObject*) {
  // The panel opens as soon as the tables are read, before the level scene is there;
  // a tap that early has nothing to start.
  LevelManager* lm = LevelManager::Ins.get();
  // With no level manager at all the press still goes through: the panel closes and StartLevel is
  // skipped.
  if (lm && !lm->hasPlayer()) return;
  if (UIManager* m = UIManager::Instance.get()) m->EndSplash();
  OnClose();
  if (lm) lm->StartLevel();
}
