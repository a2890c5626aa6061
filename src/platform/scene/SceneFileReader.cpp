/*
 * Turns parsed scene or prefab JSON into objects, logging faults and carrying on. BuildEntry
 * creates an object, walks its keys and recurses into its children; an entry with a "prefab" key
 * goes to BuildPrefabInstance, which runs a second reader and then applies the overrides. Field
 * readers receive this object as their context and can call back to resolve references, load
 * assets, report faults or defer work. objectPath_ and currentField tell those callbacks where
 * reading stands. Finish must follow the last BuildEntry, when the ids are all registered.
 */
#include "platform/scene/SceneFileReader.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"

namespace rw {

namespace {

// A root has no leading slash: "" and "Fan" give "Fan", while "Stand" and "Fan" give "Stand/Fan".
std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// The registered type of a component, or of one of its bases, is called `name`.
bool IsOfTypeName(const Component* c, std::string_view name) {
  // A component without type information of its own is looked up by its runtime type. The walk up
  // the bases lets a base type's name match a derived component.
  const TypeInfo* t = c->typeInfo() ? c->typeInfo() : TypeRegistry::FindByType(typeid(*c));
  for (; t; t = t->base())
    if (t->name == name) return true;
  return false;
}

// Returns the first match in component order, so with two components of one type the later one
// cannot be reached by name. Components waiting to be destroyed are passed over.
Component* FindComponentByTypeName(GameObject* go, std::string_view name) {
  if (name == "Transform") return go->transform();
  for (auto& c : go->components())
    if (!c->destroyPending() && IsOfTypeName(c.get(), name)) return c.get();
  return nullptr;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

SceneFileReader::SceneFileReader(std::string file, std::vector<std::string> prefabStack)
    : file_(std::move(file)), prefabStack_(std::move(prefabStack)) {}

// An empty objectPath_ prints as "(file)", and an empty field drops its part of the line.
void SceneFileReader::Error(std::string_view field, std::string_view message) {
  std::string line = file_ + ": " + (objectPath_.empty() ? "(file)" : objectPath_) + ": ";
  if (!field.empty()) line += std::string(field) + ": ";
  Log::Error(line + std::string(message));
}

// The path is blanked just for this message and then restored, so a file-level fault does not lose
// the place of the object being read.
void SceneFileReader::FileError(std::string_view field, std::string_view message) {
  std::string saved = std::exchange(objectPath_, "");
  Error(field, message);
  objectPath_ = std::move(saved);
}

// ReadTransform and ReadComponentFields set currentField before each value, so a codec can report
// a fault without knowing which field it is reading.
void SceneFileReader::FieldError(std::string_view message) { Error(currentField, message); }

// The object path is stored with the function because objectPath_ will have moved on to other
// objects by the time Finish runs it.
void SceneFileReader::Defer(std::function<void()> fn) { deferred_.push_back({objectPath_, std::move(fn)}); }

void SceneFileReader::Finish() {
  // The list is moved out first, so a function that defers more work appends to the emptied member
  // and does not disturb the vector being walked.
  auto list = std::move(deferred_);
  deferred_.clear();
  for (Deferred& d : list) {
    objectPath_ = d.objectPath;
    d.fn();
  }
  objectPath_.clear();
}

// "#fan/NpcController" splits at the first slash into the id "fan" and the type "NpcController";
// plain "#fan" gives the object itself. A missing '#', an unknown id, an object that no longer
// exists or an absent component gives null, and nothing is logged here. Ids are complete only once
// the file is built, so an earlier call can miss an object that appears later.
Object* SceneFileReader::ResolveRef(std::string_view ref) {
  if (ref.empty() || ref.front() != '#') return nullptr;
  ref.remove_prefix(1);
  std::string_view id = ref, type;
  if (auto slash = ref.find('/'); slash != std::string_view::npos) {
    id = ref.substr(0, slash);
    type = ref.substr(slash + 1);
  }
  auto it = ids_.find(id);
  GameObject* go = it == ids_.end() ? nullptr : it->second.get();
  if (!go || type.empty()) return go;
  return FindComponentByTypeName(go, type);
}

std::shared_ptr<void> SceneFileReader::LoadAsset(std::type_index type, std::string_view path) {
  std::string why;
  if (auto asset = Resources::TryLoad(type, path, why)) return asset;
  auto standIn = Resources::StandIn(type);
  FieldError(standIn ? why + "; showing the placeholder" : why);
  return standIn;
}

// A parent takes precedence over `scene`, which is consulted just for roots. The move is skipped
// when the new object already sits in the wanted scene.
GameObject* SceneFileReader::CreateObject(const std::string& name, Transform* parent, Scene* scene) {
  World& w = World::Current();
  GameObject* go = w.CreateGameObject(name);
  if (parent)
    go->transform()->SetParent(parent, false);
  else if (scene && go->scene() != scene)
    w.MoveToScene(go, *scene);
  return go;
}

void SceneFileReader::RegisterId(const nlohmann::json& id, GameObject* go) {
  if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
    Error("id", "expected a non-empty string, got " + detail::JsonTypeName(id));
    return;
  }
  const std::string& s = id.get_ref<const std::string&>();
  // ResolveRef cuts a reference at its first slash, so an id holding one could never be found.
  if (s.find('/') != std::string::npos) {
    Error("id", "an id cannot hold '/': " + Quoted(s));
    return;
  }
  // emplace leaves an existing entry untouched, which is how the first use of an id wins.
  if (!ids_.emplace(s, go).second) Error("id", "the id " + Quoted(s) + " is used twice in the file; the first keeps it");
}

// `name` is left alone when the key is missing or is not a string, so the caller's default stands:
// "GameObject" in BuildEntry, empty in BuildPrefabInstance.
void SceneFileReader::ReadName(const nlohmann::json& entry, std::string& name) {
  auto n = entry.find("name");
  if (n == entry.end()) return;
  if (n->is_string())
    name = n->get<std::string>();
  else
    Error("name", "expected a string, got " + detail::JsonTypeName(*n));
}

GameObject* SceneFileReader::BuildEntry(const nlohmann::json& entry, Transform* parent, Scene* scene,
                                        const std::string& parentPath) {
  if (entry.contains("prefab")) return BuildPrefabInstance(entry, parent, scene, parentPath);
  std::string name = "GameObject";
  // A provisional path, so that a fault in the name itself can still be reported against an
  // object.
  objectPath_ = JoinPath(parentPath, name);
  ReadName(entry, name);
  const std::string path = JoinPath(parentPath, name);
  objectPath_ = path;
  GameObject* go = CreateObject(name, parent, scene);

  // nlohmann::json keeps object keys sorted, so they arrive alphabetically and not in file order:
  // "active" comes first, and "children" are built before the "components" of their parent. A
  // reference that needs the whole file therefore has to wait for Finish.
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    // Building children moves objectPath_ down to them, so it is set back before each key.
    objectPath_ = path;
    if (key == "name") continue;
    if (key == "id") {
      RegisterId(v, go);
    } else if (key == "components") {
      if (!v.is_array()) {
        Error("components", "expected a list, got " + detail::JsonTypeName(v));
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i) {
        objectPath_ = path;
        AddComponentEntry(go, v[i], i);
      }
    } else if (key == "children") {
      if (!v.is_array()) {
        Error("children", "expected a list, got " + detail::JsonTypeName(v));
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i) {
        objectPath_ = path;
        if (!v[i].is_object()) {
          Error("children[" + std::to_string(i) + "]", "expected an object entry, got " + detail::JsonTypeName(v[i]));
          continue;
        }
        // Children are built by this same reader and so share its id table and deferred list.
        BuildEntry(v[i], go->transform(), scene, path);
      }
    } else if (!ReadObjectKey(go, key, v)) {
      Error(key, "unknown key (an object entry has name, id, active, layer, tag, transform, components, children)");
    }
  }
  objectPath_ = path;
  return go;
}

// The keys an object entry and a prefab override share.
bool SceneFileReader::ReadObjectKey(GameObject* go, const std::string& key, const nlohmann::json& v) {
  // True means that the key was recognised, even if its value was bad and has been reported. The
  // caller then adds no "unknown key" line on top.
  if (key == "active") {
    if (v.is_boolean())
      go->SetActive(v.get<bool>());
    else
      Error("active", "expected true or false, got " + detail::JsonTypeName(v));
  } else if (key == "layer") {
    // The range is checked at 64 bits before narrowing to int; otherwise 4294967297 could wrap to
    // 1 and pass as a layer.
    if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 32)
      go->SetLayer(v.get<int>());
    else
      Error("layer", "expected a layer number from 0 to 31, got " + v.dump());
  } else if (key == "tag") {
    if (v.is_string())
      go->SetTag(v.get<std::string>());
    else
      Error("tag", "expected a string, got " + detail::JsonTypeName(v));
  } else if (key == "transform") {
    ReadTransform(go->transform(), v);
  } else {
    return false;
  }
  return true;
}

