/*
 * Draws meshes with OpenGL. Draw and DrawInstances both go through Prepare, which finds or links
 * the program, sets state, uniforms and textures, and leaves the mesh's vertex array bound for the
 * draw call. GPU copies are made on first use and handed to the shader, texture or mesh they
 * belong to, with a version that tells when to upload again. state_ shadows what GL holds so that
 * repeated settings are skipped; code that changes such state directly must keep it in step.
 * BeginFrame opens a frame, and SetView must precede the draws that use it.
 */
#include "platform/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MipChain.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace rw {

namespace {

// Each backend instance is one GL context; resources made under another are stale.
uint64_t g_generation = 0;
bool g_alive = false;

// Remembers the context it was made under. Once that backend is gone its GL names mean nothing, or
// name other objects in a newer context, so the destructors below skip deletion when stale.
struct GlObject : GpuResource {
  uint64_t generation = g_generation;
  bool stale() const { return generation != g_generation || !g_alive; }
};

struct GlMesh : GlObject {
  GLuint vao = 0, vbo = 0, ibo = 0, skinVbo = 0;  // skinVbo only for meshes with bone weights
  // Allocated sizes of the buffers, which may exceed what the mesh uses now.
  size_t vboBytes = 0, iboBytes = 0, skinBytes = 0;
  ~GlMesh() override {
    if (stale()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    if (skinVbo) glDeleteBuffers(1, &skinVbo);
  }
};

struct GlTexture : GlObject {
  GLuint tex = 0;
  int w = 0, h = 0;
  bool mips = false;  // levels below 0 exist at these sizes
  ~GlTexture() override {
    if (!stale()) glDeleteTextures(1, &tex);
  }
};

// Levels 1 and down of the bound texture from its level 0, or `made` where they were made
// ahead (MipChain::Below); `allocate` when the levels do not exist yet at these sizes.
// `scratch` is kept by the caller to reuse.
void UploadMips(const std::vector<uint8_t>& level0, int w, int h, bool allocate, std::vector<uint8_t> (&scratch)[2],
                const std::vector<std::vector<uint8_t>>& made) {
  std::vector<uint8_t>& a = scratch[0];
  std::vector<uint8_t>& b = scratch[1];
  const std::vector<uint8_t>* src = &level0;
  // Halves until both sides are 1, a side of 1 staying at 1: 5x2 gives 2x1, then 1x1. A 1x1
  // texture has no further levels.
  for (int level = 1; w > 1 || h > 1; ++level) {
    // The two scratch buffers take turns, so a level is not written over the one it is being made
    // from.
    std::vector<uint8_t>& dst = src == &a ? b : a;
    // made[0] is level 1. With two levels made ahead, 1 and 2 are taken from there and level 3 is
    // halved from the second.
    const bool ready = static_cast<size_t>(level) <= made.size();
    if (ready) src = &made[static_cast<size_t>(level) - 1];
    else MipChain::Halve(*src, w, h, dst);
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    const uint8_t* pixels = ready ? src->data() : dst.data();
    if (allocate) glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    else glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (!ready) src = &dst;
  }
}

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
constexpr int kSkinFloatsPerVertex = 8;  // bone indices 4, weights 4
constexpr int kInstanceMatrices = 256;   // the shaders' Instances block
constexpr GLuint kInstanceBinding = 0;

// Gives 0 on failure, which is not a valid shader name, so the caller can test for it.
GLuint Compile(GLenum type, const std::string& src, const std::string& shaderName) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    Log::Error("Shader '" + shaderName + "': " + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " stage does not compile: " + buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A location of -1 means the program has no such uniform. The matrix goes out untransposed, so its
// data must be in column order.
void Uniform(GLint loc, const Matrix4x4& m) {
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.data());
}
void Uniform(GLint loc, Color c) {
  if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}
// Sent as four floats with w = 0, so the shader has to declare these uniforms as vec4.
void Uniform(GLint loc, Vector3 v) {
  if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, 0);
}

}  // namespace

