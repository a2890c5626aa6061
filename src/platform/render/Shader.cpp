/*
 * Holds the GLSL text of the built-in shaders and pairs it with fixed render state in a table by
 * name, built the first time it is asked for. One vertex stage serves them all; the lit ones put a
 * shared block of lighting functions before their own fragment body, the others stand alone.
 * Nothing is compiled here: a Shader only carries source, state and default values. Find hands out
 * the table's own objects, so a change to one reaches everyone who holds it.
 */
#include "platform/render/Shader.h"

#include <map>
#include <string_view>

#include "platform/log/Log.h"

namespace rw {

namespace {

// Every vertex stream the meshes carry; shaders declare what they read.
const char* kVertexCommon = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform mat4 u_NormalMatrix;
out vec3 v_Normal;
out vec3 v_WorldPos;
out vec3 v_LocalPos;
out vec2 v_UV;
out vec4 v_Color;
#ifdef RW_INSTANCED
// Instanced draws (the backend defines RW_INSTANCED): per copy, u_InstanceStride matrices,
// its model and normal matrices or, skinned, its bones.
layout(std140) uniform Instances { mat4 u_Instance[256]; };
uniform int u_InstanceStride;
#endif
#ifdef RW_SKINNED
// Skinned meshes (the backend defines RW_SKINNED): bone-to-world matrices, 4 per vertex.
layout(location = 4) in vec4 a_BoneIndex;
layout(location = 5) in vec4 a_BoneWeight;
#ifdef RW_INSTANCED
mat4 Bone(float i) { return u_Instance[gl_InstanceID * u_InstanceStride + int(i)]; }
#else
uniform mat4 u_Bones[32];
mat4 Bone(float i) { return u_Bones[int(i)]; }
#endif
#endif
void main() {
#ifdef RW_SKINNED
  mat4 skin = Bone(a_BoneIndex.x) * a_BoneWeight.x + Bone(a_BoneIndex.y) * a_BoneWeight.y +
              Bone(a_BoneIndex.z) * a_BoneWeight.z + Bone(a_BoneIndex.w) * a_BoneWeight.w;
  vec4 world = skin * vec4(a_Position, 1.0);
  v_Normal = mat3(skin) * a_Normal;
#elif defined(RW_INSTANCED)
  vec4 world = u_Instance[gl_InstanceID * 2] * vec4(a_Position, 1.0);
  v_Normal = mat3(u_Instance[gl_InstanceID * 2 + 1]) * a_Normal;
#else
  vec4 world = u_Model * vec4(a_Position, 1.0);
  v_Normal = mat3(u_NormalMatrix) * a_Normal;
#endif
  v_WorldPos = world.xyz;
  v_LocalPos = a_Position;
  v_UV = a_UV;
  v_Color = a_Color;
  gl_Position = u_Proj * u_View * world;
}
)";

// Soft stylised lighting: wrapped diffuse, hemisphere ambient, a small highlight and rim.
const char* kLitFunctions = R"(
uniform vec4 u_LightDir;  // unit length
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
uniform vec4 u_CameraPos;
uniform float _Glossiness;
in vec3 v_Normal;
in vec3 v_WorldPos;
in vec3 v_LocalPos;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
// Whole powers by products: a software rasteriser's pow is an exp2 of a log2 per pixel.
float Pow40(float x) {
  float x5 = x * x;
  x5 = x5 * x5 * x;
  float x10 = x5 * x5;
  float x20 = x10 * x10;
  return x20 * x20;
}
vec3 Shade(vec3 albedo, vec3 n) {
  vec3 l = -u_LightDir.xyz;
  vec3 v = normalize(u_CameraPos.xyz - v_WorldPos);
  float ndl = dot(n, l);
  float wrap = max((ndl + 0.35) / 1.35, 0.0);
  vec3 h = normalize(l + v);
  float specular = Pow40(max(dot(n, h), 0.0)) * _Glossiness * step(0.0, ndl);
  float edge = 1.0 - max(dot(n, v), 0.0);
  float rim = edge * edge * edge * 0.22;
  vec3 hemi = u_Ambient.rgb * mix(0.55, 1.15, n.y * 0.5 + 0.5);
  return albedo * (hemi + u_LightColor.rgb * wrap) + u_LightColor.rgb * specular + rim * (u_Ambient.rgb + 0.2);
}
)";

