#pragma once
#include <any>
#include <string>
#include <thread>
#include <vector>

#include "shell/EventManager.h"
#include "shell/IEvent.h"
#include "shell/IEventListener.h"

// Records the bus events of the given names, in order, with the thread they ran on.
class EventLog : public IEventListener {
 public:
  struct Entry {
    std::string name;
    std::any data;
    std::thread::id thread;
  };
  explicit EventLog(std::vector<std::string> names) : names_(std::move(names)) {
    for (auto& n : names_) EventManager::AddListener(this, n);
  }
  ~EventLog() override {
    for (auto& n : names_) EventManager::RemoveListener(this, n);
  }
  bool HandleEvent(IEvent& evt) override {
    entries.push_back({evt.GetEventName(), evt.GetEventInfo(), std::this_thread::get_id()});
    return false;
  }
  // "name" or "name=true/false" for boolean payloads, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : entries) {
      auto* b = std::any_cast<bool>(&e.data);
      out.push_back(b ? e.name + "=" + (*b ? "true" : "false") : e.name);
    }
    return out;
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& e : entries) n += e.name == name;
    return n;
  }
  std::vector<Entry> entries;

 private:
  std::vector<std::string> names_;
};
