// UploadOnlyBackend: stands in for a backend while what is drawn would not be seen (a
// camera hidden under an opaque full-screen picture): a draw only gets its mesh and
// textures onto the GPU, so the frame that shows them again does not upload them. The
// uploads stop for the frame at `until`, after at least one, so a frame that is already
// long (the one a level is built in) leaves the rest to the next.
// Depends on: the backend it wraps. Does not: draw, clear, or count draws.
#pragma once
#include <chrono>

#include "platform/render/RenderBackend.h"

namespace rw {

class UploadOnlyBackend : public RenderBackend {
 public:
  using Clock = std::chrono::steady_clock;
  UploadOnlyBackend(RenderBackend& inner, Clock::time_point until) : inner_(inner), until_(until) {}
  bool isNull() const override { return inner_.isNull(); }
  void BeginFrame(int, int) override {}
  void SetViewport(int, int, int, int) override {}
  void Clear(bool, bool, Color) override {}
  void SetView(const ViewUniforms&) override {}
  void Draw(const DrawItem& item) override {
    if (uploaded_ && Clock::now() >= until_) return;
    const int before = Uploads();
    inner_.Upload(item);
    uploaded_ |= Uploads() != before;
  }
  std::vector<uint8_t> ReadPixels(int, int, int, int) override { return {}; }

 private:
  int Uploads() const { return inner_.stats().meshUploads + inner_.stats().textureUploads; }
  RenderBackend& inner_;
  Clock::time_point until_;
  bool uploaded_ = false;
};

}  // namespace rw
