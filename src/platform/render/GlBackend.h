#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace rw {

class Shader;
class Texture2D;

// OpenGL ES 3 (or desktop GL 3.3 core) on the context current when it was made.
class GlBackend : public RenderBackend {
 public:
  explicit GlBackend(bool desktopGl);
  ~GlBackend() override;

  bool isNull() const override { return false; }
  void BeginFrame(int width, int height) override;
  void SetViewport(int x, int y, int width, int height) override;
  void Clear(bool color, bool depth, Color c) override;
  void SetView(const ViewUniforms& v) override;
  void Draw(const DrawItem& item) override;
  void DrawInstances(const DrawItem* const* items, int count) override;
  void Upload(const DrawItem& item) override;
  void Warm(const Material& material, ProgramVariant variant, bool depthTest) override;
  std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) override;

  std::string description() const;

 private:
  struct Program;
  Program* ProgramFor(const Shader& shader, ProgramVariant variant);
  void Link(Program& p, const Shader& shader, ProgramVariant variant);
  // Sets up everything `item` draws with but its matrices: program, render state, view
  // and material uniforms, textures, its mesh bound. Null when it draws nothing; else
  // `indices` is how many it draws.
  Program* Prepare(const DrawItem& item, ProgramVariant variant, int& indices);
  unsigned NextInstanceBuffer();
  unsigned TextureFor(const Texture2D& tex);
  void UploadMesh(const Mesh& mesh);
  // Counts what a draw sent and, on a software rasteriser, flushes every kFlushTriangles.
  void Sent(int triangles);

  // What was last set on the context, so that a draw sets only what differs; cleared at
  // the start of each frame (SDL or a capture may have touched the context between).
  struct State {
    unsigned program = ~0u, vao = ~0u;
    int blend = -1, cull = -1, depthTest = -1, depthMask = -1, activeUnit = -1;
    unsigned textures[8] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
  };
  void UseProgram(unsigned id);
  void SetBlend(int mode);
  void SetFlag(unsigned cap, int& current, bool on);
  void SetDepthMask(bool on);
  void BindTexture(int unit, unsigned tex);

  bool desktop_;
  // A software rasteriser (llvmpipe, SwiftShader) bins a frame's draws on the calling
  // thread and has its worker threads fill pixels only once the work is flushed. Handing
  // it over in slices lets them fill while the rest of the frame is still being sent. A
  // GPU, a tiled one above all, wants no flush before the frame ends.
  static constexpr int kFlushTriangles = 3000;
  bool softwareRasteriser_ = false;
  int trianglesSinceFlush_ = 0;
  State state_;
  ViewUniforms view_;
  uint64_t viewSerial_ = 0;  // renewed by SetView
  std::vector<uint8_t> mipScratch_[2];  // the mip level being made and the one before, kept to reuse
  std::vector<float> vertexScratch_;  // interleaved vertices of the mesh being uploaded, kept to reuse
  std::unique_ptr<Mesh> warmMesh_[2];  // Warm's triangle, plain and with bone weights
  // The per-copy matrices of instanced draws: one uniform buffer per draw of a frame,
  // so none is rewritten while a draw queued earlier in the frame still reads it.
  std::vector<unsigned> instanceBuffers_;
  size_t instanceBuffersUsed_ = 0;
  std::vector<float> instanceScratch_;
};

}  // namespace rw
