#pragma once
#include "platform/canvas/IEventSystemHandler.h"

namespace rw {

// A touching finger came over the element (or went down on it).
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace rw
