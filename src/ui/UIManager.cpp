/*
 * Keeps the registry of panels and moves each one through loading, opening, closing and deletion.
 * OnInit must run first: it finds the layers and registers the panels already in the scene;
 * OnDataLoadEnd then initialises those and opens the start panel. OpenPanel reuses a live panel or
 * starts the InitPanel coroutine, which loads the template and fills in the registry entry.
 * AllPanels is the shared state, and panel code or listeners can change it in the middle of a
 * call, so Refs, copies and fresh lookups are used around such calls.
 */
#include "ui/UIManager.h"

#include <cmath>

#include "platform/canvas/EventSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/resources/Prefab.h"
#include "platform/scene/Instantiate.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TransformTweens.h"
#include "shell/Logger.h"
#include "ui/UIConfig.h"
#include "ui/UIFind.h"
#include "ui/UIText.h"
#include "ui/panels/UILoadingPanel.h"
#include "ui/panels/UIMainPanel.h"
#include "ui/panels/UIStartPanel.h"

using namespace rw;

RW_COMPONENT(UIManager, BaseEvent, f) {
  f.Field("GameBgImg", &UIManager::GameBgImg);
  f.Field("EffectTr", &UIManager::EffectTr);
}

namespace {
// Clears the local pose, so a template sits squarely in its container whatever pose it was saved
// with.
void PlaceUnder(Transform* t, Transform* parent) {
  t->SetParent(parent, false);
  t->SetLocalPosition(Vector3::zero());
  t->SetLocalRotation(Quaternion::identity());
  t->SetLocalScale(Vector3::one());
}
}  // namespace

void UIManager::OnDestroy() {
  // Cleared only if it still points here, so a newer manager that has taken the place is left
  // alone.
  if (Instance.get() == this) Instance = nullptr;
  BaseEvent::OnDestroy();
}

void UIManager::OnInit() {
  // Set before any panel code runs, so that code can already reach the manager.
  Instance = this;
  // Taps reach the panels' buttons only through the world's event system.
  EventSystem::current();
  GameObject* cam = GameObject::Find("UICamera");
  UICamera = cam ? cam->GetComponent<Camera>() : nullptr;
  for (int i = 0; i < 4; ++i) {
    // Objects UILayer1 to UILayer4 go to indices 0 to 3. A missing one leaves its Ref empty, and
    // the users of the arrays test for that.
    GameObject* layer = UIFind::FindGo(transform(), "UILayer" + std::to_string(i + 1));
    UILayers[i] = layer ? layer->transform() : nullptr;
    UILayerRects[i] = layer ? layer->GetComponent<RectTransform>() : nullptr;
  }
  if (GameObject* logo = UIFind::FindGo(UILayers[3].get(), "Logo")) {
    LogoGroup = logo->GetComponent<CanvasGroup>();
    LogoImg = logo->GetComponent<RawImage>();
  }
  if (GameObject* go = UIFind::FindGo(UILayers[3].get(), "UILoadingPanel")) {
    auto* loading = go->GetComponent<UILoadingPanel>();
    if (!loading) loading = go->AddComponent<UILoadingPanel>();
    // The loading panel is started here and not in OnDataLoadEnd, since it has to show while the
    // data is still loading.
    loading->OnInit();
    loading->OnOpen({});
    AllPanels.push_back({UIPanelEnum::UILoadingPanel, loading, false});
  }
  if (UIBase* main = RegisterScenePanel<UIMainPanel>(UIPanelEnum::UIMainPanel, "UIMainPanel")) main->OnClose();
  RegisterScenePanel<UIStartPanel>(UIPanelEnum::UIStartPanel, "UIStartPanel");
  DontDestroyOnLoad(gameObject());
  if (cam && cam->transform()->parent() == nullptr) DontDestroyOnLoad(cam);
}