// The plain program owns its variants, so replacing a stale one drops them with it. Locations stay
// -1 for uniforms the shader does not use.
struct GlBackend::Program : GlObject {
  GLuint id = 0;
  bool failed = false;
  // The same shader compiled skinned, instanced, and both (ProgramVariant), each made on
  // its first draw or warm-up.
  std::unique_ptr<Program> variants[3];
  GLint bones = -1, instanceStride = -1;
  uint64_t viewSerial = 0;       // the view its uniforms hold
  uint64_t materialVersion = 0;  // the material its property uniforms hold
  GLint model = -1, view = -1, proj = -1, normalMatrix = -1, lightDir = -1, lightColor = -1, ambient = -1,
        cameraPos = -1;
  // A material property found in the program; unit is the texture unit of a sampler and -1 for
  // other types.
  struct Prop {
    std::string name;
    GLint location;
    GLenum type;
    int unit;
  };
  std::vector<Prop> props;
  ~Program() override {
    if (!stale() && id) glDeleteProgram(id);
  }
};

// Needs a current context. Raising the generation makes the resources of earlier backends stale,
// so they are made again on their next use.
GlBackend::GlBackend(bool desktopGl) : desktop_(desktopGl) {
  ++g_generation;
  g_alive = true;
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const std::string_view name = renderer ? reinterpret_cast<const char*>(renderer) : "";
  for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader"})
    if (name.find(soft) != std::string_view::npos) softwareRasteriser_ = true;
}

GlBackend::~GlBackend() {
  if (!instanceBuffers_.empty()) glDeleteBuffers(static_cast<GLsizei>(instanceBuffers_.size()), instanceBuffers_.data());
  // From here on remaining GL objects count as stale, including those of the warm-up meshes, which
  // are destroyed after this body and so make no GL calls.
  g_alive = false;
  if (&RenderBackend::Current() == this) RenderBackend::SetCurrent(nullptr);
}

std::string GlBackend::description() const {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

void GlBackend::BeginFrame(int width, int height) {
  state_ = State{};
  // Hands out the instance buffers from the first again; they are kept from frame to frame.
  instanceBuffersUsed_ = 0;
  trianglesSinceFlush_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glFrontFace(GL_CW);  // left-handed world, clockwise front faces
  // Equal depth passes, so a second draw of the same surface still shows over the first.
  glDepthFunc(GL_LEQUAL);
}

void GlBackend::SetViewport(int x, int y, int width, int height) {
  glViewport(x, y, width, height);
  // glClear ignores the viewport, so the same rectangle is set as scissor for Clear, which turns
  // the test on just for itself.
  glScissor(x, y, width, height);
}

void GlBackend::Clear(bool color, bool depth, Color c) {
  if (!color && !depth) return;
  glEnable(GL_SCISSOR_TEST);
  // glClear obeys the write masks: after a shader without depth writes, the depth buffer would
  // otherwise stay uncleared.
  SetDepthMask(true);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
  glDisable(GL_SCISSOR_TEST);
}

// Only stores the values. A program uploads them in Prepare when its own serial differs, so
// programs that are not drawn with cost nothing.
void GlBackend::SetView(const ViewUniforms& v) {
  view_ = v;
  ++viewSerial_;
}

void GlBackend::UseProgram(unsigned id) {
  if (state_.program == id) return;
  glUseProgram(id);
  state_.program = id;
  ++stats_.stateChanges;
}

void GlBackend::SetBlend(int mode) {
  if (state_.blend == mode) return;
  switch (static_cast<BlendMode>(mode)) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that the target keeps its coverage: 0.5 drawn over 1 gives
      // 0.5 + 1 * 0.5 = 1, where weighting by source alpha would give 0.25 + 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Source alpha has no weight here: the shader's colour is added as it comes out.
      glBlendFunc(GL_ONE, GL_ONE);
      break;
  }
  state_.blend = mode;
  ++stats_.stateChanges;
}

// `current` must be the state_ field that shadows `cap`, since it alone decides whether GL is
// called.
void GlBackend::SetFlag(unsigned cap, int& current, bool on) {
  if (current == static_cast<int>(on)) return;
  if (on) glEnable(cap);
  else glDisable(cap);
  current = on;
  ++stats_.stateChanges;
}

void GlBackend::SetDepthMask(bool on) {
  if (state_.depthMask == static_cast<int>(on)) return;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
  state_.depthMask = on;
  ++stats_.stateChanges;
}

