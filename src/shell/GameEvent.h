/*
 * Owns its name and payload; the getters return references into the event, so these last only as
 * long as it does.
 */
#pragma once
#include <any>
#include <string>

#include "shell/IEvent.h"

class GameEvent : public IEvent {
 public:
  GameEvent(std::string name, std::any data) : name(std::move(name)), data(std::move(data)) {}

  const std::string& GetEventName() const override { return name; }
  const std::any& GetEventInfo() const override { return data; }

  std::string name;
  std::any data;
};