// Only a body: Shade, the inputs and o_Color come from kLitFunctions, so it has to go through
// LitFragment. The normal is turned round on back faces, so they are lit from the side that is
// seen.
const char* kLitFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
void main() {
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 n = normalize(v_Normal);
  if (!gl_FrontFacing) n = -n;
  o_Color = vec4(Shade(albedo.rgb, n), albedo.a);
}
)";

// Lit by each face's own normal, taken from how its position changes across the screen,
// for meshes that carry no normals; both sides shade as seen from the camera.
const char* kFacetedFragment = R"(
uniform vec4 _Color;
void main() {
  vec3 n = normalize(cross(dFdx(v_WorldPos), dFdy(v_WorldPos)));
  if (dot(n, u_CameraPos.xyz - v_WorldPos) < 0.0) n = -n;
  o_Color = vec4(Shade(_Color.rgb, n), _Color.a);
}
)";

// Shows the mesh up to the local height _ShowScale, with a glowing band at the cut.
const char* kRevealFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _ShowScale;
uniform float _EdgeWidth;
uniform vec4 _EdgeColor;
void main() {
  float above = v_LocalPos.y - _ShowScale;
  if (above > 0.0) discard;
  vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
  vec3 n = normalize(v_Normal);
  vec3 c = gl_FrontFacing ? Shade(albedo.rgb, n) : albedo.rgb * u_Ambient.rgb * 0.5;
  float edge = 1.0 - smoothstep(0.0, max(_EdgeWidth, 1e-4), -above);
  o_Color = vec4(mix(c, _EdgeColor.rgb, edge * _EdgeColor.a), albedo.a);
}
)";

// Declares its own inputs, as it is used without the lighting block. Make also compares against
// this text to set vertexAlphaHides, so changing how alpha is worked out here touches that flag.
const char* kUnlitFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV) * _Color * v_Color; }
)";

// A bright diagonal band crossing the image as _XOffset goes from 0 to about 1.08.
const char* kFlowlightFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _XOffset;
uniform float _Width;
uniform float _Slope;
uniform vec4 _FlowColor;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  vec4 c = texture(_MainTex, v_UV) * _Color * v_Color;
  float d = v_UV.x + v_UV.y * _Slope;
  float centre = _XOffset * (1.0 + _Slope + 2.0 * _Width) - _Width;
  float band = 1.0 - smoothstep(0.0, _Width, abs(d - centre));
  c.rgb += _FlowColor.rgb * _FlowColor.a * band * c.a;
  o_Color = c;
}
)";

// The factor 2 makes a tint of 0.5 neutral and leaves room to brighten up to double. Colour is
// multiplied by alpha here, so a texel of alpha 0 puts out black, which adds nothing in an
// additive blend.
const char* kParticleFragment = R"(
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
  vec4 c = texture(_MainTex, v_UV) * v_Color * _TintColor * 2.0;
  o_Color = vec4(c.rgb * c.a, c.a);
}
)";

// Takes the vertex colour alone, so a line mesh needs no texture coordinates and a material's
// _Color has no effect.
const char* kLinesFragment = R"(
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)";

// A lit fragment stage: the shared lighting functions, then `body`.
std::string LitFragment(std::string_view body) {
  // The shared block must come first, since GLSL wants functions and variables declared before
  // their use.
  std::string s(kLitFunctions);
  s.append(body);
  return s;
}

std::shared_ptr<Shader> Make(const char* name, std::string fragment, BlendMode blend, CullMode cull,
                             bool zWrite, int queue) {
  auto s = std::make_shared<Shader>();
  s->name = name;
  s->vertexSource = kVertexCommon;
  // Holds for every shader made here because the common vertex stage has an RW_INSTANCED branch.
  s->instancing = true;
  s->fragmentSource = std::move(fragment);
  s->blend = blend;
  s->cull = cull;
  s->zWrite = zWrite;
  s->renderQueue = queue;
  // Compares the text, and reads the member because `fragment` has been moved from. True for the
  // alpha-blended shaders using the plain unlit stage: output alpha is a product with the vertex
  // alpha, so a vertex alpha of 0 leaves nothing to see. False for the opaque Unlit, and for
  // UI/Flowlight, whose text differs.
  s->vertexAlphaHides = blend == BlendMode::Alpha && s->fragmentSource == kUnlitFragment;
  // The fragment stages that read _Color multiply by it, so white leaves texture and vertex
  // colours as they are.
  s->defaultColors["_Color"] = Color::white();
  return s;
}

