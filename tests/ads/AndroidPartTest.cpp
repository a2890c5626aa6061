/*
 * Runs the Android ad part behind the façade against a fake Java SDK and checks the callbacks,
 * events, stored values and analytics that come out. A test scripts the fake's outcomes, requests
 * an ad, then calls Join, which waits for the SDK thread, and Step, which runs a frame in which
 * queued answers reach the caller. The order matters: a Step before Join may find nothing queued
 * yet. Pacing follows the fixture's `now`, while timers such as the native retry follow the time
 * passed to Step.
 */
#include <gtest/gtest.h>

#include <thread>

#include "AdsFixture.h"
#include "EventLog.h"
#include "ads/android/AdsAndroidPart.h"
#include "ads/android/QxAndroidBridge2.h"
#include "ads/android/ROZAVListener2.h"
#include "shell/Events.h"

namespace {

class AndroidPartTest : public AdsTest {
 protected:
  // An initialised Android part behind a façade, interval `interTime`.
  GameAdsManager* Facade(int interTime = 15) {
    part = std::make_shared<AdsAndroidPart>();
    GameAdsManager* ads = MakeFacade(part);
    ads->OnGameAdsInit("", "", "", "", "", interTime);
    // Join waits for what the init call started on the SDK thread and Step lets the main thread
    // take it in, so a test begins from a settled state. Without the SDK there is no proxy to wait
    // for.
    if (proxy) proxy->Join();
    Step();
    return ads;
  }
  std::shared_ptr<AdsAndroidPart> part;
};

TEST_F(AndroidPartTest, RewardEarnedOnTheSdkThreadIsHandedToTheMainThread) {
  InstallAndroidSdk()->videoReady = true;
  proxy->videoOutcome = [](FakeRozavProxy& p) {
    p.adListener->onShowVideoSuccess();
    p.adListener->onRewarded(true);
    p.adListener->onVideoClosed();
  };
  GameAdsManager* ads = Facade();
  // The close event is watched too, so the name check below also proves its absence: onVideoClosed
  // after an earned reward adds neither an event nor a second answer.
  EventLog log({Events::Event_Video_Show, Events::Event_AdsVideo_End, Events::Event_AdsVideo_Close});
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::pair<bool, std::thread::id>> results;
  int started = 0;
  auto play = std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext, 5);
  ads->ShowReward([&] { ++started; }, [&](bool r) { results.push_back({r, std::this_thread::get_id()}); }, play);

  // The SDK delivers while the main thread keeps running frames.
  ASSERT_TRUE(StepUntilReal([&] { return !results.empty(); }));
  proxy->Join();
  // Two more frames give a duplicate answer time to appear before the size is checked.
  Step(2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].first);
  EXPECT_EQ(results[0].second, mainThread);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"event_video_show", "event_adsvideo_end"}));
  for (auto& e : log.entries) EXPECT_EQ(e.thread, mainThread) << e.name;
  EXPECT_EQ(rw::Prefs::GetInt("totalPlayRewardCount"), 1);
  EXPECT_EQ(rw::Prefs::GetString("key_Interstitialtime"), std::to_string(now)) << "a watched video restarts pacing";
  const auto* done = captured->Find("DV_C_skip");
  ASSERT_TRUE(done);
  // The 5 given to AdsPlayEvt above returns as the text "5" in the dictionary.
  EXPECT_EQ(done->dict, (AnalyticsDict{{"DV_C_skip", "5"}, {"DV_C_skip_1", ""}}));
}

TEST_F(AndroidPartTest, AVideoThatFailsToShowAnswersNotEarnedOnce) {
  InstallAndroidSdk()->videoReady = true;
  proxy->videoOutcome = [](FakeRozavProxy& p) {
    p.adListener->onShowVideoFailure(-2, "no fill");
    p.adListener->onRewarded(true);  // a late stray outcome belongs to no show
  };
  GameAdsManager* ads = Facade();
  EventLog log({Events::Event_AdsVideo_Close, Events::Event_AdsVideo_End});
  std::vector<bool> results;
  ads->ShowReward([&](bool r) { results.push_back(r); }, std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext));
  proxy->Join();
  Step(2);
  // The stray onRewarded(true) arrives after the failure has settled the request, so the list
  // holds one false and no true.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(log.Names(), std::vector<std::string>{"event_adsvideo_close"});
  EXPECT_TRUE(captured->Find("DV_F_skip"));
  // HasKey tells a counter that was never written from one stored as 0.
  EXPECT_FALSE(rw::Prefs::HasKey("totalPlayRewardCount"));
}

