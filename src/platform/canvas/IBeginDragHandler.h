#pragma once
#include "platform/canvas/IEventSystemHandler.h"

namespace rw {

// The finger moved past the drag threshold after going down on the element.
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace rw
