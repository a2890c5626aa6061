#pragma once
#include <any>
#include <functional>
#include <string>
#include <unordered_map>

#include "shell/GameBase.h"
#include "shell/IEventListener.h"

// A behaviour with one handler per event name, registered with the event bus and
// removed from it when the behaviour is destroyed.
class BaseEvent : public GameBase, public IEventListener {
 public:
  using Handler = std::function<void(const std::any& data)>;

  void Awake() override {}
  void Start() override {}
  void Update() override {}
  void OnDisable() override {}
  void OnDestroy() override { RemoveEventListener(); }

  // The first handler for a name stays; later ones are ignored.
  void AddEventListener(const std::string& evtName, Handler handler);
  static void TriggerEvent(const std::string& evtName, std::any data = {});
  void RemoveEventListener();

  bool HandleEvent(IEvent& evt) override;
  void HandleEvent(const std::string& evtName, const std::any& data);

 protected:
  std::unordered_map<std::string, Handler> eventdics;
};
