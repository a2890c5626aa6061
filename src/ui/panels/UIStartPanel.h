#pragma once
#include "platform/core/Ref.h"
#include "ui/UIAniCommon.h"
#include "ui/UIBase.h"
#include "ui/UIText.h"
#include "ui/panels/UICoins.h"
#include "ui/panels/UISetGroup.h"

// Waits for the first tap of a level: on the big tap target or anywhere no interface
// element covers.
class UIStartPanel : public UIBase {
 public:
  rw::Ref<rw::GameObject> startGo;
  rw::Ref<UIText> levelText;
  rw::Ref<UIText> startText;
  rw::Ref<UISetGroup> setGroup;
  rw::Ref<UICoins> curCoins;
  int upgradePowerCoin = 0;
  int upgradeRewardCoin = 0;
  rw::Ref<UIAniCommon> aniCommon;
  rw::Ref<rw::Transform> handTr;

  void OnInit() override;
  void OnOpen(const UIObjs& objs) override;
  // Hiding the start panel brings up the in-game panel.
  void OnClose() override;
  void OnUpdateText() override;
  void Update() override;
  void OnClickStart(rw::GameObject* go);
};
