#pragma once
#include <any>

#include "platform/core/Ref.h"
#include "ui/UIBase.h"
#include "ui/UIText.h"

// The coin counter: shows the balance when opened and whenever it changes.
class UICoins : public UIBase {
 public:
  rw::Ref<UIText> coinText;

  void OnInit() override;
  void OnOpen(const UIObjs& objs) override;
  void OnCoinUpdate(const std::any& data);
};
