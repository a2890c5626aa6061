#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A table's key-to-row map: open addressing over one array of entries kept in insertion
// (file) order. Loading a big table is dominated by map inserts, and a node-based map
// pays an allocation and a cache miss per row; this pays neither.
template <class V>
class RowMap {
 public:
  using value_type = std::pair<std::string, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  void reserve(size_t n) {
    entries_.reserve(n);
    if (TooFull(n)) Rehash(n);
  }

  const_iterator find(std::string_view key) const {
    size_t at = Locate(key, Hash(key));
    return slots_.empty() || !slots_[at].index ? end() : begin() + (slots_[at].index - 1);
  }
  bool contains(std::string_view key) const { return find(key) != end(); }
  const V& at(std::string_view key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("RowMap::at: no such key");
    return it->second;
  }

  // A hint that `key` is about to be looked up or added.
  void Prefetch(std::string_view key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Hash(key) & (slots_.size() - 1)]);
  }

  // Adds (key, value) unless the key is there already; the earlier entry then stays.
  std::pair<iterator, bool> try_emplace(std::string key, V value) {
    if (TooFull(entries_.size() + 1)) Rehash(std::max<size_t>(entries_.size() * 2, 16));
    const size_t h = Hash(key);
    size_t at = Locate(key, h);
    if (slots_[at].index) return {begin() + (slots_[at].index - 1), false};
    entries_.emplace_back(std::move(key), std::move(value));
    slots_[at] = {static_cast<uint32_t>(entries_.size()), Tag(h)};
    return {entries_.end() - 1, true};
  }

 private:
  struct Slot {
    uint32_t index;  // entry index + 1; 0 marks an empty slot
    uint32_t tag;    // high hash bits, so a collision rarely has to read the entry
  };

  static size_t Hash(std::string_view key) { return std::hash<std::string_view>()(key); }
  static uint32_t Tag(size_t h) { return static_cast<uint32_t>(h >> 32); }
  // Up to 3/4 full: linear probing stays short and the slots stay compact.
  bool TooFull(size_t n) const { return n * 4 > slots_.size() * 3; }

  // The slot holding key, or the empty slot where it would go.
  size_t Locate(std::string_view key, size_t h) const {
    if (slots_.empty()) return 0;
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.index || (s.tag == Tag(h) && entries_[s.index - 1].first == key)) return i;
    }
  }

  // Room for `entries` within the load limit, in a power of two of slots so that the
  // probe start is a mask, not a division.
  void Rehash(size_t entries) {
    size_t n = 16;
    while (entries * 4 > n * 3) n *= 2;
    slots_.assign(n, Slot{0, 0});
    const size_t mask = n - 1;
    for (size_t e = 0; e < entries_.size(); ++e) {
      const size_t h = Hash(entries_[e].first);
      size_t i = h & mask;
      while (slots_[i].index) i = (i + 1) & mask;
      slots_[i] = {static_cast<uint32_t>(e + 1), Tag(h)};
    }
  }

  std::vector<value_type> entries_;
  std::vector<Slot> slots_;
};
