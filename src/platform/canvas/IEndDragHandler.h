#pragma once
#include "platform/canvas/IEventSystemHandler.h"

namespace rw {

// A dragging finger was lifted.
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace rw
