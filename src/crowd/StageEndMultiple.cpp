/*
 * Writes "x" and Multiple into a child text mesh once at start, so 3 shows "x3"; without a mesh
 * nothing happens.
 */
#include "crowd/StageEndMultiple.h"

#include "platform/core/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(StageEndMultiple, Behaviour, f) { f.Field("Multiple", &StageEndMultiple::Multiple); }

void StageEndMultiple::Start() {
  TextMesh = gameObject()->GetComponentInChildren<rw::TextMesh>(true);
  if (rw::TextMesh* t = TextMesh.get()) t->SetText("x" + std::to_string(Multiple));
}
