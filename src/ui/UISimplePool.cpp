/*
 * Takes finished list items back and shuts the pool down: an item is hidden and stacked while the
 * pool is open and destroyed once Clear has run.
 */
#include "ui/UISimplePool.h"

#include "platform/core/World.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(AbstractUISimplePoolObj, Behaviour, f) {}

void AbstractUISimplePoolObj::Recycle() {
  if (pool) pool->Recycle(this);
}

UISimplePool::UISimplePool(GameObject* item, Transform* p) : parent(p), item_(item) {
  if (item) item->SetActive(false);
}

void UISimplePool::Recycle(AbstractUISimplePoolObj* item) {
  if (!item) return;
  if (isClosed) {
    Destroy(item->gameObject());
    return;
  }
  item->gameObject()->SetActive(false);
  stackObjs.push_back(item);
}

void UISimplePool::Clear() {
  // Set before the stack is emptied, so an item still out on screen is destroyed when it comes
  // back.
  isClosed = true;
  item_ = nullptr;
  parent = nullptr;
  for (auto& obj : stackObjs)
    if (obj) Destroy(obj->gameObject());
  stackObjs.clear();
}
