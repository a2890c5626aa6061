/*
 * Looks up a child by path and hands back its object or one of its components. A null transform
 * takes the same route as a missing child: it is logged and null is returned.
 */
#include "ui/UIFind.h"

#include "platform/canvas/Image.h"
#include "ui/UIText.h"

using namespace rw;

// A miss here is only a warning; the component lookups below log an error.
GameObject* UIFind::FindGo(const Transform* tr, std::string_view path) {
  Transform* child = tr ? tr->Find(path) : nullptr;
  if (!child) {
    Logger::LogWarning("cann't find go, name=" + std::string(path) + " ");
    return nullptr;
  }
  return child->gameObject();
}

UIText* UIFind::FindText(const Transform* tr, std::string_view path) {
  Transform* child = tr ? tr->Find(path) : nullptr;
  // One message covers both a missing child and a child without the component.
  UIText* t = child ? child->gameObject()->GetComponent<UIText>() : nullptr;
  if (!t) Logger::LogError("cann't find UIText, textName=" + std::string(path) + " ");
  return t;
}

Image* UIFind::FindImage(const Transform* tr, std::string_view path) {
  Transform* child = tr ? tr->Find(path) : nullptr;
  Image* img = child ? child->gameObject()->GetComponent<Image>() : nullptr;
  if (!img) Logger::LogError("cann't find Image, imgName=" + std::string(path) + " ");
  return img;
}
