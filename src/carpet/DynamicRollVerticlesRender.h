#pragma once
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

// Turns the carpet roll's bone chain into a surface mesh (lower and upper faces) and a
// side mesh (the two long edges) on the child "SideMesh".
class DynamicRollVerticlesRender : public rw::Behaviour {
 public:
  rw::Ref<rw::MeshFilter> MFilter;
  rw::Ref<rw::MeshRenderer> MRenderer;
  rw::Ref<rw::MeshFilter> SideMFilter;
  rw::Ref<rw::MeshRenderer> SideMRenderer;
  std::shared_ptr<rw::Material> SurfaceMat;
  std::shared_ptr<rw::Material> SideMat;
  float PointDis = 0.1f;
  float Width = 0.5f;
  std::vector<rw::Vector3> Verlists;
  std::vector<int> TriInts;
  std::vector<rw::Vector3> SideVers;
  std::vector<int> SideTris;
  std::shared_ptr<rw::Mesh> mesh;
  std::shared_ptr<rw::Mesh> sideMesh;

  void Awake() override;
  // `points` run from the tip to the base, in this object's local space. The arrays are
  // reused between calls, so a steady roll allocates nothing, and a mesh that comes out
  // the same as before is left as it is (not uploaded again).
  void UpdateMesh(const std::vector<rw::Vector3>& points);
  void SetMat(std::shared_ptr<rw::Material> mat);

 private:
  static void Fill(rw::Mesh& m, const std::vector<rw::Vector3>& vertices, const std::vector<int>& triangles);
};
