#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/RawImage.h"
#include "platform/canvas/RectTransform.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/render/Sprite.h"
#include "shell/BaseEvent.h"
#include "ui/UIBase.h"
#include "ui/UIInfo.h"

// Owns the screen interface: the four layer containers, the panel registry (panels
// opened, closed and deleted by identifier), the splash logo and the interface camera.
class UIManager : public BaseEvent {
 public:
  static inline rw::Ref<UIManager> Instance;

  std::array<rw::Ref<rw::Transform>, 4> UILayers;
  std::array<rw::Ref<rw::RectTransform>, 4> UILayerRects;
  rw::Ref<rw::RawImage> GameBgImg;
  rw::Ref<rw::Transform> EffectTr;
  rw::Ref<rw::GameObject> EffectGo;
  rw::Ref<rw::Camera> UICamera;
  rw::Ref<rw::CanvasGroup> LogoGroup;
  rw::Ref<rw::RawImage> LogoImg;

  // The registry in registration order; `loading` marks a panel whose template is
  // still being loaded (it has no panel yet).
  struct PanelEntry {
    UIPanelEnum key;
    rw::Ref<UIBase> panel;
    bool loading = false;
  };
  std::vector<PanelEntry> AllPanels;
  std::map<int, int> AllLayerCount;

  // Callback lists by the id their Add call returned.
  std::map<int, std::function<void(UIPanelEnum)>> onPanelopen, onPanelclose;
  std::map<int, std::function<void(UIPanelEnum, bool)>> onPaneldelete;

  void OnInit();
  void OnDataLoadEnd();
  void OpenPanel(UIPanelEnum panelEnum, const UIObjs& objs = {});
  void ClosePanel(UIPanelEnum panel);
  void DeletePanel(UIPanelEnum panel, bool opennNew = false);
  void OpenOne(UIPanelEnum panelName);
  void UpdateText();
  bool IsInUI() const;
  bool IsPanelActive(UIPanelEnum enEnum) const;
  UIBase* GetPanelTrans(UIPanelEnum panelName) const;
  UIBase* GetTopBase() const;
  int GetActivePanelCount() const;
  bool SetAllActive();
  float ScreenPixToUiHeight(int layer, float pixHeight) const;
  void SetLogoState();
  // The player's tap started the level: the logo, if still up, fades in kSplashCut
  // seconds and the loading panel closes, so she sees what she started.
  void EndSplash();
  static constexpr float kSplashCut = 0.25f;
  static bool IsNormalScreen();
  static bool IsIpadScreen();
  static float LiuHaiScreenVal();
  rw::Vector2 GetCurSize() const;

  int AddOpenCall(std::function<void(UIPanelEnum)> cb);
  void RemoveOpenCall(int id);
  int AddCloseCall(std::function<void(UIPanelEnum)> cb);
  void RemoveCloseCall(int id);
  int AddDeleteCall(std::function<void(UIPanelEnum, bool)> cb);
  void RemoveDeleteCall(int id);

  template <class T>
  static std::shared_ptr<T> LoadRes(const std::string& path, const std::string& resName) {
    return rw::Resources::Load<T>(path + resName);
  }
  template <class T>
  static rw::Routine LoadRes(std::string path, std::string resName,
                             std::function<void(const std::string&, std::shared_ptr<T>)> loadCompletedCallback) {
    auto req = rw::Resources::LoadAsync<T>(path + resName);
    co_await rw::Wait(req);
    if (loadCompletedCallback) loadCompletedCallback(resName, req->asset);
  }
  static std::shared_ptr<rw::Sprite> LoadGoodsIcon(const std::string& resName);
  rw::Routine LoadBgEffect(std::string eftName);

  void OnDestroy() override;

 private:
  rw::Routine InitPanel(UIInfo info, UIObjs objs);
  PanelEntry* Entry(UIPanelEnum key);
  const PanelEntry* Entry(UIPanelEnum key) const;
  // Takes the scene panel's behaviour (or adds a T) and registers it.
  template <class T>
  UIBase* RegisterScenePanel(UIPanelEnum key, const char* name);
  static void Invoke(const std::map<int, std::function<void(UIPanelEnum)>>& list, UIPanelEnum e);
  int nextCallId_ = 1;
};
