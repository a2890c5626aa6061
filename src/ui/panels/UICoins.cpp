/*
 * Keeps the coin text equal to the balance in GameData. SetUpOn attaches and initialises the
 * counter, the owning panel forwards its OnOpen, and the coin event triggers the same refresh
 * later.
 */
#include "ui/panels/UICoins.h"

#include "data/GameData.h"
#include "platform/serialize/TypeRegistry.h"
#include "shell/Events.h"
#include "ui/UIFind.h"

RW_COMPONENT(UICoins, UIBase, f) {}

UICoins* UICoins::SetUpOn(rw::Transform* panel) {
  rw::GameObject* coins = UIFind::FindGo(panel, "Coins");
  if (!coins) return nullptr;
  UICoins* c = coins->GetComponent<UICoins>();
  if (!c) c = coins->AddComponent<UICoins>();
  c->OnInit();
  return c;
}

void UICoins::OnInit() {
  coinText = UIFind::FindText(transform(), "UIText");
  AddEventListener(Events::Event_Update_Coin, [this](const std::any& d) { OnCoinUpdate(d); });
}

void UICoins::OnOpen(const UIObjs& objs) {
  UIBase::OnOpen(objs);
  // An empty payload will do, since the handler reads the balance itself.
  OnCoinUpdate({});
}

void UICoins::OnCoinUpdate(const std::any&) {
  if (UIText* t = coinText.get()) t->SetNumText(ToDecimalString(GameData::CoinCount()));
}
