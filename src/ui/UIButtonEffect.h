#pragma once
#include <memory>

#include "platform/canvas/Image.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/tween/Sequence.h"

// An endless light sweep and pulse on a button, 2.4 s per cycle.
class UIButtonEffect : public rw::Behaviour {
 public:
  static inline std::shared_ptr<rw::Material> _flowlightMat;

  rw::Ref<rw::GameObject> _mask;
  rw::Ref<rw::Image> _image;
  rw::Ref<rw::Image> _maskImage;
  rw::Sequence _sequence;
  bool IsNeedMask = true;

  void Initi();
  void OnDestroy() override;
};
