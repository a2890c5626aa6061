// PathStore: grows and shrinks lists of Clipper paths while keeping each dropped path's
// point storage for its next use, so a block's outline, exposed edges and cut result are
// rebuilt without heap allocation once the lists have reached their working size.
// Depends on: Clipper's path types. Does not: own the lists (callers keep list and spare).
#pragma once
#include <cstddef>
#include <utility>

#include <polyclipping/clipper.hpp>

namespace PathStore {

// Appends an empty path to `paths`, taking one parked in `spare` when there is one.
inline ClipperLib::Path& Add(ClipperLib::Paths& paths, ClipperLib::Paths& spare) {
  if (spare.empty()) {
    paths.emplace_back();
  } else {
    paths.push_back(std::move(spare.back()));
    spare.pop_back();
    paths.back().clear();
  }
  return paths.back();
}

// Shortens `paths` to `count`, parking the dropped paths in `spare` so that the next Add
// hands path `count` its own storage back.
inline void Truncate(ClipperLib::Paths& paths, std::size_t count, ClipperLib::Paths& spare) {
  while (paths.size() > count) {
    spare.push_back(std::move(paths.back()));
    paths.pop_back();
  }
}

}  // namespace PathStore
