#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace rw {

// A shader plus named float, colour and texture properties. Renderers share one
// material until one asks for its own instance (MeshRenderer::material()).
class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader = nullptr);
  Material(const Material& other);
  Material& operator=(const Material& other);

  std::string name;
  const std::shared_ptr<Shader>& shader() const { return shader_; }
  /// Null is ignored: a material always keeps a shader once it has one.
  void SetShader(std::shared_ptr<Shader> s);

  void SetFloat(const std::string& prop, float v) {
    floats_[prop] = v;
    Changed();
  }
  // The material's value, else the shader's default, else 0.
  float GetFloat(const std::string& prop) const;
  void SetColor(const std::string& prop, Color c) {
    colors_[prop] = c;
    Changed();
  }
  Color GetColor(const std::string& prop) const;
  void SetTexture(const std::string& prop, std::shared_ptr<Texture2D> t) {
    textures_[prop] = std::move(t);
    Changed();
  }
  std::shared_ptr<Texture2D> GetTexture(const std::string& prop) const;
  // The same without a reference count, for the draw.
  const Texture2D* TextureOrNull(const std::string& prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? nullptr : it->second.get();
  }
  bool HasProperty(const std::string& prop) const;

  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

  // -1 means the shader's queue.
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : (shader_ ? shader_->renderQueue : kGeometryQueue); }
  void SetRenderQueue(int q) { renderQueue_ = q; }

  // Unique among all materials and renewed by every change, so the backend can tell
  // that the uniforms it set for this material last still hold.
  uint64_t version() const { return version_; }

  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return textures_; }

  // Parses a ".mat.json": {"shader": "Lit", "renderQueue": 3000, "floats": {"_ShowScale": 0.5},
  // "colors": {"_Color": "#FF0000"}, "textures": {"_MainTex": "Textures/Carpet"}}. Texture
  // paths are resolved through `loadTexture`. Bad fields are logged (file and field) and
  // skipped; an unknown shader falls back to "Lit".
  static std::shared_ptr<Material> FromJson(
      const std::string& text, const std::string& resourceName,
      const std::function<std::shared_ptr<Texture2D>(const std::string&)>& loadTexture,
      const std::string& fileForLog = "");
  static std::shared_ptr<Material> LoadFile(
      const std::filesystem::path& file, const std::string& resourceName,
      const std::function<std::shared_ptr<Texture2D>(const std::string&)>& loadTexture);

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
  int renderQueue_ = -1;
  uint64_t version_ = 0;
  void Changed();
};

}  // namespace rw