void SceneFileReader::ReadTransform(Transform* t, const nlohmann::json& v) {
  if (!v.is_object()) {
    Error("transform", "expected an object with position, rotation, scale, got " + detail::JsonTypeName(v));
    return;
  }
  for (auto it = v.begin(); it != v.end(); ++it) {
    currentField = "transform." + it.key();
    if (it.key() == "position") {
      // Each part starts from its current value, and parts not named in the JSON are not touched.
      // An override holding just a position thus keeps the prefab's rotation and scale.
      Vector3 p = t->localPosition();
      FieldCodec<Vector3>::Read(p, it.value(), *this);
      t->SetLocalPosition(p);
    } else if (it.key() == "rotation") {
      Quaternion q = t->localRotation();
      FieldCodec<Quaternion>::Read(q, it.value(), *this);
      t->SetLocalRotation(q);
    } else if (it.key() == "scale") {
      Vector3 s = t->localScale();
      FieldCodec<Vector3>::Read(s, it.value(), *this);
      t->SetLocalScale(s);
    } else {
      FieldError("unknown key (a transform has position, rotation, scale)");
    }
  }
  // Cleared so that a later fault is not blamed on the last field read here.
  currentField.clear();
}

void SceneFileReader::AddComponentEntry(GameObject* go, const nlohmann::json& entry, size_t index) {
  const std::string where = "components[" + std::to_string(index) + "]";
  if (!entry.is_object()) {
    Error(where, "expected an object with a \"type\", got " + detail::JsonTypeName(entry));
    return;
  }
  auto type = entry.find("type");
  if (type == entry.end() || !type->is_string()) {
    Error(where, "expected a \"type\" naming the component type");
    return;
  }
  const std::string& name = type->get_ref<const std::string&>();
  // The object already has its transform from creation, so a second one is refused here.
  if (name == "Transform") {
    Error(where, "the transform is set by the object's \"transform\" entry");
    return;
  }
  const TypeInfo* info = TypeRegistry::Find(name);
  if (!info) {
    Error(where, "unknown component type " + Quoted(name));
    return;
  }
  Component* c = TypeRegistry::Create(name);
  if (!c) {
    Error(where, "the type " + Quoted(name) + " cannot be added (it is abstract or not a component)");
    return;
  }
  // The component is attached before its fields are read, so a faulty field costs that field's
  // value and not the whole component.
  go->AddComponent(c);
  ReadComponentFields(c, *info, entry);
}