void GlBackend::BindTexture(int unit, unsigned tex) {
  // Units from 8 up are not shadowed and bind on each call. An early return leaves the active unit
  // as it was, so callers can't rely on `unit` being active afterwards.
  if (unit < 8 && state_.textures[unit] == tex) return;
  if (state_.activeUnit != unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    state_.activeUnit = unit;
  }
  glBindTexture(GL_TEXTURE_2D, tex);
  if (unit < 8) state_.textures[unit] = tex;
  ++stats_.stateChanges;
}

// Gives null for a program that failed. The failed object is kept, so a broken shader is compiled
// and logged once per variant rather than at each draw.
GlBackend::Program* GlBackend::ProgramFor(const Shader& shader, ProgramVariant variant) {
  auto* p = static_cast<Program*>(shader.gpu());
  if (!p || p->stale()) {
    auto fresh = std::make_unique<Program>();
    p = fresh.get();
    shader.SetGpu(std::move(fresh));
    // Linked even when only a variant is wanted, because the variants hang on this program.
    Link(*p, shader, {});
  }
  // Plain is 0, skinned 1, instanced 2, both 3; the last three sit in variants[0] to variants[2].
  const int at = (variant.skinned ? 1 : 0) + (variant.instanced ? 2 : 0);
  if (at == 0) return p->failed ? nullptr : p;
  std::unique_ptr<Program>& v = p->variants[at - 1];
  if (!v) {
    v = std::make_unique<Program>();
    Link(*v, shader, variant);
  }
  return v->failed ? nullptr : v.get();
}

void GlBackend::Link(Program& prog, const Shader& shader, ProgramVariant variant) {
  Program* p = &prog;
  ++stats_.programLinks;
  // GLSL wants the version line first, so shader sources must not carry their own.
  std::string header = desktop_ ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
  if (variant.skinned) header += "#define RW_SKINNED\n";
  if (variant.instanced) header += "#define RW_INSTANCED\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, header + shader.vertexSource, shader.name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header + shader.fragmentSource, shader.name);
  if (!vs || !fs) {
    p->failed = true;
    return;
  }
  p->id = glCreateProgram();
  glAttachShader(p->id, vs);
  glAttachShader(p->id, fs);
  glLinkProgram(p->id);
  // An attached shader is only marked here and goes when the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p->id, sizeof buf, nullptr, buf);
    Log::Error("Shader '" + shader.name + "' does not link: " + buf);
    p->failed = true;
    return;
  }
  if (variant.instanced) {
    const GLuint block = glGetUniformBlockIndex(p->id, "Instances");
    // Ties the block to the binding point where DrawInstances puts its buffers.
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(p->id, block, kInstanceBinding);
  }
  GLint count = 0;
  glGetProgramiv(p->id, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLint size;
    GLenum type;
    glGetActiveUniform(p->id, i, sizeof name, nullptr, &size, &type, name);
    GLint loc = glGetUniformLocation(p->id, name);
    std::string n = name;
    // GL reports an array as "u_Bones[0]", hence the prefix tests. u_InstanceStride has to be
    // tested before the "u_Instance" prefix, which would swallow it. What is left over becomes a
    // material property, samplers taking units 0, 1, 2 in the order reported.
    if (n == "u_Model") p->model = loc;
    else if (n == "u_View") p->view = loc;
    else if (n == "u_Proj") p->proj = loc;
    else if (n == "u_NormalMatrix") p->normalMatrix = loc;
    else if (n == "u_LightDir") p->lightDir = loc;
    else if (n == "u_LightColor") p->lightColor = loc;
    else if (n == "u_Ambient") p->ambient = loc;
    else if (n == "u_CameraPos") p->cameraPos = loc;
    else if (n.rfind("u_Bones", 0) == 0) p->bones = loc;
    else if (n == "u_InstanceStride") p->instanceStride = loc;
    else if (n.rfind("u_Instance", 0) == 0) continue;  // in the Instances block
    else p->props.push_back({n, loc, type, type == GL_SAMPLER_2D ? unit++ : -1});
  }
}

