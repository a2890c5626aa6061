#pragma once

namespace rw {

class PointerEventData;

// Base of the pointer handler interfaces a behaviour may implement; the event system
// finds handlers on the hit object or its nearest parent that has one.
class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

}  // namespace rw
