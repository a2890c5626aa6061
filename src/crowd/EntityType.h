/*
 * The kind of pick-up a ColliderEntity carries in CurEntity.
 */
#pragma once

enum class EntityType { Charm = 0 };
