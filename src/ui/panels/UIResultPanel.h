#pragma once
#include "platform/canvas/Image.h"
#include "platform/core/Ref.h"
#include "ui/UIAniCommon.h"
#include "ui/UIBase.h"
#include "ui/UIText.h"
#include "ui/panels/UICoins.h"

// The win panel: pays score x multiplier in coins with a count-up and a burst of
// flying coins, then leads to the next level.
class UIResultPanel : public UIBase {
 public:
  static constexpr int kFlyingCoins = 8;
  static constexpr float kCountUpTime = 1;

  rw::Ref<UICoins> curCoins;
  rw::Ref<rw::Image> sucessImg;
  rw::Ref<rw::GameObject> nextBtn;
  rw::Ref<UIText> nextBtnText;
  rw::Ref<UIAniCommon> aniCommon;
  rw::Ref<rw::GameObject> bgGo;
  bool canClick = false;
  rw::Ref<rw::GameObject> GetCoinGo;
  rw::Ref<UIText> CoinText;
  rw::Ref<UIText> CoinText1;

  void OnInit() override;
  void OnOpen(const UIObjs& objs) override;
  void OnClickNext(rw::GameObject* go);
};
