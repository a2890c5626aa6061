#include "platform/render/MeshFilter.h"

#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(MeshFilter, Component, f) {
  f.Field("primitive", &MeshFilter::primitive);
  f.Field("mesh", &MeshFilter::mesh_);
}

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const {
  if (mesh_ || primitive.empty()) return mesh_;
  PrimitiveType t;
  if (Mesh::ParsePrimitive(primitive, t)) return Mesh::Primitive(t);
  Log::Error("MeshFilter on '" + transform()->Path() + "': unknown primitive '" + primitive + "'");
  const_cast<MeshFilter*>(this)->primitive.clear();
  return nullptr;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (!owned_) {
    auto shared = sharedMesh();
    mesh_ = shared ? std::make_shared<Mesh>(*shared) : std::make_shared<Mesh>();
    owned_ = true;
  }
  return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  primitive.clear();
  owned_ = true;
}

}  // namespace rw
