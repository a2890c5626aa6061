#pragma once
#include "platform/core/Behaviour.h"

class UISimplePool;

// Base of interface list items that a UISimplePool hands out.
class AbstractUISimplePoolObj : public rw::Behaviour {
 public:
  UISimplePool* pool = nullptr;

  void SetPool(UISimplePool* p) { pool = p; }
  virtual void GetReady() {}

 protected:
  void Recycle();
};
