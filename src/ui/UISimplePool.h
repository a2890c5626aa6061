/*
 * Hands out list items and reuses those that came back. GetItem takes the top of the stack or,
 * when it is empty, copies the template under parent. A new item is given a pointer to this pool
 * and returns through it, so the pool must stay at its address while items are out.
 */
#pragma once
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Instantiate.h"
#include "ui/AbstractUISimplePoolObj.h"

// A small stack pool for interface list items. Cleared, it destroys what comes back.
class UISimplePool {
 public:
  UISimplePool(rw::GameObject* item, rw::Transform* parent);

  template <class T>
  T* GetItem() {
    T* obj = nullptr;
    if (stackObjs.empty()) {
      if (!item_ || isClosed) return nullptr;
      rw::GameObject* go = rw::Instantiate(item_.get(), parent.get());
      go->SetActive(true);
      obj = go->AddComponent<T>();
      obj->SetPool(this);
    } else {
      AbstractUISimplePoolObj* top = stackObjs.back().get();
      stackObjs.pop_back();
      obj = dynamic_cast<T*>(top);
      // A null entry or one of another type is already popped, so the retry works on a shorter
      // stack and ends at the latest when it is empty.
      if (!obj) return GetItem<T>();
      obj->gameObject()->SetActive(true);
    }
    obj->GetReady();
    return obj;
  }
  void Recycle(AbstractUISimplePoolObj* item);
  void Clear();

  std::vector<rw::Ref<AbstractUISimplePoolObj>> stackObjs;
  rw::Ref<rw::Transform> parent;
  bool isClosed = false;

 private:
  rw::Ref<rw::GameObject> item_;
};
