#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Object references set in the scene for whoever needs them.
class UIRefRoot : public rw::Behaviour {
 public:
  std::vector<rw::Ref<rw::GameObject>> Objects;
};
