/*
 * Runs the in-level panel from events. OnInit finds the parts, sets up the settings group and the
 * coin counter and requests the multiplier bar, which OnLoadSucess attaches when it arrives. The
 * events for next level, time and points then change the texts, the time icon and the bar, while
 * OnOpen passes an opening on to the parts. Missing parts are skipped.
 */
#include "ui/panels/UIMainPanel.h"

#include "data/GameData.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/TransformTweens.h"
#include "shell/Events.h"
#include "shell/LevelManager.h"
#include "ui/UIFind.h"
#include "ui/UIManager.h"

using namespace rw;

RW_COMPONENT(UIMainPanel, UIBase, f) {}

void UIMainPanel::OnInit() {
  GameObject* top = UIFind::FindGo(transform(), "Top");
  levelText = UIFind::FindText(transform(), "Top/UIText_Level");
  timeText = UIFind::FindText(transform(), "UIText_Time");
  if (timeText) timeText->SetEmpty();
  timeImg = UIFind::FindImage(transform(), "TimeImg");
  if (timeImg) timeImg->gameObject()->SetActive(false);
  curlevelText = UIFind::FindText(transform(), "UIText_Level");
  aniCommon = GetComponent<UIAniCommon>();
  if (aniCommon) aniCommon->OnInit();
  setGroup = UISetGroup::SetUpOn(transform());
  curCoins = UICoins::SetUpOn(transform());
  if (curCoins) curCoins->gameObject()->SetActive(true);
  backGo = UIFind::FindGo(transform(), "Back");
  if (backGo) AddClickEvent(backGo.get(), [this](GameObject* g) { OnBack(g); });
  // The pulse between the image's own scale and 1.2 is started once and loops on; OnTime merely
  // shows or hides the image.
  if (timeImg) TweenScale(timeImg->transform(), Vector3::one() * 1.2f, 0.8f).SetLoops(-1, LoopType::Yoyo);
  AddEventListener(Events::Event_Go_Next, [this](const std::any& d) { OnGoNext(d); });
  AddEventListener(Events::Event_Update_Time, [this](const std::any& d) { OnTime(d); });
  AddEventListener(Events::Event_Update_Point, [this](const std::any& d) { UpdateFill(d); });
  if (setGroup) OnAdaptation(setGroup->transform());
  if (curCoins) OnAdaptation(curCoins->transform());
  if (backGo) OnAdaptation(backGo->transform());
  if (top) OnAdaptation(top->transform());
  // The slider field stays null until OnLoadSucess sets it, which is why OnOpen and UpdateFill
  // test it.
  InitPanel("UI/Prefab/", "Slider", transform(), {});
}

void UIMainPanel::OnLoadSucess(const std::string& pName, GameObject* go, const UIObjs& objs) {
  // Another name or a null object is ignored. OnInit has to precede OnOpen, as the bar's reset
  // works on the parts that OnInit looks up.
  if (pName != "Slider" || !go) return;
  auto* s = go->GetComponent<UISlider>();
  slider = s ? s : go->AddComponent<UISlider>();
  slider->OnInit();
  slider->OnOpen(objs);
}

void UIMainPanel::OnOpen(const UIObjs& objs) {
  UIBase::OnOpen(objs);
  if (aniCommon) aniCommon->PlayForward(nullptr);
  // Its switches may have changed on the start panel; the icons are refreshed on every opening.
  if (setGroup) setGroup->OnOpen(objs);
  if (curCoins) curCoins->OnOpen(objs);
  if (slider) slider->OnOpen(objs);
}

void UIMainPanel::OnUpdateText() {
  // The top counts the days she has played ("Day 3"); the level number is said once,
  // below it, as on the start panel.
  if (levelText) levelText->SetNumText(UIText::NumberedText(UIText::kDayCounterId, GameData::PlayDay(), "Day {0}"));
  if (curlevelText) curlevelText->SetNumText(UIText::LevelLabel(GameData::level));
}

void UIMainPanel::OnBack(GameObject*) {
  gameObject()->SetActive(false);
  if (aniCommon) aniCommon->OnInit();
  if (LevelManager* lm = LevelManager::Ins.get()) lm->OnReset();
  if (UIManager* m = UIManager::Instance.get()) m->OpenPanel(UIPanelEnum::UIStartPanel, {});
}

void UIMainPanel::OnGoNext(const std::any&) { OnUpdateText(); }

void UIMainPanel::OnTime(const std::any& data) {
  // The cast wants exactly an int: 1 shows the icon, while another number, another type or an
  // empty payload hides it.
  const int* v = std::any_cast<int>(&data);
  if (timeImg) timeImg->gameObject()->SetActive(v && *v == 1);
}

void UIMainPanel::UpdateFill(const std::any& data) {
  // The payload has to be a float: std::any(0.5) holds a double and leaves the bar as it is,
  // std::any(0.5f) moves it to half.
  const float* v = std::any_cast<float>(&data);
  if (v && slider) slider->UpdateFill(*v);
}
