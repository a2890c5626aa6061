/*
 * Registers GameBase as a component type derived from rw::Behaviour.
 */
#include "shell/GameBase.h"

#include "platform/serialize/TypeRegistry.h"

RW_COMPONENT(GameBase, rw::Behaviour, f) {}