// Serves both component entries and prefab overrides; fields absent from the JSON keep the values
// they have. "enabled" is handled before the field lookup, so a registered field of that name
// would not be reached.
void SceneFileReader::ReadComponentFields(Component* c, const TypeInfo& info, const nlohmann::json& fields) {
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type") continue;
    currentField = info.name + "." + key;
    if (key == "enabled") {
      auto* b = dynamic_cast<Behaviour*>(c);
      if (!b)
        FieldError("only behaviours can be disabled");
      else if (!it.value().is_boolean())
        FieldError("expected true or false, got " + detail::JsonTypeName(it.value()));
      else
        b->SetEnabled(it.value().get<bool>());
      continue;
    }
    const FieldInfo* f = info.FindField(key);
    if (!f) {
      FieldError("unknown field of " + info.name);
      continue;
    }
    f->read(c, it.value(), *this);
  }
  currentField.clear();
}

// Builds the prefab with a reader of its own, then applies this entry's name, id and overrides to
// the finished root. It returns an object even when the prefab cannot be used, so the id still
// resolves and the siblings are unaffected.
GameObject* SceneFileReader::BuildPrefabInstance(const nlohmann::json& entry, Transform* parent, Scene* scene,
                                                 const std::string& parentPath) {
  const nlohmann::json& ref = entry["prefab"];
  std::string name;
  ReadName(entry, name);
  std::shared_ptr<Prefab> prefab;
  std::string refText = ref.is_string() ? ref.get<std::string>() : "";
  // Until the object exists, messages use the last part of the reference: "res:Crowd/Fan" gives
  // "Fan". Without a slash, rfind returns npos and adding 1 wraps to 0, which keeps the whole
  // text.
  objectPath_ = JoinPath(parentPath, name.empty() ? refText.substr(refText.rfind('/') + 1) : name);
  if (!ref.is_string()) {
    Error("prefab", "expected a \"res:Path/Name\" prefab path, got " + detail::JsonTypeName(ref));
  } else {
    std::string why;
    prefab = std::static_pointer_cast<Prefab>(Resources::TryLoad(typeid(Prefab), refText, why));
    if (!prefab) Error("prefab", why);
  }
  // If A contains B and B contains A, the reader for B holds the stack A, B, so the inner entry
  // for A is refused and becomes an empty object. Without this check the building would never end.
  // The stack is copied for each instance, so using one prefab twice side by side is allowed.
  if (prefab && std::find(prefabStack_.begin(), prefabStack_.end(), prefab->path) != prefabStack_.end()) {
    Error("prefab", "the prefab " + Quoted(prefab->path) + " contains itself");
    prefab.reset();
  }

  GameObject* go = nullptr;
  if (prefab && prefab->root.is_object()) {
    auto stack = prefabStack_;
    stack.push_back(prefab->path);
    SceneFileReader inner(prefab->file, std::move(stack));
    go = inner.BuildEntry(prefab->root, parent, scene, "");
    // The inner reader's ids and deferred work die with it, so its references must be resolved
    // before it leaves scope.
    inner.Finish();
  } else {
    // Missing or unreadable prefab (already reported): an empty object in its place.
    go = CreateObject(prefab ? prefab->name : "GameObject", parent, scene);
  }
  if (!name.empty()) go->SetName(name);
  const std::string path = JoinPath(parentPath, go->name());
  objectPath_ = path;

  // Overrides are read by the outer reader after the inner one has finished. A "#id" in them
  // therefore names an object of the outer file, and their values replace those the prefab set.
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    objectPath_ = path;
    if (it.key() == "prefab" || it.key() == "name") continue;
    if (it.key() == "id") {
      RegisterId(it.value(), go);
    } else if (it.key() == "overrides") {
      ApplyOverrides(go, it.value());
    } else {
      Error(it.key(), "unknown key (a prefab entry has prefab, name, id, overrides)");
    }
  }
  objectPath_ = path;
  return go;
}

