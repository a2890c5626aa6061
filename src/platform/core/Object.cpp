/*
 * Gives each object a slot in a process-wide table and lets weak handles check whether it is still
 * alive. Construction takes the most recently freed slot or appends one, and destruction empties
 * it for reuse.
 */
#include "platform/core/Object.h"

#include <vector>

namespace rw {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used: a zero Ref is none
  std::vector<uint32_t> freeList;
  int nextInstanceId = 1;
  int live = 0;
};
SlotTable& Table() {
  // Built on first use, so the table is ready even for objects made during static initialisation.
  static SlotTable t;
  return t;
}
}  // namespace

Object::Object() {
  SlotTable& t = Table();
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[slot_].object = this;
  generation_ = t.slots[slot_].generation;
  instanceId_ = t.nextInstanceId++;
  ++t.live;
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[slot_];
  s.object = nullptr;
  // Outdates old handles: after slot 5 at generation 1 is freed, its next object has generation 2,
  // and a handle holding 5 and 1 resolves to null.
  ++s.generation;
  t.freeList.push_back(slot_);
  --t.live;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
  SlotTable& t = Table();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

int Object::LiveCount() { return Table().live; }

}  // namespace rw