TEST_F(AndroidPartTest, NoVideoReadyFailsThroughTheMainThreadQueue) {
  InstallAndroidSdk();
  GameAdsManager* ads = Facade();
  EventLog log({Events::Event_AdsVideo_Close});
  std::vector<bool> results;
  // The call goes straight to the part, so what is tested is the part's own refusal and not a
  // check made by the façade.
  part->AdsShowReward([&](bool r) { results.push_back(r); }, std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext));
  EXPECT_TRUE(results.empty()) << "the answer waits for the main thread's pass";
  Step();
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(log.Count("event_adsvideo_close"), 1);
  EXPECT_TRUE(captured->Find("DV_F_skip"));
  // The refusal comes before the SDK is told to show anything.
  EXPECT_EQ(proxy->CountCalls("showRewardVideo"), 0);
  (void)ads;
}

TEST_F(AndroidPartTest, InterstitialPacingCountsFromTheLastCloseAndSurvivesARestart) {
  auto file = dataDir() / "prefs.sqlite";
  // A file replaces the in-memory store here because the pacing time has to outlive the closing
  // and reopening of Prefs. With T as the starting time and an interval of 15, the first check
  // stores T, the show at T+15 passes and its close stores T+15. After the restart T+25 is 10
  // seconds later and is dropped, and T+30 is exactly 15 later and passes.
  rw::Prefs::Open(file);
  InstallAndroidSdk()->interReady = true;
  proxy->interOutcome = [](FakeRozavProxy& p) {
    p.adListener->onShowInterSuccess();
    p.adListener->onClosedInter(true);
  };
  GameAdsManager* ads = Facade(15);
  auto inter = [] { return std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel); };

  ads->ShowInter(inter());  // the first check starts the clock
  EXPECT_EQ(proxy->CountCalls("showInter"), 0);
  now += 15;
  ads->ShowInter(inter());  // equality passes
  proxy->Join();
  Step();
  EXPECT_EQ(proxy->CountCalls("showInter"), 1);
  EXPECT_EQ(rw::Prefs::GetInt("totalPlayInterCount"), 1);

  // Restart: a new process reads the clock the close restarted.
  world_.reset();
  QXWrapper::Reset();
  rw::Prefs::Close();
  rw::Prefs::Open(file);
  world_ = std::make_unique<rw::World>();
  ads = Facade(15);
  now += 10;
  int started = 0, ended = 0;
  // Entries from the first show would otherwise satisfy or spoil the Inter_Show_Start checks
  // below.
  captured->entries.clear();
  ads->ShowInter([&] { ++started; }, [&] { ++ended; }, inter());
  // A paced-out request still runs both callbacks, and does so inside the call: no Step has
  // happened since ShowInter.
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(proxy->CountCalls("showInter"), 1) << "dropped inside the interval";
  EXPECT_FALSE(captured->Find("Inter_Show_Start"));
  now += 5;
  ads->ShowInter(inter());
  proxy->Join();
  Step();
  EXPECT_EQ(proxy->CountCalls("showInter"), 2);
  EXPECT_TRUE(captured->Find("Inter_Show_Start"));
}

TEST_F(AndroidPartTest, AWatchedVideoDelaysTheNextInterstitial) {
  InstallAndroidSdk()->videoReady = true;
  proxy->interReady = true;
  proxy->videoOutcome = [](FakeRozavProxy& p) { p.adListener->onRewarded(true); };
  GameAdsManager* ads = Facade(15);
  // The clock starts at T and the reward at T+20 moves it there. The interstitial at T+25 is then
  // 5 seconds after the last ad, under the interval of 15; counted from T it would be 25 and would
  // show.
  part->RefreshShowInterTime();
  now += 20;
  ads->ShowReward([](bool) {}, std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext));
  proxy->Join();
  Step();
  now += 5;
  ads->ShowInter(std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel));
  EXPECT_EQ(proxy->CountCalls("showInter"), 0);
}

