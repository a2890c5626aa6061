/*
 * Keeps a material's properties in maps by name on top of a shader, and builds materials from JSON
 * text. Lookups try the material's own map first and, for floats and colours, then the shader's
 * defaults. Setting a shader or property, and copying, end in Changed(), which draws a new version
 * from one global counter. LoadFile only reads the text; FromJson starts from a Lit material,
 * overwrites what the text gives, and returns a material, not null, even when the text can't be
 * parsed.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/serialize/JsonText.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

namespace {
// One counter for all materials, so two different materials can't carry the same version either.
// It is a plain integer, so materials must not be changed from two threads at once.
uint64_t g_materialChanges = 0;
}

Material::Material(std::shared_ptr<Shader> shader) : shader_(shader ? std::move(shader) : Shader::Find("Lit")) {
  if (shader_) name = shader_->name;
  Changed();
}

// The version is deliberately not in the list: a copy has equal contents but takes its own number
// from Changed().
Material::Material(const Material& o)
    : name(o.name), shader_(o.shader_), floats_(o.floats_), colors_(o.colors_), textures_(o.textures_),
      renderQueue_(o.renderQueue_) {
  Changed();
}

Material& Material::operator=(const Material& o) {
  name = o.name;
  shader_ = o.shader_;
  floats_ = o.floats_;
  colors_ = o.colors_;
  textures_ = o.textures_;
  renderQueue_ = o.renderQueue_;
  Changed();
  return *this;
}

void Material::Changed() { version_ = ++g_materialChanges; }

// A null shader leaves the old one in place, yet the version is still renewed.
void Material::SetShader(std::shared_ptr<Shader> s) {
  if (s) shader_ = std::move(s);
  Changed();
}

float Material::GetFloat(const std::string& prop) const {
  if (auto it = floats_.find(prop); it != floats_.end()) return it->second;
  if (shader_)
    if (auto it = shader_->defaultFloats.find(prop); it != shader_->defaultFloats.end()) return it->second;
  return 0;
}

Color Material::GetColor(const std::string& prop) const {
  if (auto it = colors_.find(prop); it != colors_.end()) return it->second;
  if (shader_)
    if (auto it = shader_->defaultColors.find(prop); it != shader_->defaultColors.end()) return it->second;
  return Color::white();
}

// Shader defaults are not consulted here, so null means that the texture was not set or was set to
// null.
std::shared_ptr<Texture2D> Material::GetTexture(const std::string& prop) const {
  auto it = textures_.find(prop);
  return it == textures_.end() ? nullptr : it->second;
}

// Tests for presence, not value: a float set to 0 or a texture set to null still counts.
bool Material::HasProperty(const std::string& prop) const {
  return floats_.count(prop) || colors_.count(prop) || textures_.count(prop) ||
         (shader_ && (shader_->defaultFloats.count(prop) || shader_->defaultColors.count(prop)));
}

namespace {

// Reports field errors of a material file in one line each.
class MaterialFileContext : public LoadContext {
 public:
  explicit MaterialFileContext(std::string where) : where_(std::move(where)) {}
  Object* ResolveRef(std::string_view) override { return nullptr; }
  std::shared_ptr<void> LoadAsset(std::type_index, std::string_view) override { return nullptr; }
  // Uses currentField as it stands, so FromJson must set it before each check that may report.
  void FieldError(std::string_view message) override {
    Log::Error(where_ + ": field '" + currentField + "' " + std::string(message) + "; skipped");
  }
  void Defer(std::function<void()> fn) override { fn(); }

 private:
  std::string where_;
};

}  // namespace

std::shared_ptr<Material> Material::FromJson(
    const std::string& text, const std::string& resourceName,
    const std::function<std::shared_ptr<Texture2D>(const std::string&)>& loadTexture,
    const std::string& fileForLog) {
  const std::string where = "Material '" + resourceName + "'" + (fileForLog.empty() ? "" : " (" + fileForLog + ")");
  MaterialFileContext ctx(where);
  auto mat = std::make_shared<Material>();
  // Replaces the name the constructor took from the shader; "Materials/Floor" becomes "Floor".
  // Done before parsing, so that a placeholder material is named too.
  mat->name = std::filesystem::path(resourceName).filename().string();
  // Shown magenta so that the broken material stands out on screen.
  auto parsed = JsonText::Parse(text, where, {.consequence = "; showing the magenta placeholder"});
  if (!parsed) {
    mat->SetMainTexture(Texture2D::Placeholder());
    return mat;
  }
  nlohmann::json j = *std::move(parsed);
  if (!j.is_object()) {
    ctx.currentField = "(file)";
    ctx.FieldError("is not a JSON object; showing the magenta placeholder");
    mat->SetMainTexture(Texture2D::Placeholder());
    return mat;
  }
  if (j.contains("shader")) {
    ctx.currentField = "shader";
    // The name is looked up in the list first; when it isn't there, the material keeps the Lit
    // shader from its constructor.
    const auto names = Shader::BuiltinNames();
    if (!j["shader"].is_string()) ctx.FieldError("expected a shader name");
    else if (std::find(names.begin(), names.end(), j["shader"].get<std::string>()) == names.end())
      ctx.FieldError("names the unknown shader '" + j["shader"].get<std::string>() + "'; using Lit");
    else mat->SetShader(Shader::Find(j["shader"].get<std::string>()));
  }
  if (j.contains("renderQueue")) {
    ctx.currentField = "renderQueue";
    // 3000 passes; 3000.0 is a JSON float and is reported, and 5000000000 is an integer but does
    // not fit an int.
    if (!j["renderQueue"].is_number_integer()) ctx.FieldError("expected an integer");
    else if (!detail::NumberFits<int>(j["renderQueue"])) ctx.FieldError("is out of range");
    else mat->SetRenderQueue(j["renderQueue"].get<int>());
  }
  // A missing section is fine and passes silently. Each entry sets a field name such as
  // "floats._ShowScale" before its handler runs, so errors point at the property.
  auto section = [&](const char* key, auto&& each) {
    if (!j.contains(key)) return;
    if (!j[key].is_object()) {
      ctx.currentField = key;
      ctx.FieldError("expected an object of named properties");
      return;
    }
    for (auto& [prop, v] : j[key].items()) {
      ctx.currentField = std::string(key) + "." + prop;
      each(prop, v);
    }
  };
  section("floats", [&](const std::string& prop, const nlohmann::json& v) {
    float f = 0;
    FieldCodec<float>::Read(f, v, ctx);
    // Checked again after Read so that the initial 0 of a bad field is not stored; the property
    // stays unset and GetFloat still finds the shader's default.
    if (v.is_number() && detail::NumberFits<float>(v)) mat->SetFloat(prop, f);
  });
  section("colors", [&](const std::string& prop, const nlohmann::json& v) {
    // The -1 values mark "nothing read": if Read leaves c as it was, both tests below fail and the
    // property stays unset.
    Color c(-1, -1, -1, -1);
    FieldCodec<Color>::Read(c, v, ctx);
    if (c.r >= 0 || c.a >= 0) mat->SetColor(prop, c);
  });
  section("textures", [&](const std::string& prop, const nlohmann::json& v) {
    if (!v.is_string()) return ctx.FieldError("expected a texture resource path");
    std::string path = v.get<std::string>();
    // Both spellings work: "res:Textures/Carpet" loses its four-character prefix and becomes
    // "Textures/Carpet".
    if (path.rfind("res:", 0) == 0) path = path.substr(4);
    auto tex = loadTexture ? loadTexture(path) : nullptr;
    if (!tex) {
      ctx.FieldError("names the missing texture '" + path + "'; showing the magenta placeholder");
      tex = Texture2D::Placeholder();
    }
    mat->SetTexture(prop, tex);
  });
  return mat;
}

// A file that can't be opened gives empty text, which is passed on to FromJson like any other
// content.
std::shared_ptr<Material> Material::LoadFile(
    const std::filesystem::path& file, const std::string& resourceName,
    const std::function<std::shared_ptr<Texture2D>(const std::string&)>& loadTexture) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return FromJson(ss.str(), resourceName, loadTexture, file.string());
}

}  // namespace rw
