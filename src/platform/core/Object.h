#pragma once
#include <cstdint>
#include <string>

namespace rw {

// Base of everything a Ref<T> can point at. Each live object owns a slot in a
// generation-checked table, so a Ref reads as null once its object is gone.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Unique for the process; never reused.
  int GetInstanceID() const { return instanceId_; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  // Looks a live object up by slot and generation; null when it has been destroyed.
  static Object* Resolve(uint32_t slot, uint32_t generation);
  /// Objects alive now (tests check nothing leaks).
  static int LiveCount();

 protected:
  Object();

 private:
  uint32_t slot_;
  uint32_t generation_;
  int instanceId_;
};

}  // namespace rw
