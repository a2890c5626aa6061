#pragma once
#include <string>

#include "platform/core/Behaviour.h"

// The placeholder for local notifications: the game schedules none.
class LocalNotify : public rw::Behaviour {
 public:
  void OnAction(const std::string& identifier);
};
