#pragma once
#include "platform/canvas/IEventSystemHandler.h"

namespace rw {

// A finger went down on the element.
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace rw
