/*
 * Pays out a won level and leads on to the next. OnOpen reads score and multiplier from its two
 * arguments, starts the count-up, books the coins and sends the flying ones to the counter;
 * OnClickNext then leaves this panel, advances the level and opens the start panel. Opening
 * without a valid pair still shows the panel but pays nothing.
 */
#include "ui/panels/UIResultPanel.h"

#include <memory>

#include "data/GameData.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "services/GameSounds.h"
#include "shell/LevelManager.h"
#include "ui/UIFind.h"
#include "ui/UIHelper.h"
#include "ui/UIManager.h"

using namespace rw;

RW_COMPONENT(UIResultPanel, UIBase, f) {}

namespace {
// An int boxed as any integer type the caller used.
bool IntOf(const std::any& a, int& out) {
  // The cast matches the exact type and does not convert, hence one test per type; a false return
  // leaves out as it was.
  if (auto* i = std::any_cast<int>(&a)) return out = *i, true;
  if (auto* l = std::any_cast<long>(&a)) return out = static_cast<int>(*l), true;
  if (auto* ll = std::any_cast<long long>(&a)) return out = static_cast<int>(*ll), true;
  return false;
}
}  // namespace

void UIResultPanel::OnInit() {
  // The landing spot for the flying coins also shows the balance: an empty counter reads as broken.
  curCoins = UICoins::SetUpOn(transform());
  sucessImg = UIFind::FindImage(transform(), "Sucess");
  nextBtn = UIFind::FindGo(transform(), "NextButton");
  nextBtnText = UIFind::FindText(transform(), "NextButton/UIText");
  if (nextBtn) AddClickEvent(nextBtn.get(), [this](GameObject* g) { OnClickNext(g); });
  aniCommon = GetComponent<UIAniCommon>();
  if (aniCommon) aniCommon->OnInit();
  bgGo = UIFind::FindGo(transform(), "Image");
  GetCoinGo = UIFind::FindGo(transform(), "GetCoin");
  CoinText = UIFind::FindText(transform(), "GetCoin/UIText");
  CoinText1 = UIFind::FindText(transform(), "GetCoin/UIText1");
  if (CoinText) CoinText->SetEmpty();
  if (CoinText1) CoinText1->SetEmpty();
}

void UIResultPanel::OnOpen(const UIObjs& objs) {
  UIBase::OnOpen(objs);
  OnPlayAudio(GameSounds::kWin);
  if (curCoins) curCoins->OnOpen(objs);
  int score = 0, mul = 0;
  // Score 120 and multiplier 3 pay 360; a multiplier of 0 or a missing argument skips the payout.
  // The counter was opened above, so it first shows the balance before the payment.
  if (objs.size() == 2 && IntOf(objs[0], score) && IntOf(objs[1], mul) && mul >= 1) {
    int payout = score * mul;
    auto shown = std::make_shared<float>(0.0f);
    Ref<UIText> text = CoinText;
    Tweens::To<float>([shown] { return *shown; },
                       [shown, text](const float& v) {
                         *shown = v;
                         if (text) text->SetNumText(static_cast<int>(v));
                       },
                       static_cast<float>(payout), kCountUpTime)
        .SetLink(this);
    // Booked at once rather than at the end of the count-up, so leaving within that second costs
    // the player nothing.
    GameData::UpdateCoin(payout);
    UIManager* m = UIManager::Instance.get();
    if (m && m->UILayers[3] && curCoins)
      UIHelper::SpawnBreakUpUICoin(Vector3::zero(), curCoins->transform(), kFlyingCoins, nullptr);
  }
  if (aniCommon) aniCommon->PlayForward(nullptr);
}

void UIResultPanel::OnClickNext(GameObject*) {
  OnDelete(false);
  // Comes before the start panel opens, so that panel reads the state left by this call.
  if (LevelManager* lm = LevelManager::Ins.get()) lm->GoNextLevel(nullptr);
  if (UIManager* m = UIManager::Instance.get()) {
    m->ClosePanel(UIPanelEnum::UIMainPanel);
    m->OpenPanel(UIPanelEnum::UIStartPanel, {});
  }
}
