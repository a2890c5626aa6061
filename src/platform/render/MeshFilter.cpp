#include "platform/render/MeshFilter.h"

#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/LevelOfDetail.h"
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
  // With the bad name cleared, later calls return at the first test and the error is not logged
  // again.
  const_cast<MeshFilter*>(this)->primitive.clear();
  return nullptr;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (!owned_) {
    auto shared = sharedMesh();
    mesh_ = shared ? std::make_shared<Mesh>(*shared) : std::make_shared<Mesh>();
    owned_ = true;
    coarse_.reset();  // a copy made to be edited has no stand-in
    far_.reset();
    standInsLooked_ = true;
  }
  return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  primitive.clear();
  owned_ = true;
  coarse_.reset();
  far_.reset();
  standInsLooked_ = true;
  standInDetailSize_ = 0;
}

const Mesh* MeshFilter::standIn(MeshDetail detail) const {
  if (!standInsLooked_) {
    standInsLooked_ = true;
    PrimitiveType t;
    // A set mesh skips this lookup even if a primitive name is still present, since its shape need
    // not match that primitive.
    if (!mesh_ && Mesh::ParsePrimitive(primitive, t) && Mesh::IsRound(t)) {
      coarse_ = Mesh::Primitive(t, MeshDetail::Coarse);
      far_ = Mesh::Primitive(t, MeshDetail::Far);
    }
  }
  if (detail == MeshDetail::Full) return nullptr;
  return detail == MeshDetail::Far && far_ ? far_.get() : coarse_.get();
}

float MeshFilter::StandInDetailSize(const Matrix4x4& world) const {
  // Zero means no size was given, so it is measured from the drawn mesh.
  if (standInDetailSize_ > 0) return standInDetailSize_;
  const Mesh* mesh = drawMesh();
  return mesh ? LevelOfDetail::RoundSize(world, mesh->bounds()) : 0;
}

void MeshFilter::SetStandIns(std::shared_ptr<Mesh> coarse, std::shared_ptr<Mesh> far, float detailSize) {
  coarse_ = std::move(coarse);
  far_ = std::move(far);
  standInsLooked_ = true;
  standInDetailSize_ = detailSize;
}

}  // namespace rw