TEST_F(AndroidPartTest, InterstitialCallbacksRunWhenTheSdkShowsAndCloses) {
  InstallAndroidSdk()->interReady = true;
  proxy->interOutcome = [](FakeRozavProxy& p) {
    // This is the other "shown" callback of the listener; the remaining interstitial tests use
    // onShowInterSuccess. Both have to run the start callback.
    p.adListener->onShowInterVideoSuccess();
    p.adListener->onClosedInter(true);
  };
  GameAdsManager* ads = Facade(15);
  // Without this call the first ShowInter would merely start the pacing clock and show nothing.
  part->RefreshShowInterTime();
  now += 30;
  EventLog log({Events::Event_Inter_Show, Events::Event_Inter_Close});
  std::vector<std::string> seen;
  ads->ShowInter([&] { seen.push_back("start"); }, [&] { seen.push_back("end"); },
                 std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel));
  proxy->Join();
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"event_inter_show", "event_inter_close"}));
  EXPECT_EQ(rw::Prefs::GetString("key_Interstitialtime"), std::to_string(now));
}

TEST_F(AndroidPartTest, AFailedNativeRequestIsRetriedEverySecondUntilItLoads) {
  // Two failures and then a success make three loads in total, and one render for the load that
  // succeeded.
  InstallAndroidSdk()->nativeFailures = 2;
  Facade();  // the first load is part of the start
  EXPECT_EQ(proxy->CountCalls("loadNativeAd 600x435"), 1);
  // At 0.05 s a frame, 120 rounds are 6 s of game time, ample for two retries a second apart. The
  // bound turns a missing retry into a failed count instead of an endless loop. Join precedes the
  // frame so that a failure has been reported before the timer moves on.
  for (int i = 0; i < 120 && proxy->CountCalls("loadNativeAd") < 3; ++i) {
    proxy->Join();
    Step(1, 0.05f);
  }
  proxy->Join();
  EXPECT_EQ(proxy->CountCalls("loadNativeAd"), 3);
  EXPECT_EQ(proxy->CountCalls("renderNativeAd"), 1);
  EXPECT_TRUE(QXWrapper::IsNativeReady);
  part->AdsShowNative(0, 0);
  EXPECT_EQ(proxy->CountCalls("showNativeAd 75,225"), 1);
}

TEST_F(AndroidPartTest, WithoutTheSdkEveryCallIsLoggedAndNothingIsReady) {
  GameAdsManager* ads = Facade();
  EXPECT_TRUE(log().Contains("Cannot Find com.rozav.plugin.listener.QXProxyNativeListener"));
  // Start-up lines are dropped so that the count below covers just the calls that follow.
  log().Clear();
  EXPECT_FALSE(ads->IsRewardReady());
  EXPECT_FALSE(ads->IsInterReady());
  ads->ShowBanner(true);
  EXPECT_EQ(QXWrapper::GetUserId(), "");
  // Four calls since the clear (IsRewardReady, IsInterReady, ShowBanner, GetUserId) give four
  // lines, and the creation of the bridge gives the fifth.
  int fails = log().Count(rw::LogLevel::Info, "qx AndroidBridge not exit java.lang.ClassNotFoundException: "
                                             "com.rozav.plugin.ROZAVProxy\n\tat java.lang.Class");
  EXPECT_EQ(fails, 5) << "the bridge's creation tried to resolve the proxy too";
  for (const char* line : {"qx isVideoAdReady", "qx isInterAdReady", "qx showBanner", "qx getUserId"})
    EXPECT_TRUE(log().Contains(line)) << line;
  // Starting from true means that a callback which never runs fails the test. The play event is
  // null, so the failure path must work without one.
  bool result = true;
  ads->ShowReward([&](bool r) { result = r; }, nullptr);
  Step();
  EXPECT_FALSE(result);
}

TEST_F(AndroidPartTest, ListenerLogsCallbacksAndRedPacketsBecomeEvents) {
  InstallAndroidSdk();
  Facade();
  auto listener = QXWrapper::qxAndroidBridge2().listener2();
  ASSERT_TRUE(listener);
  // The cast gives the address of the listener's QXProxyADListener base, which is what the proxy
  // holds; with several bases it may differ from the address of the whole object.
  EXPECT_EQ(proxy->adListener.get(), static_cast<QXProxyADListener*>(listener.get()));
  listener->onRequestInterFailure(3, "no fill");
  EXPECT_TRUE(log().Contains(std::string(26, '*') + "-onRequestInterFailure-" + std::string(23, '*') +
                             " pCode = 3, pErrorMsg = no fill"));
  listener->onRewarded(false);
  EXPECT_EQ(log().Count(rw::LogLevel::Error, "qx onRewarded False"), 1);

  QXWrapper::SetQXV4RPEventListener();
  ASSERT_TRUE(proxy->rpListener);
  EXPECT_TRUE(log().Contains("qx QXV4RPEventListener init..."));
  // Clearing here leaves the red packet events alone in the list, so Ids can be compared as a
  // whole.
  captured->entries.clear();
  // The four calls yield three events: show gives red_packets_show, a close with 1 gives
  // get_packets, a close with 0 gives abandon_packets, and a close with 5 gives nothing. The first
  // argument, 2, becomes the text "2" under pockets_type.
  proxy->OnSdkThread([](FakeRozavProxy& p) {
    p.rpListener->show(2);
    p.rpListener->close(2, 1);
    p.rpListener->close(2, 0);
    p.rpListener->close(2, 5);
  });
  proxy->Join();
  EXPECT_TRUE(captured->entries.empty()) << "analytics wait for the main thread";
  Step();
  EXPECT_EQ(captured->Ids(), (std::vector<std::string>{"red_packets_show", "get_packets", "abandon_packets"}));
  EXPECT_EQ(captured->entries[0].dict, (AnalyticsDict{{"pockets_type", "2"}}));
}

}  // namespace

