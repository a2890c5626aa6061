#pragma once
#include "platform/canvas/IEventSystemHandler.h"

namespace rw {

// A touching finger left the element (or was lifted).
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace rw
