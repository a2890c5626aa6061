#pragma once
#include <cstdint>
#include <memory>

namespace rw {

// What a backend keeps for an asset on the GPU (buffers, a texture, a program).
// The asset owns it, so it goes away with the asset.
struct GpuResource {
  virtual ~GpuResource() = default;
  uint64_t uploadedVersion = 0;
};

// Assets that a backend uploads carry a version that changes with their contents,
// and a slot for the backend's copy.
class GpuBacked {
 public:
  GpuBacked() = default;
  // A copy gets its own GPU copy when first drawn.
  GpuBacked(const GpuBacked& o) : version_(o.version_) {}
  GpuBacked& operator=(const GpuBacked& o) {
    version_ = o.version_ + 1;
    gpu_.reset();
    return *this;
  }

  uint64_t version() const { return version_; }
  GpuResource* gpu() const { return gpu_.get(); }
  void SetGpu(std::unique_ptr<GpuResource> g) const { gpu_ = std::move(g); }

 protected:
  void Touch() { ++version_; }

 private:
  uint64_t version_ = 1;
  mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace rw
