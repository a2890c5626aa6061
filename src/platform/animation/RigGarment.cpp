/*
 * Dresses a rig once, on waking: the mesh comes from the rig and goes, together with that rig's
 * bones, to the skinned renderer on this object.
 */
#include "platform/animation/RigGarment.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(RigGarment, Behaviour, f) {
  f.Field("rig", &RigGarment::rig);
  f.Field("shape", &RigGarment::shape);
  f.Field("color", &RigGarment::color);
  f.Field("accent", &RigGarment::accent);
}

void RigGarment::Awake() {
  HumanoidRig* r = rig.get();
  if (!r) {
    Log::Error("RigGarment on '" + transform()->Path() + "': rig: not set");
    return;
  }
  auto mesh = r->GarmentMesh(shape, color, accent);
  if (!mesh) return;
  auto* renderer = GetComponent<SkinnedMeshRenderer>();
  if (!renderer) renderer = gameObject()->AddComponent<SkinnedMeshRenderer>();
  renderer->SetSharedMesh(std::move(mesh));
  // The mesh's weights name bones by position in this list, so both must come from the same rig.
  renderer->SetBones(r->bones());
}

}  // namespace rw
