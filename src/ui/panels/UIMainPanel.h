/*
 * Holds the parts of the in-level panel that OnInit looks up and the event handlers use. They
 * refer to scene objects and may be null, so code using them tests first.
 */
#pragma once
#include <any>

#include "platform/canvas/Image.h"
#include "platform/core/Ref.h"
#include "ui/UIAniCommon.h"
#include "ui/UIBase.h"
#include "ui/UIText.h"
#include "ui/panels/UICoins.h"
#include "ui/panels/UISetGroup.h"
#include "ui/panels/UISlider.h"

// Shown while the star walks: the level, the settings group, the coin counter and the
// multiplier bar.
class UIMainPanel : public UIBase {
 public:
  rw::Ref<UIText> levelText;
  rw::Ref<rw::Image> timeImg;
  rw::Ref<UIAniCommon> aniCommon;
  rw::Ref<UIText> timeText;
  rw::Ref<UIText> curlevelText;
  rw::Ref<UISetGroup> setGroup;
  rw::Ref<UICoins> curCoins;
  rw::Ref<rw::GameObject> backGo;
  // Filled by OnLoadSucess rather than OnInit, and null until then.
  rw::Ref<UISlider> slider;

  void OnInit() override;
  void OnOpen(const UIObjs& objs) override;
  void OnUpdateText() override;
  void OnLoadSucess(const std::string& pName, rw::GameObject* go, const UIObjs& objs) override;
  void OnBack(rw::GameObject* go);
  void OnGoNext(const std::any& data);
  void OnTime(const std::any& data);
  void UpdateFill(const std::any& data);
};
