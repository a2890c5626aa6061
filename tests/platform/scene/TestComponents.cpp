/*
 * Registers the fields of Probe and Holder under the names used in JSON; buddyCharmAtAwake is left
 * out, being a result that Awake records.
 */
#include "TestComponents.h"

#include "platform/serialize/TypeRegistry.h"

namespace rw::test {

RW_COMPONENT(Probe, Behaviour, f) {
  f.Field("tag", &Probe::tag)
      .Field("charm", &Probe::charm)
      .Field("speed", &Probe::speed)
      .Field("target", &Probe::target)
      .Field("buddy", &Probe::buddy)
      .Field("points", &Probe::points)
      .Field("note", &Probe::note);
}

RW_COMPONENT(Holder, Component, f) { f.Field("probe", &Holder::probe).Field("offset", &Holder::offset); }

}  // namespace rw::test
