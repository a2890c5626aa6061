#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

// Gives a scene prop the material chosen for it in the level.
class ColorChangeEntity : public rw::Behaviour {
 public:
  std::shared_ptr<rw::Material> Mat;
  rw::Ref<rw::MeshRenderer> Mesh_;

  void Start() override;
};