// Only registers the panel; its OnInit waits for OnDataLoadEnd. If the scene has no such object no
// entry is made, and a later OpenPanel loads the template instead.
template <class T>
UIBase* UIManager::RegisterScenePanel(UIPanelEnum key, const char* name) {
  GameObject* go = UIFind::FindGo(UILayers[1].get(), name);
  if (!go) return nullptr;
  UIBase* panel = go->GetComponent<UIBase>();
  if (!panel) panel = go->AddComponent<T>();
  AllPanels.push_back({key, panel, false});
  return panel;
}

void UIManager::OnDataLoadEnd() {
  // A copy: a panel's OnInit may open or register others.
  auto panels = AllPanels;
  for (auto& e : panels)
    if (UIBase* p = e.panel.get()) {
      p->PanelEnum = static_cast<int>(e.key);
      p->OnInit();
    }
  // Texts shown before the Language table loaded switch to the player's language now.
  for (UIText* t : gameObject()->GetComponentsInChildren<UIText>(true)) t->ShowLanguageText();
  // Opened only after the loop above, so the start panel has had its OnInit before its OnOpen.
  OpenPanel(UIPanelEnum::UIStartPanel, {});
  SetLogoState();
  if (UILoadingPanel* loading = UILoadingPanel::Ins.get()) loading->SetProgress(0.5f);
}

// Holds the logo for 2 s, then fades it out over 1 s while its first child grows to three times
// its size. At the end the object is switched off and the child's scale is put back to 1.
void UIManager::SetLogoState() {
  CanvasGroup* group = LogoGroup.get();
  if (!group) return;
  Transform* logo = group->transform();
  Transform* child = logo->childCount() > 0 ? logo->GetChild(0) : nullptr;
  Ref<GameObject> logoGo = group->gameObject();
  Ref<Transform> childRef = child;
  Sequence s = Tweens::Sequence();
  // Tagged with the logo's transform so that EndSplash can find this sequence and kill it.
  s.SetTarget(logo);
  s.AppendInterval(2);
  if (child) s.Append(TweenScale(child, Vector3::one() * 3, 1));
  // Inserted at second 2, so it runs beside the scaling; Append would start it only at second 3.
  s.Insert(2, TweenFade(group, 0, 1).OnComplete([logoGo, childRef] {
    if (logoGo) logoGo->SetActive(false);
    if (childRef) childRef->SetLocalScale(Vector3::one());
  }));
}

// Cuts the splash short. The sequence from SetLogoState is killed before the quick fade starts,
// otherwise both would drive the same alpha. The completion steps are repeated here, because the
// killed sequence no longer reaches its own.
void UIManager::EndSplash() {
  if (UILoadingPanel* loading = UILoadingPanel::Ins.get()) loading->CloseNow();
  CanvasGroup* group = LogoGroup.get();
  if (!group || !group->gameObject()->activeSelf()) return;
  Transform* logo = group->transform();
  if (Tweens::Kill(logo) == 0) return;  // already fading out on its own
  Ref<GameObject> logoGo = group->gameObject();
  Ref<Transform> childRef = logo->childCount() > 0 ? logo->GetChild(0) : nullptr;
  TweenFade(group, 0, kSplashCut).SetUpdate(true).OnComplete([logoGo, childRef] {
    if (logoGo) logoGo->SetActive(false);
    if (childRef) childRef->SetLocalScale(Vector3::one());
  });
}

// Returns null for an unregistered key. The pointer leads into the AllPanels vector, so adding or
// erasing entries makes it invalid; look it up again after a wait or after calling panel code.
UIManager::PanelEntry* UIManager::Entry(UIPanelEnum key) {
  for (auto& e : AllPanels)
    if (e.key == key) return &e;
  return nullptr;
}

const UIManager::PanelEntry* UIManager::Entry(UIPanelEnum key) const {
  for (auto& e : AllPanels)
    if (e.key == key) return &e;
  return nullptr;
}

