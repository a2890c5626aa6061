#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/GpuResource.h"

namespace rw {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Off, Back };

// Render queues: below kTransparentQueue draws front to back with depth writes,
// from it on back to front.
inline constexpr int kGeometryQueue = 2000;
inline constexpr int kTransparentQueue = 2500;

// A GLSL program (bodies without the #version line, which the backend adds) with its
// fixed render state and property defaults. The built-in shaders are found by name.
class Shader : public GpuBacked {
 public:
  std::string name;
  std::string vertexSource;
  std::string fragmentSource;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Back;
  bool zWrite = true;
  bool zTest = true;
  int renderQueue = kGeometryQueue;
  // Blended by its output alpha, which is the vertex alpha times the rest: where the
  // vertex alpha is 0 it leaves the frame as it was, so such geometry need not be drawn.
  bool vertexAlphaHides = false;
  // Its vertex stage reads the per-copy matrices of an instanced draw (RW_INSTANCED), as
  // the built-in one does; other shaders are drawn one copy at a time.
  bool instancing = false;
  std::map<std::string, float> defaultFloats;
  std::map<std::string, Color> defaultColors;

  // A built-in shader: "Lit", "Unlit", "Unlit/Transparent", "Custom/Reveal", "UI/Default",
  // "UI/Flowlight", "Text", "Particles/Additive", "Debug/Lines". Unknown names log one
  // line and give null.
  static std::shared_ptr<Shader> Find(const std::string& name);
  static std::vector<std::string> BuiltinNames();
};

}  // namespace rw
