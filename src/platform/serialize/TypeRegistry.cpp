/*
 * Keeps one process-wide table of types and uses the field codecs stored there to fill objects
 * from JSON and to copy them. Bases are looked up at each query, so a type may be registered
 * before its base. The codecs at the end report a bad value through ctx.FieldError and leave the
 * target as it was.
 */
#include "platform/serialize/TypeRegistry.h"

#include <map>

namespace rw {

namespace {
// Both maps point into `owned`. Each TypeInfo has its own allocation, so references handed out
// stay valid as the vector grows.
struct Registry {
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::map<std::type_index, TypeInfo*> byType;
  std::vector<std::unique_ptr<TypeInfo>> owned;
};
// RW_COMPONENT and RW_STRUCT register from static initialisers, whose order across source files is
// not fixed; a function-local static exists by the first call.
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

TypeInfo& TypeRegistry::Register(std::string name, std::type_index type, std::type_index base) {
  Registry& r = Reg();
  if (auto it = r.byType.find(type); it != r.byType.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  // Registered under the unqualified name: scene files say "UIText", not "ns::UIText".
  if (auto p = name.rfind("::"); p != std::string::npos) name = name.substr(p + 2);
  info->name = name;
  info->type = type;
  info->baseType = base;
  TypeInfo* raw = info.get();
  r.owned.push_back(std::move(info));
  r.byName[raw->name] = raw;
  r.byType[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& r = Reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByType(std::type_index type) {
  Registry& r = Reg();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  // The result is sorted by name, as the map is.
  std::vector<const TypeInfo*> v;
  for (auto& [n, t] : Reg().byName) v.push_back(t);
  return v;
}

Component* TypeRegistry::Create(std::string_view name) {
  const TypeInfo* t = Find(name);
  if (!t || !t->create) return nullptr;
  Component* c = t->create();
  // Set after create() returns, so a component's constructor runs before its type is attached.
  c->typeInfo_ = t;
  return c;
}

const TypeInfo* TypeInfo::base() const {
  // Null both for a type without a base, marked by typeid(void), and for a base that is not
  // registered; walks up the chain end there.
  return baseType == typeid(void) ? nullptr : TypeRegistry::FindByType(baseType);
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (const TypeInfo* b = base()) b->ForEachField(fn);
  for (const FieldInfo& f : fields) fn(f);
}

// Searches the type's own fields before its bases, so a redeclared name hides the base's field.
// ForEachField goes the other way and visits both.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  const TypeInfo* b = base();
  return b ? b->FindField(n) : nullptr;
}

// True for the type itself as well; an unregistered base is not matched.
bool TypeInfo::IsA(std::type_index t) const {
  for (const TypeInfo* i = this; i; i = i->base())
    if (i->type == t) return true;
  return false;
}

namespace detail {

std::string JsonTypeName(const nlohmann::json& v) {
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_boolean()) return "a boolean";
  if (v.is_array()) return "a list";
  if (v.is_object()) return "an object";
  return "null";
}

void ReadStruct(void* obj, const TypeInfo& info, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_object()) return ctx.FieldError("expected an object, got " + JsonTypeName(v));
  // Saved so that nested errors name the full path: key "delay" inside "step" reports as
  // "step.delay". Restored at the end for the caller's next field.
  std::string outer = ctx.currentField;
  for (auto it = v.begin(); it != v.end(); ++it) {
    // The JSON's keys drive the loop, so fields it does not name keep their current values.
    const FieldInfo* f = info.FindField(it.key());
    ctx.currentField = outer + "." + it.key();
    if (!f) {
      ctx.FieldError("unknown field of " + info.name);
      continue;
    }
    f->read(obj, it.value(), ctx);
  }
  ctx.currentField = outer;
}

void CopyStruct(void* dst, const void* src, const TypeInfo& info, CloneContext& ctx) {
  info.ForEachField([&](const FieldInfo& f) { f.copy(dst, src, ctx); });
}

}  // namespace detail

// `out` needs room for `max` floats and may be partly written on failure, so callers read into a
// local array and assign only on true.
static bool ReadFloats(const nlohmann::json& v, float* out, size_t min, size_t max,
                       LoadContext& ctx) {
  if (!v.is_array() || v.size() < min || v.size() > max) {
    ctx.FieldError("expected a list of " + std::to_string(min) +
                   (min == max ? "" : " to " + std::to_string(max)) + " numbers, got " +
                   detail::JsonTypeName(v));
    return false;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) {
      ctx.FieldError("expected numbers in the list");
      return false;
    }
    if (!detail::NumberFits<float>(v[i])) {
      ctx.FieldError("the number " + v[i].dump() + " is out of range");
      return false;
    }
    out[i] = v[i].get<float>();
  }
  return true;
}

void FieldCodec<Vector2>::Read(Vector2& out, const nlohmann::json& v, LoadContext& ctx) {
  float f[2];
  if (ReadFloats(v, f, 2, 2, ctx)) out = {f[0], f[1]};
}

void FieldCodec<Vector3>::Read(Vector3& out, const nlohmann::json& v, LoadContext& ctx) {
  // The preset fills a missing z: [1, 2] becomes (1, 2, 0).
  float f[3] = {0, 0, 0};
  if (ReadFloats(v, f, 2, 3, ctx)) out = {f[0], f[1], f[2]};
}

void FieldCodec<Vector4>::Read(Vector4& out, const nlohmann::json& v, LoadContext& ctx) {
  float f[4];
  if (ReadFloats(v, f, 4, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Quaternion>::Read(Quaternion& out, const nlohmann::json& v, LoadContext& ctx) {
  float f[4] = {0, 0, 0, 1};
  if (!ReadFloats(v, f, 3, 4, ctx)) return;
  // Three numbers are taken as Euler angles. Four are normalised, so [0, 0, 0, 2] gives (0, 0, 0,
  // 1).
  out = v.size() == 3 ? Quaternion::Euler(f[0], f[1], f[2])
                      : Quaternion{f[0], f[1], f[2], f[3]}.normalized();
}

void FieldCodec<Color>::Read(Color& out, const nlohmann::json& v, LoadContext& ctx) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    // With the length and digits checked first, std::stoul cannot throw and the value fits 32
    // bits.
    if ((s.size() == 6 || s.size() == 8) &&
        s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
      uint32_t x = static_cast<uint32_t>(std::stoul(s, nullptr, 16));
      // Six digits are shifted up to make room for full alpha: "#FF8000" becomes 0xFF8000FF.
      out = Color::FromRGBA(s.size() == 6 ? (x << 8) | 0xff : x);
    } else {
      ctx.FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + v.get<std::string>() + "\"");
    }
    return;
  }
  float f[4] = {0, 0, 0, 1};
  if (ReadFloats(v, f, 3, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Rect>::Read(Rect& out, const nlohmann::json& v, LoadContext& ctx) {
  float f[4];
  if (ReadFloats(v, f, 4, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

}  // namespace rw