// Gives the GL name of an up-to-date copy. An upload binds the texture on whichever unit is
// active, so a caller in the middle of a draw must select the right unit first.
unsigned GlBackend::TextureFor(const Texture2D& tex) {
  auto* t = static_cast<GlTexture*>(tex.gpu());
  if (t && !t->stale() && t->uploadedVersion == tex.version()) return t->tex;
  if (!t || t->stale()) {
    auto fresh = std::make_unique<GlTexture>();
    t = fresh.get();
    tex.SetGpu(std::move(fresh));
    glGenTextures(1, &t->tex);
  }
  // Uploads bind on the active unit; the shadow forgets it so the draw binds again.
  glBindTexture(GL_TEXTURE_2D, t->tex);
  // ~0u stands for an unknown binding. When the active unit itself is not known, all shadowed
  // units are forgotten.
  if (state_.activeUnit >= 0 && state_.activeUnit < 8) state_.textures[state_.activeUnit] = ~0u;
  else for (unsigned& u : state_.textures) u = ~0u;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const void* data = tex.pixels().empty() ? nullptr : tex.pixels().data();
  // A new GlTexture starts at 0 by 0, so its first upload allocates storage; later ones of equal
  // size rewrite it in place.
  const bool sameSize = t->w == tex.width() && t->h == tex.height();
  if (sameSize)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex.width(), tex.height(), GL_RGBA, GL_UNSIGNED_BYTE, data);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  t->w = tex.width();
  t->h = tex.height();
  bool linear = tex.filterMode == FilterMode::Bilinear;
  // The levels are made from the pixels in memory, so these must cover the full picture: a 4x4
  // texture needs 64 bytes.
  const bool whole = tex.pixels().size() == static_cast<size_t>(tex.width()) * tex.height() * 4;
  const std::vector<std::vector<uint8_t>> made = tex.TakeMips();
  // Lower levels are allocated unless the last upload had this size and they exist: a texture
  // first uploaded with point filtering has none, even if its size stays the same.
  if (linear && data && whole) UploadMips(tex.pixels(), tex.width(), tex.height(), !(sameSize && t->mips), mipScratch_, made);
  else if (linear) glGenerateMipmap(GL_TEXTURE_2D);
  // Levels kept from an earlier filtered upload still exist after an unfiltered one, though
  // GL_NEAREST does not read them.
  t->mips = linear || (sameSize && t->mips);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  GLint wrap = tex.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t->uploadedVersion = tex.version();
  ++stats_.textureUploads;
  return t->tex;
}

