// Serialize: the registry of component and struct types by name, with their fields as
// name -> member codecs that read scene-file JSON and copy fields for Instantiate.
// Depends on: core (components are made through the registry), math, nlohmann/json.
// Does not: open files or resolve references itself; the scene loader's LoadContext does.
#pragma once
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"

namespace rw {

// What a field reader may ask of the file being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // "#id" (an object of the same file) or "#id/TypeName" (a component of it).
  virtual Object* ResolveRef(std::string_view ref) = 0;
  // "res:Path/Name" or a plain resource path; null (and logged) when missing.
  virtual std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path) = 0;
  // One log line naming the file, the object path and this field.
  virtual void FieldError(std::string_view message) = 0;
  // References are resolved once every object of the file exists.
  virtual void Defer(std::function<void()> fn) = 0;
  // The field being read (for messages).
  std::string currentField;
};

// Maps objects of a source hierarchy to their copies during Instantiate.
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  // The copy when `src` lies inside the copied hierarchy, otherwise `src` itself.
  virtual Object* Map(Object* src) = 0;
};

template <class V, class Enable = void>
struct FieldCodec;

template <class S>
class FieldBuilder;

struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const nlohmann::json& v, LoadContext& ctx)> read;
  std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  std::function<Component*()> create;  // null for abstract types and plain structs
  std::vector<FieldInfo> fields;

  const TypeInfo* base() const;
  // Fields of the bases first, then this type's own.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
  const FieldInfo* FindField(std::string_view name) const;
  bool IsA(std::type_index t) const;
};

class TypeRegistry {
 public:
  /// Registers once per type (a second call returns the first entry); a "ns::" prefix
  /// is dropped from the name. Entries live for the whole process.
  static TypeInfo& Register(std::string name, std::type_index type, std::type_index base);
  /// Null for an unknown name.
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* FindByType(std::type_index type);
  static std::vector<const TypeInfo*> All();
  // Creates a registered component by type name; null for unknown or abstract types.
  static Component* Create(std::string_view name);
};

template <class S>
class FieldBuilder {
 public:
  explicit FieldBuilder(TypeInfo& info) : info_(info) {}
  template <class M>
  FieldBuilder& Field(const char* name, M S::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](void* obj, const nlohmann::json& v, LoadContext& ctx) {
      FieldCodec<M>::Read(static_cast<S*>(obj)->*member, v, ctx);
    };
    f.copy = [member](void* dst, const void* src, CloneContext& ctx) {
      FieldCodec<M>::Copy(static_cast<S*>(dst)->*member, static_cast<const S*>(src)->*member, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {
void ReadStruct(void* obj, const TypeInfo& info, const nlohmann::json& v, LoadContext& ctx);
void CopyStruct(void* dst, const void* src, const TypeInfo& info, CloneContext& ctx);
std::string JsonTypeName(const nlohmann::json& v);

// Whether the JSON number `v` is a value `V` can hold: finite and within its range.
// Integer fields also take a number with a fraction, which is cut towards zero.
template <class V>
bool NumberFits(const nlohmann::json& v) {
  if constexpr (std::is_floating_point_v<V>) {
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<V>::max());
  } else {
    if (v.is_number_unsigned()) return std::in_range<V>(v.get<uint64_t>());
    if (v.is_number_integer()) return std::in_range<V>(v.get<int64_t>());
    const double d = v.get<double>();
    return d > double(std::numeric_limits<V>::min()) - 1 && d < double(std::numeric_limits<V>::max()) + 1;
  }
}
}  // namespace detail

template <class T, class Base>
bool RegisterComponent(const char* name, void (*fields)(FieldBuilder<T>&)) {
  TypeInfo& info = TypeRegistry::Register(name, typeid(T), typeid(Base));
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return static_cast<Component*>(new T()); };
  FieldBuilder<T> b(info);
  if (fields) fields(b);
  return true;
}

// A plain serialisable struct (a list entry such as an outfit step).
template <class S>
bool RegisterStruct(const char* name, void (*fields)(FieldBuilder<S>&)) {
  TypeInfo& info = TypeRegistry::Register(name, typeid(S), typeid(void));
  FieldBuilder<S> b(info);
  fields(b);
  return true;
}

// --- codecs ---

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
  static void Read(V& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_number()) return ctx.FieldError("expected a number, got " + detail::JsonTypeName(v));
    if (!detail::NumberFits<V>(v)) return ctx.FieldError("the number " + v.dump() + " is out of range");
    out = v.get<V>();
  }
  static void Copy(V& d, const V& s, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<bool> {
  static void Read(bool& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_boolean()) return ctx.FieldError("expected true or false, got " + detail::JsonTypeName(v));
    out = v.get<bool>();
  }
  static void Copy(bool& d, const bool& s, CloneContext&) { d = s; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
  static void Read(V& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_number_integer()) return ctx.FieldError("expected an integer, got " + detail::JsonTypeName(v));
    if (!detail::NumberFits<int>(v)) return ctx.FieldError("the number " + v.dump() + " is out of range");
    out = static_cast<V>(v.get<int>());
  }
  static void Copy(V& d, const V& s, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_string()) return ctx.FieldError("expected a string, got " + detail::JsonTypeName(v));
    out = v.get<std::string>();
  }
  static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
};