// overrides: { "active", "layer", "tag", "transform" (only the given parts),
//   "components": { "TypeName": { field: value } },
//   "descendants": { "Child/Grandchild": { ...the same keys } } }
void SceneFileReader::ApplyOverrides(GameObject* go, const nlohmann::json& ov) {
  if (!ov.is_object()) {
    Error("overrides", "expected an object, got " + detail::JsonTypeName(ov));
    return;
  }
  // Kept as a copy because objectPath_ changes while descendants are handled; it is restored for
  // each key and at the end.
  const std::string path = objectPath_;
  for (auto it = ov.begin(); it != ov.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    objectPath_ = path;
    if (key == "components") {
      if (!v.is_object()) {
        Error("overrides.components", "expected an object of component type names, got " + detail::JsonTypeName(v));
        continue;
      }
      for (auto c = v.begin(); c != v.end(); ++c) {
        objectPath_ = path;
        Component* comp = FindComponentByTypeName(go, c.key());
        // Fields are looked up on the component's actual type, not on the name used in the file,
        // which may be that of a base type.
        const TypeInfo* info = comp ? (comp->typeInfo() ? comp->typeInfo() : TypeRegistry::FindByType(typeid(*comp)))
                                    : nullptr;
        // The name "Transform" does find a component, but its values belong under the "transform"
        // key, so it is turned away here.
        if (!comp || dynamic_cast<Transform*>(comp) || !info) {
          Error("overrides.components." + c.key(), "the object has no " + c.key() + " component to override");
          continue;
        }
        if (!c.value().is_object()) {
          Error("overrides.components." + c.key(), "expected an object of fields, got " + detail::JsonTypeName(c.value()));
          continue;
        }
        ReadComponentFields(comp, *info, c.value());
      }
    } else if (key == "descendants") {
      if (!v.is_object()) {
        Error("overrides.descendants", "expected an object of child paths, got " + detail::JsonTypeName(v));
        continue;
      }
      for (auto d = v.begin(); d != v.end(); ++d) {
        objectPath_ = path;
        Transform* t = go->transform()->Find(d.key());
        if (!t) {
          Error("overrides.descendants", "no descendant " + Quoted(d.key()));
          continue;
        }
        // For the root "Fan" and the key "Body/Ring", messages read "Fan/Body/Ring". The recursion
        // accepts the same keys, so descendants can be nested further.
        objectPath_ = path + "/" + d.key();
        ApplyOverrides(t->gameObject(), d.value());
      }
    } else if (!ReadObjectKey(go, key, v)) {
      Error("overrides." + key,
            "unknown key (overrides have active, layer, tag, transform, components, descendants)");
    }
  }
  objectPath_ = path;
}

}  // namespace rw
