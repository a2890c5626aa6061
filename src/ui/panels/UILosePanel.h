/*
 * Holds the references that OnInit looks up among the panel's children and components; a part that
 * was not found stays null and is skipped when used.
 */
#pragma once
#include "platform/canvas/Image.h"
#include "platform/core/Ref.h"
#include "ui/UIAniCommon.h"
#include "ui/UIBase.h"
#include "ui/UIText.h"
#include "ui/panels/UICoins.h"

// The lose panel: its one button restarts the level.
class UILosePanel : public UIBase {
 public:
  rw::Ref<UICoins> curCoins;
  rw::Ref<rw::Image> nameImg;
  rw::Ref<rw::GameObject> restartBtn;
  rw::Ref<UIText> restartBtnText;
  int curCoin = 0;
  rw::Ref<UIAniCommon> aniCommon;

  void OnInit() override;
  void OnOpen(const UIObjs& objs) override;
  void OnClickRestart(rw::GameObject* go);
};