// Vectors as [x, y(, z(, w))]; quaternions as Euler [x, y, z] or [x, y, z, w];
// colours as [r, g, b(, a)] or "#RRGGBB(AA)"; rects as [x, y, w, h].
template <>
struct FieldCodec<Vector2> {
  static void Read(Vector2& out, const nlohmann::json& v, LoadContext& ctx);
  static void Copy(Vector2& d, const Vector2& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vector3> {
  static void Read(Vector3& out, const nlohmann::json& v, LoadContext& ctx);
  static void Copy(Vector3& d, const Vector3& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vector4> {
  static void Read(Vector4& out, const nlohmann::json& v, LoadContext& ctx);
  static void Copy(Vector4& d, const Vector4& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Quaternion> {
  static void Read(Quaternion& out, const nlohmann::json& v, LoadContext& ctx);
  static void Copy(Quaternion& d, const Quaternion& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Color> {
  static void Read(Color& out, const nlohmann::json& v, LoadContext& ctx);
  static void Copy(Color& d, const Color& s, CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Rect> {
  static void Read(Rect& out, const nlohmann::json& v, LoadContext& ctx);
  static void Copy(Rect& d, const Rect& s, CloneContext&) { d = s; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(std::vector<V>& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_array()) return ctx.FieldError("expected a list, got " + detail::JsonTypeName(v));
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) FieldCodec<V>::Read(out[i], v[i], ctx);
  }
  static void Copy(std::vector<V>& d, const std::vector<V>& s, CloneContext& ctx) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldCodec<V>::Copy(d[i], s[i], ctx);
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(Ref<T>& out, const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) return ctx.FieldError("expected a \"#id\" reference, got " + detail::JsonTypeName(v));
    std::string ref = v.get<std::string>();
    std::string field = ctx.currentField;
    Ref<T>* slot = &out;
    ctx.Defer([slot, ref, field, &ctx] {
      Object* o = ctx.ResolveRef(ref);
      ctx.currentField = field;
      if (!o) return ctx.FieldError("dangling reference " + ref);
      T* t = dynamic_cast<T*>(o);
      if (!t) return ctx.FieldError("reference " + ref + " is not of the field's type");
      *slot = t;
    });
  }
  static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) {
    T* src = s.get();
    d = src ? dynamic_cast<T*>(ctx.Map(src)) : nullptr;
  }
};

// Assets held by shared pointer: "res:Path/Name".
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  static void Read(std::shared_ptr<A>& out, const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if (!v.is_string()) return ctx.FieldError("expected a \"res:\" asset path, got " + detail::JsonTypeName(v));
    out = std::static_pointer_cast<A>(ctx.LoadAsset(typeid(A), v.get<std::string>()));
  }
  static void Copy(std::shared_ptr<A>& d, const std::shared_ptr<A>& s, CloneContext&) { d = s; }
};

// Registered plain structs, read from a JSON object by field name.
template <class S>
struct FieldCodec<S, std::enable_if_t<std::is_class_v<S> && std::is_same_v<decltype(S::kSerializable), const bool>>> {
  static void Read(S& out, const nlohmann::json& v, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::FindByType(typeid(S));
    if (info) detail::ReadStruct(&out, *info, v, ctx);
  }
  static void Copy(S& d, const S& s, CloneContext& ctx) {
    const TypeInfo* info = TypeRegistry::FindByType(typeid(S));
    if (info) detail::CopyStruct(&d, &s, *info, ctx);
  }
};

}  // namespace rw

#define RW_CONCAT_INNER(a, b) a##b
#define RW_CONCAT(a, b) RW_CONCAT_INNER(a, b)

// In a component's .cpp:
//   RW_COMPONENT(PathFllowMove, rw::Behaviour, f) { f.Field("speed", &PathFllowMove::speed); }
#define RW_COMPONENT(Type, Base, builder)                                                     \
  static void RW_CONCAT(rw_fields_, __LINE__)(::rw::FieldBuilder<Type> & builder);            \
  [[maybe_unused]] static const bool RW_CONCAT(rw_registered_, __LINE__) =                    \
      ::rw::RegisterComponent<Type, Base>(#Type, &RW_CONCAT(rw_fields_, __LINE__));           \
  static void RW_CONCAT(rw_fields_, __LINE__)([[maybe_unused]] ::rw::FieldBuilder<Type> & builder)

// A serialisable struct must declare `static constexpr bool kSerializable = true;`.
#define RW_STRUCT(Type, builder)                                                              \
  static void RW_CONCAT(rw_fields_, __LINE__)(::rw::FieldBuilder<Type> & builder);            \
  [[maybe_unused]] static const bool RW_CONCAT(rw_registered_, __LINE__) =                    \
      ::rw::RegisterStruct<Type>(#Type, &RW_CONCAT(rw_fields_, __LINE__));                    \
  static void RW_CONCAT(rw_fields_, __LINE__)(::rw::FieldBuilder<Type> & builder)
