/*
 * On start, finds a MeshRenderer on this object or below it and gives it Mat as its shared
 * material.
 */
#include "crowd/ColorChangeEntity.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(ColorChangeEntity, Behaviour, f) { f.Field("Mat", &ColorChangeEntity::Mat); }

void ColorChangeEntity::Start() {
  Mesh_ = gameObject()->GetComponentInChildren<MeshRenderer>(true);
  if (MeshRenderer* m = Mesh_.get()) m->SetSharedMaterial(Mat);
}
