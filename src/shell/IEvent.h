#pragma once
#include <any>
#include <string>

// An event of the bus: a name and one untyped payload (empty for none).
class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual const std::string& GetEventName() const = 0;
  virtual const std::any& GetEventInfo() const = 0;
};