void UIManager::Invoke(const std::map<int, std::function<void(UIPanelEnum)>>& list, UIPanelEnum e) {
  // Iterating over a copy lets a callback add or remove calls. Such changes take effect from the
  // next event on.
  auto copy = list;
  for (auto& [id, cb] : copy)
    if (cb) cb(e);
}

// A registered live panel is simply opened again. Otherwise the panel table decides: a listed
// panel is loaded in the background and opens some time after this returns, an unlisted one is
// logged as an error.
void UIManager::OpenPanel(UIPanelEnum panelEnum, const UIObjs& objs) {
  if (PanelEntry* e = Entry(panelEnum); e && e->panel) {
    // Held as a Ref of its own, since OnOpen may delete the panel or change the registry under
    // `e`.
    Ref<UIBase> panel = e->panel;
    panel->OnOpen(objs);
    if (panel) panel->OnUpdateText();
    Invoke(onPanelopen, panelEnum);
    return;
  }
  auto& infos = UIConfig::UIInfos();
  if (auto it = infos.find(panelEnum); it != infos.end()) {
    StartCoroutine(InitPanel(it->second, objs));
    return;
  }
  Logger::LogError("UIConfig not contain panelName=" + UIPanelEnumName(panelEnum));
}

// Both arguments are taken by value, because the coroutine lives on after the caller's references
// are gone. A second request during the load ends at the first check, so the panel opens once,
// with the objs of the first request.
Routine UIManager::InitPanel(UIInfo info, UIObjs objs) {
  if (PanelEntry* e = Entry(info.PanelEnum)) {
    // Loaded or being loaded; a panel whose object was destroyed elsewhere loads afresh.
    if (e->loading || e->panel) co_return;
    e->loading = true;
  } else {
    // The entry goes in before the wait; it is what tells a second request that a load is under
    // way.
    AllPanels.push_back({info.PanelEnum, nullptr, true});
  }

  auto req = Resources::LoadAsync<Prefab>(std::string(UIConfig::UIPath) + info.Name);
  co_await Wait(req);
  // Run on each failure. An entry left marked as loading would block every later attempt to open
  // the panel.
  auto forget = [this, &info] {
    std::erase_if(AllPanels, [&](const PanelEntry& e) { return e.key == info.PanelEnum; });
  };
  Transform* layer = info.Layer >= 0 && info.Layer < 4 ? UILayers[info.Layer].get() : nullptr;
  if (!req->asset || !layer) {
    Logger::LogError("UIManager: cannot open " + info.Name + ": " +
                     (layer ? "no template " + std::string(UIConfig::UIPath) + info.Name : "no layer container"));
    forget();
    co_return;
  }
  GameObject* go = Instantiate(*req->asset, layer);
  if (!go) {
    forget();
    co_return;
  }
  go->SetName(info.Name);
  PlaceUnder(go->transform(), layer);
  if (auto* rect = go->GetComponent<RectTransform>()) {
    rect->SetAnchoredPosition(Vector2{0, 0});
    rect->SetSizeDelta(Vector2{0, 0});
  }
  UIBase* panel = go->GetComponent<UIBase>();
  if (!panel) {
    // Looks the behaviour up by the object's name, so the SetName above has to come first: the
    // instance must carry the panel's name from the table.
    Component* c = TypeRegistry::Create(go->name());
    panel = dynamic_cast<UIBase*>(c);
    if (panel) go->AddComponent(c);
    else delete c;
  }
  if (!panel) {
    Logger::LogError("UIManager: the template " + info.Name + " has no panel behaviour");
    Destroy(go);
    forget();
    co_return;
  }
  panel->PanelEnum = static_cast<int>(info.PanelEnum);
  panel->PanelName = info.Name;
  // OnInit may destroy the panel, so it is reached through a Ref from here on.
  Ref<UIBase> ref = panel;
  panel->OnInit();
  if (ref) ref->OnUpdateText();
  // Looked up afresh, as the registry may have changed during the wait and OnInit. If the entry
  // was deleted meanwhile, it is added again.
  if (PanelEntry* e = Entry(info.PanelEnum)) *e = {info.PanelEnum, ref, false};
  else AllPanels.push_back({info.PanelEnum, ref, false});

  // The first panel loaded into a layer gets 0, the next 1, then 2. DeletePanel lowers the stored
  // number, so after three loads and one deletion the next panel gets 2 again.
  int count = 0;
  if (auto it = AllLayerCount.find(info.Layer); it != AllLayerCount.end()) count = ++it->second;
  else AllLayerCount[info.Layer] = 0;
  if (ref) ref->Setlayer(count);
  if (ref) ref->OnOpen(objs);
  Invoke(onPanelopen, info.PanelEnum);
}

