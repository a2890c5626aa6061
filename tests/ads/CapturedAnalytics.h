/*
 * Records analytics events in arrival order so that tests can look them up by id or compare the
 * whole list. All four Event overloads end in one Entry form.
 */
#pragma once
#include <string>
#include <vector>

#include "analytics/AnalyticsBase.h"

// An analytics service that keeps what the fan-out hands it.
class CapturedAnalytics : public Vsdk::Analytics::AnalyticsBase {
 public:
  struct Entry {
    std::string id;
    std::string label;  // the label form, or empty
    AnalyticsDict dict;
    // Tells an event sent with an empty dictionary from one sent without any.
    bool hasDict = false;
  };
  void Event(const std::string& id) override { entries.push_back({id, "", {}, false}); }
  void Event(const std::string& id, const std::string& label) override { entries.push_back({id, label, {}, false}); }
  void Event(const std::string& id, const AnalyticsDict& d) override { entries.push_back({id, "", d, true}); }
  void Event(const std::string& id, const AnalyticsDict& d, int val) override {
    auto copy = d;
    // The number joins the dictionary as text and replaces an existing "val" entry.
    copy["val"] = std::to_string(val);
    entries.push_back({id, "", copy, true});
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.id);
    return out;
  }
  // Returns the first match; the pointer is good until `entries` next changes.
  const Entry* Find(const std::string& id) const {
    for (auto& e : entries)
      if (e.id == id) return &e;
    return nullptr;
  }
  std::vector<Entry> entries;
};
