// ShaderWarmup: gets the GL programs of the built-in shaders linked, and the driver's code
// for the render state each is drawn with generated, a few at a time before frames draw,
// so that the first frame of a level does not do it all at its first draws.
// Depends on: render (shaders, materials, the backend).
// Does not: know which shaders a level will use (it prepares them all, in the states the
// game draws them in), or draw anything the frame shows (the frame's clear covers it).
#pragma once
#include <chrono>
#include <deque>
#include <memory>

#include "platform/render/RenderBackend.h"

namespace rw {

class Material;

class ShaderWarmup {
 public:
  // Queues every built-in shader as the game draws it: in the world and, for the
  // interface shaders, on screen without depth test; in the world also instanced, the
  // lit ones also skinned, alone and instanced.
  void QueueBuiltins();
  void Queue(std::shared_ptr<Material> material, ProgramVariant variant, bool depthTest);
  // Prepares up to `count` queued entries on `backend`, into the current viewport, while
  // it is before `until`, so that a frame already long (the one a level is built in)
  // leaves them to the next. Past `until` it still prepares one if the step before
  // prepared none, so that frames all long still get through the queue.
  void Step(RenderBackend& backend, int count,
            std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
  bool done() const { return queue_.empty(); }
  int pending() const { return static_cast<int>(queue_.size()); }

 private:
  struct Entry {
    std::shared_ptr<Material> material;  // the shader's defaults
    ProgramVariant variant;
    bool depthTest;
  };
  std::deque<Entry> queue_;
  bool lastStepIdle_ = false;  // the last step prepared none
};

}  // namespace rw