// The entry stays registered, so the next OpenPanel can reuse the panel without loading it.
// Unknown and still loading panels are ignored, and their listeners are not told.
void UIManager::ClosePanel(UIPanelEnum panel) {
  PanelEntry* e = Entry(panel);
  if (!e || !e->panel) return;
  e->panel->OnClose();
  Invoke(onPanelclose, panel);
}

// Destroys the panel's object and drops its entry, so the next open loads the template anew.
// `opennNew` is only passed on to the listeners.
void UIManager::DeletePanel(UIPanelEnum panel, bool opennNew) {
  PanelEntry* e = Entry(panel);
  if (!e) return;
  if (UIBase* p = e->panel.get()) Destroy(p->gameObject());
  // Removed before the listeners run, so one that asks for this panel again starts a fresh load.
  std::erase_if(AllPanels, [panel](const PanelEntry& x) { return x.key == panel; });
  auto copy = onPaneldelete;
  for (auto& [id, cb] : copy)
    if (cb) cb(panel, opennNew);
  auto& infos = UIConfig::UIInfos();
  if (auto it = infos.find(panel); it != infos.end())
    if (auto c = AllLayerCount.find(it->second.Layer); c != AllLayerCount.end()) --c->second;
}

// Every live panel is closed first, including the requested one if it is registered; that one is
// then opened again.
void UIManager::OpenOne(UIPanelEnum panelName) {
  for (auto& e : AllPanels)
    if (e.panel) ClosePanel(e.key);
  OpenPanel(panelName, {});
}

void UIManager::UpdateText() {
  auto panels = AllPanels;
  for (auto& e : panels)
    if (e.panel) e.panel->OnUpdateText();
}

// Looks at the first touch only, and is false while nothing touches the screen.
bool UIManager::IsInUI() const {
  if (Input::touchCount() <= 0) return false;
  return EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId);
}

bool UIManager::IsPanelActive(UIPanelEnum enEnum) const {
  const PanelEntry* e = Entry(enEnum);
  return e && e->panel && e->panel->gameObject()->activeInHierarchy();
}

UIBase* UIManager::GetPanelTrans(UIPanelEnum panelName) const {
  const PanelEntry* e = Entry(panelName);
  return e ? e->panel.get() : nullptr;
}

// The last active panel in registration order, which need not be the one drawn on top.
UIBase* UIManager::GetTopBase() const {
  UIBase* top = nullptr;
  for (auto& e : AllPanels)
    if (e.panel && e.panel->gameObject()->activeInHierarchy()) top = e.panel.get();
  return top;
}

// Tests activeSelf, so a panel counts even when a parent is inactive. The main panel is left out
// by its object name, not by its key.
int UIManager::GetActivePanelCount() const {
  int n = 0;
  for (auto& e : AllPanels)
    if (e.panel && e.panel->gameObject()->name() != "UIMainPanel" && e.panel->gameObject()->activeSelf()) ++n;
  return n;
}