namespace {

// Every path of a request with callbacks, through the façade or straight to the part,
// runs the start callback once and then the answer once, however the SDK behaves.
TEST_F(AndroidPartTest, EveryRequestIsAnsweredExactlyOnce) {
  using Outcome = std::function<void(FakeRozavProxy&)>;
  // One row of the table. `inter` picks an interstitial over a video, `viaFacade` picks the façade
  // over the part, `ready` sets both of the fake's ready flags, and `paced` keeps the request
  // inside the pacing interval. `seen` is the full expected callback order.
  struct Case {
    const char* name;
    bool inter, viaFacade, sdk, ready, paced;
    Outcome outcome;
    std::vector<std::string> seen;
  };
  auto interFails = [](FakeRozavProxy& p) { p.adListener->onShowInterVideoFailure(-1, "no fill"); };
  auto interShows = [](FakeRozavProxy& p) {
    p.adListener->onShowInterSuccess();
    p.adListener->onClosedInter(true);
  };
  // In the two rows without the SDK `ready` changes nothing, since there is no proxy to carry it.
  const Case cases[] = {
      {"video not ready, façade", false, true, true, false, false, nullptr, {"start", "false"}},
      {"video not ready, part", false, false, true, false, false, nullptr, {"start", "false"}},
      {"video earned", false, true, true, true, false,
       [](FakeRozavProxy& p) {
         p.adListener->onShowVideoSuccess();
         p.adListener->onRewarded(true);
         p.adListener->onVideoClosed();
       },
       {"start", "true"}},
      {"video failed to show", false, true, true, true, false,
       [](FakeRozavProxy& p) { p.adListener->onShowVideoFailure(-2, "no fill"); }, {"start", "false"}},
      {"video closed with no outcome", false, true, true, true, false,
       [](FakeRozavProxy& p) {
         p.adListener->onShowVideoSuccess();
         p.adListener->onVideoClosed();
       },
       {"start", "false"}},
      {"video without the SDK", false, false, false, true, false, nullptr, {"start", "false"}},
      {"interstitial not ready, SDK fails the show", true, true, true, false, false, interFails, {"start", "end"}},
      {"interstitial not ready, SDK shows it anyway", true, true, true, false, false, interShows, {"start", "end"}},
      {"interstitial paced out", true, true, true, true, true, interShows, {"start", "end"}},
      {"interstitial shown and closed", true, true, true, true, false, interShows, {"start", "end"}},
      {"interstitial failed", true, true, true, true, false, interFails, {"start", "end"}},
      {"interstitial without the SDK", true, false, false, true, false, nullptr, {"start", "end"}},
  };
  for (const Case& c : cases) {
    // Each row gets a new world and empty registries. The world goes first, as its parts may still
    // use the SDK; the proxy is cleared so that a row without the SDK does not join the one left
    // from the row before.
    world_.reset();
    ResetSdks();
    proxy.reset();
    world_ = std::make_unique<rw::World>();
    if (c.sdk) {
      InstallAndroidSdk();
      proxy->videoReady = proxy->interReady = c.ready;
      proxy->videoOutcome = proxy->interOutcome = c.outcome;
    }
    GameAdsManager* ads = Facade(15);
    // The pacing clock is set to `now`. A paced row then asks 0 seconds later, inside the interval
    // of 15, and the others ask 100 seconds later.
    part->RefreshShowInterTime();
    if (!c.paced) now += 100;
    std::vector<std::string> seen;
    AdsAction start = [&] { seen.push_back("start"); };
    if (c.inter) {
      AdsAction end = [&] { seen.push_back("end"); };
      auto play = std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel);
      if (c.viaFacade) ads->ShowInter(start, end, play);
      else part->AdsShowInter(start, end, play);
    } else {
      AdsCallback<bool> result = [&](bool r) { seen.push_back(r ? "true" : "false"); };
      auto play = std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext);
      if (c.viaFacade) ads->ShowReward(start, result, play);
      else part->AdsShowReward(start, result, play);
    }
    // One round would do for a single answer; the further rounds would bring out a callback that
    // runs twice.
    for (int i = 0; i < 3; ++i) {
      if (proxy) proxy->Join();
      Step();
    }
    // Comparing the whole list checks order and count together: a missing, repeated or swapped
    // callback fails the row.
    EXPECT_EQ(seen, c.seen) << c.name;
  }
}

