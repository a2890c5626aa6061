#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMesh.h"

// Labels one step of the end stage with its multiplier ("x2").
class StageEndMultiple : public rw::Behaviour {
 public:
  int Multiple = 0;
  rw::Ref<rw::TextMesh> TextMesh;

  void Start() override;
};
