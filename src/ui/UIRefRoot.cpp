/*
 * Registers UIRefRoot with its Objects list as a serialized field.
 */
#include "ui/UIRefRoot.h"

#include "platform/serialize/TypeRegistry.h"

RW_COMPONENT(UIRefRoot, rw::Behaviour, f) { f.Field("Objects", &UIRefRoot::Objects); }