// Leaves the mesh's vertex array bound, current or freshly uploaded, as the draw call after it
// needs.
void GlBackend::UploadMesh(const Mesh& mesh) {
  auto* m = static_cast<GlMesh*>(mesh.gpu());
  if (m && !m->stale() && m->uploadedVersion == mesh.version()) {
    if (state_.vao != m->vao) {
      glBindVertexArray(m->vao);
      state_.vao = m->vao;
      ++stats_.stateChanges;
    }
    return;
  }
  if (!m || m->stale()) {
    auto fresh = std::make_unique<GlMesh>();
    m = fresh.get();
    mesh.SetGpu(std::move(fresh));
    glGenVertexArrays(1, &m->vao);
    glGenBuffers(1, &m->vbo);
    glGenBuffers(1, &m->ibo);
    // The array must be bound first, because it records the index buffer and the attribute
    // pointers set below.
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    // Offsets come out as 0, 12, 24 and 32 bytes in a stride of 48.
    for (int a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
      offset += sizes[a] * sizeof(float);
    }
  }
  // Comes before the index buffer is bound below: that binding belongs to the current vertex array
  // and would otherwise land in another mesh's.
  glBindVertexArray(m->vao);
  state_.vao = m->vao;
  ++stats_.stateChanges;
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& c = mesh.colors();
  std::vector<float>& data = vertexScratch_;
  data.resize(v.size() * kFloatsPerVertex);
  for (size_t i = 0; i < v.size(); ++i) {
    float* d = &data[i * kFloatsPerVertex];
    // Lists shorter than the vertices are filled up: normal up, uv zero, colour white.
    Vector3 nn = i < n.size() ? n[i] : Vector3::up();
    Vector2 t = i < uv.size() ? uv[i] : Vector2{};
    Color col = i < c.size() ? c[i] : Color::white();
    float vals[kFloatsPerVertex] = {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, t.x, t.y, col.r, col.g, col.b, col.a};
    std::copy(vals, vals + kFloatsPerVertex, d);
  }
  // Buffers are rewritten in place and only grow.
  auto upload = [](GLenum target, size_t& capacity, const void* src, size_t bytes) {
    if (bytes > capacity) {
      // Half as much again is reserved: 1000 bytes allocate 1500, so a later 1400 needs no new
      // storage. glBufferData drops the old contents, which the write below replaces.
      capacity = bytes + bytes / 2;
      glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, bytes, src);
  };
  glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
  upload(GL_ARRAY_BUFFER, m->vboBytes, data.data(), data.size() * sizeof(float));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
  upload(GL_ELEMENT_ARRAY_BUFFER, m->iboBytes, mesh.triangles().data(), mesh.triangles().size() * sizeof(int));
  const auto& bw = mesh.boneWeights();
  if (!bw.empty()) {
    if (!m->skinVbo) {
      // Made at the first upload that has weights, so other meshes carry no skin buffer. It must
      // be bound before the pointer calls, which take the bound buffer; the weights start at byte
      // 16 of a stride of 32.
      glGenBuffers(1, &m->skinVbo);
      glBindBuffer(GL_ARRAY_BUFFER, m->skinVbo);
      const GLsizei stride = kSkinFloatsPerVertex * sizeof(float);
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
      glEnableVertexAttribArray(5);
      glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    }
    // Vertices past the weights list follow bone 0 alone.
    data.assign(v.size() * kSkinFloatsPerVertex, 0.0f);
    for (size_t i = 0; i < v.size(); ++i) {
      float* d = &data[i * kSkinFloatsPerVertex];
      if (i >= bw.size()) {
        d[4] = 1;
        continue;
      }
      for (int k = 0; k < 4; ++k) {
        // Indices travel as floats because the attribute is declared GL_FLOAT.
        d[k] = static_cast<float>(bw[i].boneIndex[k]);
        d[4 + k] = bw[i].weight[k];
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, m->skinVbo);
    upload(GL_ARRAY_BUFFER, m->skinBytes, data.data(), data.size() * sizeof(float));
  }
  m->uploadedVersion = mesh.version();
  ++stats_.meshUploads;
}

// Readies everything a draw needs and sets `indices`. Null means nothing is to be drawn: no mesh,
// material or shader, an empty or overlong range, or a failed program.
GlBackend::Program* GlBackend::Prepare(const DrawItem& item, ProgramVariant variant, int& indices) {
  if (!item.mesh || !item.material || !item.material->shader()) return nullptr;
  const int total = static_cast<int>(item.mesh->triangles().size());
  // A negative count runs to the end: of 36 indices from 6 on, 30. A count of 12 from 30 would end
  // at 42 and is refused below.
  indices = item.indexCount < 0 ? total - item.firstIndex : item.indexCount;
  if (indices <= 0 || item.firstIndex + indices > total) return nullptr;
  const Material& mat = *item.material;
  const Shader& shader = *mat.shader();
  Program* p = ProgramFor(shader, variant);
  if (!p) return nullptr;

  // Must precede the uniforms below, since glUniform writes to the program in use.
  UseProgram(p->id);
  SetBlend(static_cast<int>(shader.blend));
  SetFlag(GL_CULL_FACE, state_.cull, shader.cull == CullMode::Back);
  SetFlag(GL_DEPTH_TEST, state_.depthTest, item.depthTest && shader.zTest);
  // With the depth test off GL writes no depth, whatever this mask says.
  SetDepthMask(shader.zWrite);

  // Uniforms live in the program, so each program catches up with the view at its first draw after
  // SetView.
  if (p->viewSerial != viewSerial_) {
    p->viewSerial = viewSerial_;
    Uniform(p->view, view_.view);
    Uniform(p->proj, view_.proj);
    Uniform(p->lightDir, view_.lightDirection.normalized());  // the shaders take it as it is
    Uniform(p->lightColor, view_.lightColor);
    Uniform(p->ambient, view_.ambient);
    Uniform(p->cameraPos, view_.cameraPosition);
  }
  // Property uniforms stay in the program until another material (or a change) comes.
  const bool sameMaterial = p->materialVersion == mat.version();
  // The version alone is compared, so two different materials must not share one.
  p->materialVersion = mat.version();
  for (auto& prop : p->props) {
    switch (prop.type) {
      case GL_FLOAT:
        if (!sameMaterial) glUniform1f(prop.location, mat.GetFloat(prop.name));
        break;
      case GL_FLOAT_VEC4:
        if (!sameMaterial) Uniform(prop.location, mat.GetColor(prop.name));
        break;
      case GL_SAMPLER_2D: {
        // Looked at every draw: a texture's pixels may have changed under the same material.
        const Texture2D* tex = mat.TextureOrNull(prop.name);
        const unsigned unit = static_cast<unsigned>(prop.unit);
        // The unit is switched before TextureFor because an upload binds on the active one;
        // otherwise it could replace a texture just bound for this same draw.
        if (state_.activeUnit != prop.unit) {
          glActiveTexture(GL_TEXTURE0 + unit);
          state_.activeUnit = prop.unit;
        }
        BindTexture(prop.unit, TextureFor(tex ? *tex : *Texture2D::White()));
        if (!sameMaterial) glUniform1i(prop.location, prop.unit);
        break;
      }
      // Properties of other types, such as vec2 or a matrix, are not set from the material.
      default: break;
    }
  }
  UploadMesh(*item.mesh);
  return p;
}

namespace {
// Reads item.mesh unchecked, so callers test it first. A mesh with weights but no bones is drawn
// unskinned.
bool IsSkinned(const DrawItem& item) { return item.bones && item.boneCount > 0 && !item.mesh->boneWeights().empty(); }
GLenum Mode(const DrawItem& item) { return item.topology == Topology::Lines ? GL_LINES : GL_TRIANGLES; }
// GL takes a byte offset into the bound index buffer in pointer form: first index 6 becomes 24.
const void* IndexOffset(const DrawItem& item) {
  return reinterpret_cast<const void*>(static_cast<size_t>(item.firstIndex) * sizeof(int));
}
}  // namespace

void GlBackend::Draw(const DrawItem& item) {
  const bool skinned = item.mesh && IsSkinned(item);
  int count = 0;
  Program* p = Prepare(item, {skinned, false}, count);
  if (!p) return;
  Uniform(p->model, item.model);
  // The inverse transpose keeps normals at right angles to surfaces under uneven scale. It is
  // worked out only where the shader asks for it.
  if (p->normalMatrix >= 0) Uniform(p->normalMatrix, item.model.inverse().transpose());
  if (skinned && p->bones >= 0)
    glUniformMatrix4fv(p->bones, std::min(item.boneCount, SkinnedMeshRenderer::kMaxBones), GL_FALSE,
                       item.bones[0].data());
  glDrawElements(Mode(item), count, GL_UNSIGNED_INT, IndexOffset(item));
  ++stats_.drawCalls;
  if (item.topology == Topology::Triangles) stats_.triangles += count / 3;
  Sent(count / 3);
}

void GlBackend::Sent(int triangles) {
  // The sum is taken only on a software rasteriser. There, flushing now and then hands over the
  // queued work during the frame instead of letting it pile up.
  if (!softwareRasteriser_ || (trianglesSinceFlush_ += triangles) < kFlushTriangles) return;
  glFlush();
  trianglesSinceFlush_ = 0;
  ++stats_.flushes;
}

// A separate buffer for each instanced draw of a frame, so one is not rewritten while an earlier
// draw may still read it. The pool grows to the busiest frame's number of draws.
unsigned GlBackend::NextInstanceBuffer() {
  if (instanceBuffersUsed_ == instanceBuffers_.size()) {
    GLuint b = 0;
    glGenBuffers(1, &b);
    glBindBuffer(GL_UNIFORM_BUFFER, b);
    glBufferData(GL_UNIFORM_BUFFER, kInstanceMatrices * 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    instanceBuffers_.push_back(b);
  }
  return instanceBuffers_[instanceBuffersUsed_++];
}

// Mesh, material, index range, topology and depth test are read from the first item only, so the
// others must match it; skinned ones also need at least as many bones.
void GlBackend::DrawInstances(const DrawItem* const* items, int count) {
  if (count <= 0) return;
  const DrawItem& first = *items[0];
  // A single copy gains nothing from instancing, and a shader without it has no instanced variant
  // to use; the base class handles both.
  if (count == 1 || !first.material || !first.material->shader() || !first.material->shader()->instancing)
    return RenderBackend::DrawInstances(items, count);
  const bool skinned = first.mesh && IsSkinned(first);
  int indices = 0;
  Program* p = Prepare(first, {skinned, true}, indices);
  if (!p) return;
  // A copy's matrices: model and normal matrix, or its bones.
  const int stride = skinned ? std::min(first.boneCount, SkinnedMeshRenderer::kMaxBones) : 2;
  if (p->instanceStride >= 0) glUniform1i(p->instanceStride, stride);
  // Unskinned copies take 2 matrices, so 128 fit and 300 copies go out as 128, 128 and 44. With 60
  // bones 4 fit. kMaxBones must not exceed kInstanceMatrices, or this would be 0 and the loop
  // would not advance.
  const int perDraw = kInstanceMatrices / stride;
  for (int at = 0; at < count; at += perDraw) {
    const int n = std::min(perDraw, count - at);
    instanceScratch_.resize(static_cast<size_t>(n) * stride * 16);
    float* out = instanceScratch_.data();
    for (int i = 0; i < n; ++i) {
      const DrawItem& it = *items[at + i];
      if (skinned) {
        // No model matrix is sent for skinned copies here, so the bones must hold their placement
        // too.
        std::copy(it.bones[0].data(), it.bones[0].data() + stride * 16, out);
      } else {
        const Matrix4x4 normal = it.model.inverse().transpose();
        std::copy(it.model.data(), it.model.data() + 16, out);
        std::copy(normal.data(), normal.data() + 16, out + 16);
      }
      out += stride * 16;
    }
    const unsigned buffer = NextInstanceBuffer();
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(float)),
                    instanceScratch_.data());
    // Binds the whole buffer, not just the part written, because the block needs its full size
    // behind it even for a few copies.
    glBindBufferBase(GL_UNIFORM_BUFFER, kInstanceBinding, buffer);
    glDrawElementsInstanced(Mode(first), indices, GL_UNSIGNED_INT, IndexOffset(first), n);
    ++stats_.drawCalls;
    if (first.topology == Topology::Triangles) stats_.triangles += indices / 3 * n;
    Sent(indices / 3 * n);
  }
}

