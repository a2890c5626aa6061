#pragma once
#include "platform/canvas/IEventSystemHandler.h"

namespace rw {

// A dragging finger moved.
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace rw
