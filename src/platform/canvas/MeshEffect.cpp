/*
 * Registers the effect base as a Behaviour that adds no fields.
 */
#include "platform/canvas/MeshEffect.h"

#include "platform/serialize/TypeRegistry.h"

namespace rw {

RW_COMPONENT(MeshEffect, Behaviour, f) {}

}  // namespace rw