// Switches each layer between hidden and shown by alpha, leaving its objects active. A shown layer
// goes to 0; a hidden one returns to 1 and loses its group. The result tells the state of the last
// layer present, and is false when there is none.
bool UIManager::SetAllActive() {
  bool lastVisible = false;
  for (auto& layer : UILayers) {
    Transform* t = layer.get();
    if (!t) continue;
    auto* group = t->gameObject()->GetComponent<CanvasGroup>();
    if (!group) group = t->gameObject()->AddComponent<CanvasGroup>();
    if (group->alpha() >= 1) {
      group->SetAlpha(0);
      lastVisible = false;
    } else {
      group->SetAlpha(1);
      Destroy(group);
      lastVisible = true;
    }
  }
  return lastVisible;
}

// Scales by the share of the screen height: 192 pixels of 1920 are a tenth, so a layer 1334 units
// high gives 133.4. A bad index, a missing layer or an empty screen gives 0.
float UIManager::ScreenPixToUiHeight(int layer, float pixHeight) const {
  if (layer < 0 || layer >= 4 || !UILayerRects[layer] || Screen::height() <= 0) return 0;
  return pixHeight / Screen::height() * UILayerRects[layer]->rect().height;
}

// True while the height is under twice the width: 1920 by 1080 passes, 2400 by 1080 does not.
bool UIManager::IsNormalScreen() { return Screen::width() > 0 && Screen::height() / Screen::width() < 2; }

// Accepts a width to height ratio within 0.1 of 4:3, for example 1024 by 768.
bool UIManager::IsIpadScreen() {
  return Screen::height() > 0 &&
         std::fabs(static_cast<float>(Screen::width()) / Screen::height() - 1.3333334f) < 0.1f;
}

// The height that lies outside the safe area: 2400 with a safe height of 2300 gives 100.
float UIManager::LiuHaiScreenVal() { return Screen::height() - Screen::safeArea().height; }

Vector2 UIManager::GetCurSize() const {
  return UILayerRects[0] ? UILayerRects[0]->rect().size() : Vector2{0, 0};
}

// The three lists draw ids from one counter that starts at 1, so no two calls share an id. An id
// must go to the Remove method of its own list; in another it matches nothing.
int UIManager::AddOpenCall(std::function<void(UIPanelEnum)> cb) {
  onPanelopen[nextCallId_] = std::move(cb);
  return nextCallId_++;
}
void UIManager::RemoveOpenCall(int id) { onPanelopen.erase(id); }
int UIManager::AddCloseCall(std::function<void(UIPanelEnum)> cb) {
  onPanelclose[nextCallId_] = std::move(cb);
  return nextCallId_++;
}
void UIManager::RemoveCloseCall(int id) { onPanelclose.erase(id); }
int UIManager::AddDeleteCall(std::function<void(UIPanelEnum, bool)> cb) {
  onPaneldelete[nextCallId_] = std::move(cb);
  return nextCallId_++;
}
void UIManager::RemoveDeleteCall(int id) { onPaneldelete.erase(id); }

std::shared_ptr<Sprite> UIManager::LoadGoodsIcon(const std::string& resName) {
  return LoadRes<Sprite>("UI/Atlas/GoodsIcon/", resName);
}

// The old effect is removed at once, so the background has none until the new one has loaded. If
// the template is missing it stays that way.
Routine UIManager::LoadBgEffect(std::string eftName) {
  if (GameObject* old = EffectGo.get()) Destroy(old);
  EffectGo = nullptr;
  auto req = Resources::LoadAsync<Prefab>("Effects/" + eftName);
  co_await Wait(req);
  // EffectTr is tested after the wait, as it may have been destroyed in the meantime.
  if (!req->asset || !EffectTr) co_return;
  GameObject* go = Instantiate(*req->asset, EffectTr.get());
  if (!go) co_return;
  go->SetName(eftName);
  PlaceUnder(go->transform(), EffectTr.get());
  EffectGo = go;
  // Only particle renderers are given sorting order 500; others below the effect keep their own.
  for (auto* r : go->GetComponentsInChildren<Renderer>(true))
    if (r->TypeName() == "ParticleSystemRenderer") r->SetSortingOrder(500);
}
