#pragma once
#include <memory>

#include "platform/routines/Routine.h"

namespace rw {

// An asynchronous resource load: `asset` is set (or stays null) when it is done.
template <class T>
class ResourceRequest : public AsyncOperation {
 public:
  std::shared_ptr<T> asset;
};

}  // namespace rw
