#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/core/Object.h"

namespace rw {

// Weak handle to a game object or component. Reads as null once the object has been
// destroyed (at the end of the frame in which Destroy was called).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) {             // NOLINT: a Ref is made from a pointer wherever one is stored
    if (p) {
      const Object* o = p;
      slot_ = o->slot();
      gen_ = o->generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  T* get() const {
    Object* o = Object::Resolve(slot_, gen_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT

  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator!=(std::nullptr_t) const { return get() != nullptr; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }

  // Identity of the handle itself (stable after destruction), for use as a map key.
  uint64_t key() const { return (static_cast<uint64_t>(slot_) << 32) | gen_; }
  void reset() { slot_ = gen_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace rw

template <class T>
struct std::hash<rw::Ref<T>> {
  size_t operator()(const rw::Ref<T>& r) const noexcept { return std::hash<uint64_t>()(r.key()); }
};