// The SDK's callbacks do not say whose show they end: a second request while one shows
// is refused at once, and the first keeps its own callbacks and outcome.
TEST_F(AndroidPartTest, ARequestWhileAnAdShowsIsRefusedAndTheFirstKeepsItsOutcome) {
  // No outcome is scripted, so a shown ad stays open until the test sends its callbacks through
  // OnSdkThread. That gives the second request an ad to collide with.
  InstallAndroidSdk()->videoReady = true;
  proxy->interReady = true;
  GameAdsManager* ads = Facade(15);
  part->RefreshShowInterTime();
  now += 100;
  std::vector<std::string> seen;
  auto video = std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext);
  ads->ShowReward([&] { seen.push_back("A start"); }, [&](bool r) { seen.push_back(r ? "A true" : "A false"); }, video);
  ads->ShowReward([&] { seen.push_back("B start"); }, [&](bool r) { seen.push_back(r ? "B true" : "B false"); }, video);
  // B is answered inside its own call, before any frame. A has no entry yet because its start
  // callback waits for the SDK to report the video as shown.
  EXPECT_EQ(seen, (std::vector<std::string>{"B start", "B false"}));
  proxy->OnSdkThread([](FakeRozavProxy& p) {
    p.adListener->onShowVideoSuccess();
    p.adListener->onRewarded(true);
  });
  proxy->Join();
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"B start", "B false", "A start", "A true"}));
  // B was turned away before it reached the SDK.
  EXPECT_EQ(proxy->CountCalls("showRewardVideo"), 1);

  seen.clear();
  now += 100;  // past the pacing the watched video restarted
  auto inter = std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel);
  ads->ShowInter([&] { seen.push_back("C start"); }, [&] { seen.push_back("C end"); }, inter);
  proxy->OnSdkThread([](FakeRozavProxy& p) { p.adListener->onShowInterSuccess(); });
  proxy->Join();
  Step();
  // C has reported its start but not its close, so it still holds the screen and D gets start and
  // end at once, without a show.
  ads->ShowInter([&] { seen.push_back("D start"); }, [&] { seen.push_back("D end"); }, inter);
  EXPECT_EQ(seen, (std::vector<std::string>{"C start", "D start", "D end"})) << "C is still on screen";
  proxy->OnSdkThread([](FakeRozavProxy& p) { p.adListener->onClosedInter(true); });
  proxy->Join();
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"C start", "D start", "D end", "C end"}));
  EXPECT_EQ(proxy->CountCalls("showInter"), 1);
}

// A request that failed before its video must not start with someone else's video.
TEST_F(AndroidPartTest, AFailedRequestsStartCallbackDoesNotRunDuringALaterVideo) {
  // videoReady is left unset, so A fails before any video is shown; its start callback runs all
  // the same, followed by false.
  InstallAndroidSdk();
  GameAdsManager* ads = Facade();
  std::vector<std::string> seen;
  auto video = std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext);
  part->AdsShowReward([&] { seen.push_back("A start"); }, [&](bool r) { seen.push_back(r ? "A true" : "A false"); },
                      video);
  // A's answer is delivered here, before B is requested, so the two requests do not overlap.
  Step();
  proxy->videoReady = true;
  proxy->videoOutcome = [](FakeRozavProxy& p) {
    p.adListener->onShowVideoSuccess();
    p.adListener->onRewarded(true);
  };
  ads->ShowReward([&] { seen.push_back("B start"); }, [&](bool r) { seen.push_back(r ? "B true" : "B false"); }, video);
  proxy->Join();
  Step(2);
  // B's onShowVideoSuccess runs B's start callback alone. A start callback kept from the failed
  // request would show up as a second "A start".
  EXPECT_EQ(seen, (std::vector<std::string>{"A start", "A false", "B start", "B true"}));
}

}  // namespace
