#pragma once
#include <any>

#include "platform/core/Ref.h"
#include "ui/UIBase.h"
#include "ui/UIText.h"

// The coin counter: shows the balance when opened and whenever it changes.
class UICoins : public UIBase {
 public:
  rw::Ref<UIText> coinText;

  // The counter on the panel's child "Coins" (taken or added there), initialised;
  // none when the child is missing (the lookup logs it).
  static UICoins* SetUpOn(rw::Transform* panel);

  void OnInit() override;
  void OnOpen(const UIObjs& objs) override;
  void OnCoinUpdate(const std::any& data);
};