// Makes ready what Draw would otherwise upload at first sight, without drawing. It covers the
// uninstanced program; the mesh goes up even if that program failed.
void GlBackend::Upload(const DrawItem& item) {
  if (!item.mesh || !item.material || !item.material->shader()) return;
  if (Program* p = ProgramFor(*item.material->shader(), {IsSkinned(item), false}))
    for (const auto& prop : p->props)
      if (prop.type == GL_SAMPLER_2D)
        if (const Texture2D* tex = item.material->TextureOrNull(prop.name)) TextureFor(*tex);
  UploadMesh(*item.mesh);
}

// Issues a real draw, because drivers may put off compiling until a program is used with its
// actual state and vertex layout.
void GlBackend::Warm(const Material& material, ProgramVariant variant, bool depthTest) {
  std::unique_ptr<Mesh>& mesh = warmMesh_[variant.skinned ? 1 : 0];
  if (!mesh) {
    // The vertex layout is part of what the driver compiles for, so the skinned one
    // carries bone weights as skinned meshes do.
    mesh = std::make_unique<Mesh>();
    mesh->name = "warm-up";
    mesh->SetVertices({{0, 0, 0}, {0, 1e-4f, 0}, {1e-4f, 0, 0}});
    // Three default weights are enough: IsSkinned only asks that the list is not empty.
    if (variant.skinned) mesh->SetBoneWeights({{}, {}, {}});
    mesh->SetTriangles({0, 1, 2});
  }
  const Matrix4x4 bone = Matrix4x4::identity();
  DrawItem item;
  item.mesh = mesh.get();
  item.material = &material;
  item.depthTest = depthTest;
  if (variant.skinned) {
    item.bones = &bone;
    item.boneCount = 1;
  }
  const RenderStats kept = stats_;
  // The same item twice, since DrawInstances hands a single one to the base class and the
  // instanced program would not be used.
  const DrawItem* copies[2] = {&item, &item};
  if (variant.instanced) DrawInstances(copies, 2);
  else Draw(item);
  // Puts back the counters the draw raised. Program links and texture uploads stay counted.
  stats_.drawCalls = kept.drawCalls;
  stats_.triangles = kept.triangles;
  stats_.stateChanges = kept.stateChanges;
  stats_.meshUploads = kept.meshUploads;  // its own triangle is none of the game's meshes
  stats_.flushes = kept.flushes;
}

// Rows come bottom first, as GL stores them, from the framebuffer now bound for reading.
std::vector<uint8_t> GlBackend::ReadPixels(int x, int y, int width, int height) {
  // The cast comes first so the product is not taken in int: 40000 x 20000 x 4 is 3.2 billion,
  // past its limit.
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

}  // namespace rw
