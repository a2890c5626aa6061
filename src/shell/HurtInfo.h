/*
 * Pairs an amount with its source; Emitter is a weak handle, so check it before use.
 */
#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "toolkit/BigInteger.h"

struct HurtInfo {
  HurtInfo(rw::Transform* emitter, BigInteger value) : Emitter(emitter), Value(std::move(value)) {}
  rw::Ref<rw::Transform> Emitter;
  BigInteger Value;
};
