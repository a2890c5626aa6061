/*
 * Registers a component that adds no serialized field or behaviour to PlayerBase.
 */
#include "runway/FollowPlayerController.h"

#include "platform/serialize/TypeRegistry.h"

RW_COMPONENT(FollowPlayerController, PlayerBase, f) {}
