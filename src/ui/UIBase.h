#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/PointerEventData.h"
#include "platform/core/GameObject.h"
#include "shell/BaseEvent.h"
#include "ui/UIPanelEnum.h"

// Values handed to a panel when it opens (boxed ints, floats, ...).
using UIObjs = std::vector<std::any>;

// Base of every panel and of the reusable pieces inside panels: the life cycle the
// panel manager drives and the small tools panels wire themselves up with.
class UIBase : public BaseEvent {
 public:
  using GoCall = std::function<void(rw::GameObject*)>;
  using DragCall = std::function<void(rw::GameObject*, rw::PointerEventData&)>;

  int PanelEnum = 0;
  std::string PanelName;

  virtual void OnInit() {}
  virtual void OnOpen(const UIObjs& objs);
  virtual void OnClose();
  virtual void OnUpdateText() {}
  virtual void OnDelete(bool openNew = false);
  virtual void OnPlayAudio(const std::string& audioId);
  virtual void OnStopAudio(const std::string& audioId);
  virtual void OnLoadSucess(const std::string& pName, rw::GameObject* go, const UIObjs& objs) {}

  void Setlayer(int layer);
  void AddClickEvent(rw::GameObject* go, GoCall clickCall, bool isAni = true, bool isChild = false);
  void AddPointDownEvent(rw::GameObject* go, GoCall enterCall);
  void AddPointUpEvent(rw::GameObject* go, GoCall exitCall);
  void AddPointEnterEvent(rw::GameObject* go, GoCall enterCall);
  void AddPointExitEvent(rw::GameObject* go, GoCall exitCall);
  void AddDragStartEvent(rw::GameObject* go, DragCall dragStartCall);
  void AddDragEvent(rw::GameObject* go, DragCall dragCall);
  void AddDragEndEvent(rw::GameObject* go, DragCall dragEndCall);
  void InitPanel(const std::string& path, const std::string& panelName, rw::Transform* tr, UIObjs objs);
  void OnAdaptation(rw::Transform* tr);
  void AddBtnFlowlightEffect(rw::GameObject* btn, bool isneedMask = true);
  void Close();
};
