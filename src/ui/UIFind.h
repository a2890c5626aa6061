#pragma once
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shell/Logger.h"

namespace rw {
class Image;
}
class UIText;

// Child lookups by a "/"-separated path below a transform; a miss is logged once and
// yields none.
class UIFind {
 public:
  static rw::GameObject* FindGo(const rw::Transform* tr, std::string_view path);
  static UIText* FindText(const rw::Transform* tr, std::string_view path);
  static rw::Image* FindImage(const rw::Transform* tr, std::string_view path);

  template <class T>
  static T* Find(const rw::Transform* tr, std::string_view path) {
    rw::Transform* child = tr ? tr->Find(path) : nullptr;
    T* t = child ? child->gameObject()->GetComponent<T>() : nullptr;
    if (!t) Logger::LogError(std::string(path) + " node is null");
    return t;
  }
};
