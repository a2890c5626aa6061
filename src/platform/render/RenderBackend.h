#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace rw {

class Mesh;
class Material;

// Per camera: the view, the projection and the scene's light.
struct ViewUniforms {
  Matrix4x4 view;
  Matrix4x4 proj;
  Vector3 cameraPosition;
  Vector3 lightDirection{0.3f, -1, 0.5f};  // the way the light travels
  Color lightColor{1, 1, 1, 1};            // already times intensity
  Color ambient{0.4f, 0.4f, 0.45f, 1};
};

enum class Topology { Triangles, Lines };

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;
  int firstIndex = 0;
  int indexCount = -1;  // -1: all
  Topology topology = Topology::Triangles;
  bool depthTest = true;  // screen-space UI switches it off
  // Skinned draws: bone-to-world matrices (the model matrix is then identity).
  const Matrix4x4* bones = nullptr;
  int boneCount = 0;
};

// Whether `b` can be drawn in the same instanced draw as `a`: the same mesh range, material,
// topology and depth test, both skinned with as many bones or neither, and a shader whose
// vertex stage reads per-copy matrices (Shader::instancing).
bool SharesDraw(const DrawItem& a, const DrawItem& b);

// The builds of a shader's vertex stage: with bone weights, and reading its matrices per
// copy of an instanced draw rather than from one uniform.
struct ProgramVariant {
  bool skinned = false;
  bool instanced = false;
};

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshUploads = 0;
  int textureUploads = 0;
  int stateChanges = 0;  // GL state set between draws: program, blend, cull, depth, textures, vertex arrays
  int programLinks = 0;  // GL programs compiled and linked (or failed to)
  int flushes = 0;       // times the frame's work so far was handed to the rasteriser before its end
};

// What draws: the GL ES backend, or the null one when there is no GL (headless).
// Draw calls are counted either way.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool isNull() const = 0;
  // Size of the surface being drawn to, in pixels.
  virtual void BeginFrame(int width, int height) = 0;
  virtual void SetViewport(int x, int y, int width, int height) = 0;
  virtual void Clear(bool color, bool depth, Color c) = 0;
  virtual void SetView(const ViewUniforms& v) = 0;
  virtual void Draw(const DrawItem& item) = 0;
  // Draws `count` items that all share a draw with the first (SharesDraw), each with its
  // own model matrix or bones. Counted as one draw call where the backend instances them;
  // this default draws them one by one.
  virtual void DrawInstances(const DrawItem* const* items, int count) {
    for (int i = 0; i < count; ++i) Draw(*items[i]);
  }
  // Gets `material`'s program in `variant` and the driver's code for its render state
  // ready by drawing one tiny triangle into the current viewport; counted as no draw. The
  // null backend has nothing to prepare.
  virtual void Warm(const Material&, ProgramVariant, bool /*depthTest*/) {}
  // Gets the mesh and textures `item` draws with onto the GPU without drawing it.
  virtual void Upload(const DrawItem&) {}
  // RGBA of the surface, rows bottom first; empty for the null backend.
  virtual std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) = 0;

  const RenderStats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

  // The backend in use: the display's, or a process-wide null backend.
  static RenderBackend& Current();
  static void SetCurrent(RenderBackend* backend);

 protected:
  RenderStats stats_;
};

class NullBackend : public RenderBackend {
 public:
  bool isNull() const override { return true; }
  void BeginFrame(int, int) override {}
  void SetViewport(int, int, int, int) override {}
  void Clear(bool, bool, Color) override {}
  void SetView(const ViewUniforms&) override {}
  void Draw(const DrawItem& item) override;
  void DrawInstances(const DrawItem* const* items, int count) override;
  std::vector<uint8_t> ReadPixels(int, int, int, int) override { return {}; }

 private:
  void Count(const DrawItem& item, int copies);
};

}  // namespace rw
