/*
 * Drives the event bus with small listeners and checks which of them are reached, in what order
 * and with what payload. Recorder components append to a list owned by the fixture, so one
 * comparison shows both order and content. Raises go through BaseEvent::TriggerEvent or straight
 * to EventManager, and delivery is synchronous: results are compared right after the raise,
 * without stepping a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shell/BaseEvent.h"
#include "shell/EventManager.h"
#include "shell/Events.h"
#include "shell/GameEvent.h"
#include "platform/serialize/TypeRegistry.h"
#include "support/TestWorld.h"

using namespace rw;

namespace {

// Records what it receives under a name given per test.
class Recorder : public BaseEvent {
 public:
  // Must be set before an event arrives, as the handler writes through it unchecked; Make does so.
  std::vector<std::string>* calls = nullptr;
  std::string tag;
  void Listen(const std::string& evt) {
    AddEventListener(evt, [this](const std::any& data) {
      // The type is checked before the cast because any_cast by value throws on a mismatch.
      // to_string prints six decimals, so 0.5f becomes "0.500000".
      std::string payload = !data.has_value()                ? "none"
                            : data.type() == typeid(float)   ? std::to_string(std::any_cast<float>(data))
                                                             : "other";
      calls->push_back(tag + ":" + payload);
    });
  }
};

RW_COMPONENT(Recorder, BaseEvent, f) {}

// The bus is process-wide: each test uses its own event names.
class EventBusTest : public test::TestWorld {
 protected:
  Recorder* Make(const std::string& tag) {
    auto* r = world().CreateGameObject(tag)->AddComponent<Recorder>();
    r->calls = &calls;
    r->tag = tag;
    return r;
  }
  std::string Name() const {
    return std::string("test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  std::vector<std::string> calls;
};

TEST_F(EventBusTest, DeliversToListenersInRegistrationOrderWithPayload) {
  // "b" registers before "a" so that delivery sorted by tag would fail the comparison.
  Make("b")->Listen(Name());
  Make("a")->Listen(Name());
  BaseEvent::TriggerEvent(Name(), 0.5f);
  BaseEvent::TriggerEvent(Name());
  EXPECT_EQ(calls, (std::vector<std::string>{"b:0.500000", "a:0.500000", "b:none", "a:none"}));
}

TEST_F(EventBusTest, SecondHandlerForANameIsIgnoredAndRegisteredOnce) {
  Recorder* r = Make("r");
  r->Listen(Name());
  int second = 0;
  // The listener keeps its first handler for the name and stays in the list once. No warning
  // appears, unlike a repeated direct call to EventManager::AddListener.
  r->AddEventListener(Name(), [&](const std::any&) { ++second; });
  BaseEvent::TriggerEvent(Name());
  EXPECT_EQ(calls, std::vector<std::string>{"r:none"});
  EXPECT_EQ(second, 0);
  EXPECT_EQ(EventManager::ListennerDictionary.at(Name())->size(), 1u);
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(EventBusTest, RegisteringTheSameListenerTwiceWarnsAndReturnsFalse) {
  Recorder* r = Make("r");
  EXPECT_TRUE(EventManager::AddListener(r, Name()));
  EXPECT_FALSE(EventManager::AddListener(r, Name()));
  EXPECT_EQ(log().Count(LogLevel::Warning,
                        "Event Manager: Listener: Recorder is already in list for event: " + Name()),
            1);
  EXPECT_FALSE(EventManager::AddListener(nullptr, Name()));
}

TEST_F(EventBusTest, DestroyedListenerIsNoLongerReached) {
  Recorder* gone = Make("gone");
  gone->Listen(Name());
  Make("kept")->Listen(Name());
  Destroy(gone->gameObject());
  // A frame passes between Destroy and the raise, so nothing is claimed here about a raise within
  // the same frame.
  Step();
  BaseEvent::TriggerEvent(Name());
  EXPECT_EQ(calls, std::vector<std::string>{"kept:none"});
}

TEST_F(EventBusTest, ListenerFreedWithoutUnregisteringIsSkipped) {
  // A listener that is not a behaviour and never unregisters.
  struct Plain : IEventListener {
    int* hits;
    explicit Plain(int* h) : hits(h) {}
    bool HandleEvent(IEvent&) override { return ++*hits, true; }
  };
  int hits = 0;
  auto p = std::make_unique<Plain>(&hits);
  EventManager::AddListener(p.get(), Name());
  // The bus was given a raw pointer and is not told of this. The counter lives outside the object
  // so that it can still be read.
  p.reset();
  GameEvent evt(Name(), {});
  EXPECT_TRUE(EventManager::TriggerEvent(evt));
  EXPECT_EQ(hits, 0);
  // The raise dropped the dead entry but kept the name's list, which is why at() does not throw.
  EXPECT_TRUE(EventManager::ListennerDictionary.at(Name())->empty());
}

TEST_F(EventBusTest, TriggerReturnsWhetherTheNameWasEverRegistered) {
  GameEvent evt(Name(), {});
  EXPECT_FALSE(EventManager::TriggerEvent(evt));
  Recorder* r = Make("r");
  r->Listen(Name());
  r->RemoveEventListener();
  // The name stays known after its last listener has left, so the result says nothing about
  // whether a handler ran.
  EXPECT_TRUE(EventManager::TriggerEvent(evt));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, NamesAreCaseSensitive) {
  Make("r")->Listen(Events::Event_Update_Coin);
  BaseEvent::TriggerEvent("event_update_coin");
  EXPECT_TRUE(calls.empty());
  // Shows that the listener was live, so the empty list above is due to letter case alone.
  BaseEvent::TriggerEvent(Events::Event_Update_Coin);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventBusTest, ListenerAddedDuringDispatchIsCalledFromTheNextRaise) {
  Recorder* late = Make("late");
  Recorder* first = Make("first");
  // This handler runs on both raises and calls Listen twice; the second call is ignored because
  // late already has a handler, hence a single "late:none".
  first->AddEventListener(Name(), [&](const std::any&) {
    calls.push_back("first");
    late->Listen(Name());
  });
  BaseEvent::TriggerEvent(Name());
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  BaseEvent::TriggerEvent(Name());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late:none"}));
}

TEST_F(EventBusTest, HandlerExceptionLeavesTriggerAndSkipsLaterListeners) {
  Make("thrower")->AddEventListener(Name(), [](const std::any&) { throw std::runtime_error("boom"); });
  Make("after")->Listen(Name());
  EXPECT_THROW(BaseEvent::TriggerEvent(Name()), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
