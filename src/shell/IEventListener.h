#pragma once
#include <memory>

class IEvent;

// Something the event bus delivers to. The bus holds listeners weakly: once a listener
// is destroyed its registry entries read as null and are skipped.
class IEventListener {
 public:
  IEventListener() = default;
  IEventListener(const IEventListener&) {}
  IEventListener& operator=(const IEventListener&) { return *this; }
  virtual ~IEventListener() { *handle_ = nullptr; }

  virtual bool HandleEvent(IEvent& evt) = 0;

  using Handle = std::shared_ptr<IEventListener*>;
  // Shared with the registry; points back at this listener while it lives.
  const Handle& listenerHandle() const { return handle_; }

 private:
  Handle handle_ = std::make_shared<IEventListener*>(this);
};
