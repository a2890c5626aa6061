#pragma once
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
  std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) override;

  std::string description() const;

 private:
  struct Program;
  Program* ProgramFor(const Shader& shader, bool skinned);
  void Link(Program& p, const Shader& shader, bool skinned);
  unsigned TextureFor(const Texture2D& tex);
  void UploadMesh(const Mesh& mesh);

  bool desktop_;
  ViewUniforms view_;
  std::vector<float> vertexScratch_;  // interleaved vertices of the mesh being uploaded, kept to reuse
};

}  // namespace rw
