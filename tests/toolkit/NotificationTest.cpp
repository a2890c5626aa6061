#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Notification.h"

namespace {

TEST(Notification, AHandlerMayRemoveItselfAndAddAnotherWhileRaised) {
  Notification<int> n;
  std::vector<std::string> calls;
  int self = 0;
  // The capture is read after Remove: the running function must still be alive.
  std::string name(64, 'a');
  self = n.Add([&, name](int v) {
    n.Remove(self);
    n.Add([&](int w) { calls.push_back("added " + std::to_string(w)); });
    calls.push_back(name.substr(0, 1) + std::to_string(v));
  });
  n(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "added 1"}));
  calls.clear();
  n(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));
}

TEST(Notification, ARemovedHandlerIsNotCalledLaterInTheSameRaiseOrInANestedOne) {
  Notification<> n;
  int first = 0, second = 0, depth = 0;
  int secondId = 0;
  n.Add([&] {
    ++first;
    n.Remove(secondId);
    if (depth++ == 0) n();  // raising from a handler
  });
  secondId = n.Add([&] { ++second; });
  n();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(n.empty());
  n.Remove(12345);  // unknown ids are ignored
  n();
  EXPECT_EQ(first, 3);
}

}  // namespace