std::map<std::string, std::shared_ptr<Shader>> MakeBuiltins() {
  std::map<std::string, std::shared_ptr<Shader>> m;
  // Keyed by the shader's own name; a second one of the same name would replace the first.
  auto add = [&](std::shared_ptr<Shader> s) { m[s->name] = s; };
  auto lit = Make("Lit", LitFragment(kLitFragment), BlendMode::Opaque, CullMode::Back, true,
                  kGeometryQueue);
  // Scales the highlight in Shade: where the half vector meets the normal the power is 1, so 0.35
  // of the light's colour is added.
  lit->defaultFloats["_Glossiness"] = 0.35f;
  add(lit);
  auto faceted = Make("Lit/Faceted", LitFragment(kFacetedFragment), BlendMode::Opaque,
                       CullMode::Off, true, kGeometryQueue);
  faceted->defaultFloats["_Glossiness"] = 0.35f;
  add(faceted);
  auto reveal = Make("Custom/Reveal", LitFragment(kRevealFragment), BlendMode::Opaque,
                     CullMode::Off, true, kGeometryQueue);
  // A cut at local height 1000 shows any ordinary mesh whole and without a band until a material
  // lowers it. With the cut at 1 and a width of 0.06, a point at height 0.97 is halfway into the
  // band and takes half of the edge colour.
  reveal->defaultFloats = {{"_Glossiness", 0.35f}, {"_ShowScale", 1000.0f}, {"_EdgeWidth", 0.06f}};
  reveal->defaultColors["_EdgeColor"] = Color(1.0f, 0.85f, 0.4f, 1.0f);
  add(reveal);
  add(Make("Unlit", kUnlitFragment, BlendMode::Opaque, CullMode::Back, true, kGeometryQueue));
  // These write no depth, so overlapping ones look right only when drawn from back to front.
  add(Make("Unlit/Transparent", kUnlitFragment, BlendMode::Alpha, CullMode::Off, false, 3000));
  add(Make("UI/Default", kUnlitFragment, BlendMode::Alpha, CullMode::Off, false, 3000));
  auto flow = Make("UI/Flowlight", kFlowlightFragment, BlendMode::Alpha, CullMode::Off, false, 3000);
  // At -1 the band is out of sight: its centre is -1 * (1 + 0.35 + 0.36) - 0.18 = -1.89, while the
  // image spans 0 to 1.35 along the slope. At 0 the centre is -0.18, just before the near corner,
  // and at 1 it is 1.53, just past the far one.
  flow->defaultFloats = {{"_XOffset", -1.0f}, {"_Width", 0.18f}, {"_Slope", 0.35f}};
  flow->defaultColors["_FlowColor"] = Color(1, 1, 1, 0.75f);
  add(flow);
  add(Make("Text", kUnlitFragment, BlendMode::Alpha, CullMode::Off, false, 3000));
  auto particles = Make("Particles/Additive", kParticleFragment, BlendMode::Additive, CullMode::Off, false, 3000);
  // Half in each channel, which the doubling in the fragment stage brings back to 1.
  particles->defaultColors["_TintColor"] = Color(0.5f, 0.5f, 0.5f, 0.5f);
  add(particles);
  auto lines = Make("Debug/Lines", kLinesFragment, BlendMode::Alpha, CullMode::Off, false, 5000);
  // Lines show through whatever stands before them; DrawDebugLines turns the depth test off on its
  // draw item as well.
  lines->zTest = false;
  add(lines);
  return m;
}

std::map<std::string, std::shared_ptr<Shader>>& Builtins() {
  // A local static is built once, even with several threads calling, and is ready for callers that
  // run during static initialisation.
  static auto m = MakeBuiltins();
  return m;
}

}  // namespace

// Gives the same shared object on each call for a name. An unknown name is logged each time and
// gives null, which the caller has to expect.
std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  auto& m = Builtins();
  auto it = m.find(name);
  if (it != m.end()) return it->second;
  Log::Error("Shader '" + name + "' does not exist");
  return nullptr;
}

// In the map's order, sorted by name rather than by when they were added; each name is valid for
// Find. The first call builds the table if nothing has yet.
std::vector<std::string> Shader::BuiltinNames() {
  std::vector<std::string> r;
  for (auto& [n, s] : Builtins()) r.push_back(n);
  return r;
}

}  // namespace rw
