#pragma once
#include "platform/canvas/IEventSystemHandler.h"

namespace rw {

// Down and up on the same element, without a drag taking the press away.
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace rw
