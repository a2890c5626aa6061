#pragma once
#include <cstdint>

#include "carpet/PlayerRuntimeCircleClipper.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// Gives the star of the level the clipper that cuts her trail through destructible
// slabs: a PlayerRuntimeCircleClipper on her model, the object that carries her trigger
// collider, so it hears her enter a slab's trigger and moves with her steering.
class PetalTrailMount : public rw::Behaviour {
 public:
  float diameter = 1.2f;
  int32_t segmentCount = 10;

  PlayerRuntimeCircleClipper* clipper() const { return clipper_.get(); }

  void Start() override;

 private:
  rw::Ref<PlayerRuntimeCircleClipper> clipper_;
};
