/*
 * Holds a table from event name to registered handlers and runs the matching ones on a game
 * object's components. Add fills it at registration; Deliver reads it, first collecting receivers,
 * then calling them.
 */
#include "platform/animation/AnimationEventHandlers.h"

#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/ScratchLists.h"

namespace rw {

namespace {
struct Handler {
  AnimationEventHandlers::Cast cast;
  AnimationEventHandlers::Call call;
};
// Built on first use, because registration runs from static initialisers in other source files, in
// no set order.
std::unordered_map<std::string, std::vector<Handler>>& Table() {
  static std::unordered_map<std::string, std::vector<Handler>> table;
  return table;
}
}  // namespace

bool AnimationEventHandlers::Add(const char* name, Cast cast, Call call) {
  Table()[name].push_back({cast, std::move(call)});
  return true;
}

int AnimationEventHandlers::Deliver(GameObject* go, const AnimationEvent& e) {
  if (!go) return 0;
  auto it = Table().find(e.functionName);
  if (it == Table().end()) return 0;
  // Handlers may add or destroy components, or deliver events themselves: collect the
  // receivers first, into a list of this nesting level.
  static ScratchLists<std::pair<Ref<Behaviour>, const Handler*>> lists;
  ScratchLists<std::pair<Ref<Behaviour>, const Handler*>>::Lease receivers(lists);
  for (auto& c : go->components()) {
    if (c->destroyPending()) continue;
    for (const Handler& h : it->second)
      if (Behaviour* b = h.cast(c.get())) {
        receivers->emplace_back(b, &h);
        // The first handler whose cast fits wins, so a behaviour matching two registered types
        // still runs once.
        break;
      }
  }
  int n = 0;
  for (auto& [ref, h] : *receivers) {
    if (Behaviour* b = ref.get()) {
      h->call(b, e);
      ++n;
    }
  }
  return n;
}

}  // namespace rw
