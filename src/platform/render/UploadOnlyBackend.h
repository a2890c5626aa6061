// UploadOnlyBackend: stands in for a backend while what is drawn would not be seen (a
// camera hidden under an opaque full-screen picture): a draw only gets its mesh and
// textures onto the GPU, so the frame that shows them again does not upload them. The
// uploads stop for the frame once they have taken `budgetMs`; the rest wait for the
// next frame, or for their draw.
// Depends on: the backend it wraps. Does not: draw, clear, or count draws.
#pragma once
#include <chrono>

#include "platform/render/RenderBackend.h"

namespace rw {

class UploadOnlyBackend : public RenderBackend {
 public:
  UploadOnlyBackend(RenderBackend& inner, double budgetMs) : inner_(inner), budgetMs_(budgetMs) {}
  bool isNull() const override { return inner_.isNull(); }
  void BeginFrame(int, int) override {}
  void SetViewport(int, int, int, int) override {}
  void Clear(bool, bool, Color) override {}
  void SetView(const ViewUniforms&) override {}
  void Draw(const DrawItem& item) override {
    if (spentMs_ >= budgetMs_) return;
    const auto start = std::chrono::steady_clock::now();
    inner_.Upload(item);
    spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  std::vector<uint8_t> ReadPixels(int, int, int, int) override { return {}; }

 private:
  RenderBackend& inner_;
  double budgetMs_, spentMs_ = 0;
};

}  // namespace rw
