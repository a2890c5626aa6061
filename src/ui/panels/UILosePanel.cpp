/*
 * Runs the way out of a lost level. OnInit finds the parts, OnOpen plays the lose sound and starts
 * the animation, and a tap on the button replaces the main panel with the start panel and then
 * resets the level.
 */
#include "ui/panels/UILosePanel.h"

#include "platform/serialize/TypeRegistry.h"
#include "services/GameSounds.h"
#include "shell/LevelManager.h"
#include "ui/UIFind.h"
#include "ui/UIManager.h"

using namespace rw;

RW_COMPONENT(UILosePanel, UIBase, f) {}

void UILosePanel::OnInit() {
  curCoins = UICoins::SetUpOn(transform());  // shows the balance, as on the result panel
  nameImg = UIFind::FindImage(transform(), "Name");
  restartBtn = UIFind::FindGo(transform(), "Button");
  restartBtnText = UIFind::FindText(transform(), "Button/UIText");
  if (restartBtn) AddClickEvent(restartBtn.get(), [this](GameObject* g) { OnClickRestart(g); });
  aniCommon = GetComponent<UIAniCommon>();
  if (aniCommon) aniCommon->OnInit();
}

void UILosePanel::OnOpen(const UIObjs& objs) {
  UIBase::OnOpen(objs);
  OnPlayAudio(GameSounds::kLose);
  if (curCoins) curCoins->OnOpen(objs);
  if (aniCommon) aniCommon->PlayForward(nullptr);
}

void UILosePanel::OnClickRestart(GameObject*) {
  // Nothing after this line touches a member, so the handler does not depend on what OnDelete
  // leaves of the panel.
  OnDelete(false);
  if (UIManager* m = UIManager::Instance.get()) {
    m->ClosePanel(UIPanelEnum::UIMainPanel);
    m->OpenPanel(UIPanelEnum::UIStartPanel, {});
  }
  if (LevelManager* lm = LevelManager::Ins.get()) lm->OnReset();
}
