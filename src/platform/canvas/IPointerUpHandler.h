#pragma once
#include "platform/canvas/IEventSystemHandler.h"

namespace rw {

// The finger that went down on the element was lifted (anywhere).
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace rw
