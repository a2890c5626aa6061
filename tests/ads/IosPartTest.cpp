/*
 * Runs AdsIosPart against FakeIosNative and checks what one ad request leads to: native calls, bus
 * events, caller callbacks, analytics and stored preferences. The usual path is a show request on
 * the main thread, then IOSListener events raised on the native thread, then Settle, which lets
 * the main thread handle them; assertions come after that. The last two tests need no façade and
 * exercise IOSBridge's JSON conversion and its cached list of disabled ad points.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdsFixture.h"
#include "EventLog.h"
#include "FakeIosNative.h"
#include "ads/ios/AdsIosPart.h"
#include "ads/ios/IOSBridge.h"
#include "ads/ios/IOSListener.h"
#include "shell/Events.h"

using namespace QXiOSSDK;

namespace {

// Holds the native fake and the part under test. Both stay null until Facade is called, so a test
// calls it first.
class IosPartTest : public AdsTest {
 protected:
  GameAdsManager* Facade() {
    native = std::make_shared<FakeIosNative>();
    // The fake is installed before the part is created and initialised, so that whatever these ask
    // of the native side reaches it.
    QXiOSNative::Install(native);
    part = std::make_shared<AdsIosPart>();
    GameAdsManager* ads = MakeFacade(part);
    ads->OnGameAdsInit("", "", "", "", "", 0);
    part->RefreshShowInterTime();
    // Puts 100 between the last interstitial time and the present. That is past the fake's default
    // pacing of 15 but inside the 200 that one test sets to force a refusal.
    now += 100;
    return ads;
  }
  // Lets the native thread finish and the main thread run what it posted.
  void Settle() {
    // Joining first guarantees that the callbacks have finished posting; stepping first could run
    // the main thread before there was anything to handle.
    native->Join();
    Step();
  }
  void TearDown() override {
    // The worker may still be raising events, so it has to end before the fixture takes down what
    // they reach.
    if (native) native->Join();
    AdsTest::TearDown();
  }
  std::shared_ptr<FakeIosNative> native;
  std::shared_ptr<AdsIosPart> part;
};

TEST_F(IosPartTest, InterstitialShowAndCloseRaiseTheEventsInOrder) {
  GameAdsManager* ads = Facade();
  EventLog log({Events::Event_Loading_Show, Events::Event_AdsShow_Result, Events::Event_Inter_Show,
                Events::Event_Inter_Close});
  std::vector<std::string> seen;
  // Set before the request, because the fake reads it inside showIntersitial.
  native->interOutcome = [] { IOSListener::OnIntersitialShow.Raise(true); };
  ads->ShowInter([&] { seen.push_back("start"); }, [&] { seen.push_back("end"); },
                 std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel));
  Settle();
  native->OnNativeThread([] { IOSListener::OnIntersitialClose.Raise(); });
  Settle();
  // The request raises the first two events, the native show report the next two, and the close
  // the last two. The cover is thus lifted when the ad appears, while the ad result turns false
  // only at the close.
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"event_loading_show=true", "event_adsshow_result=true",
                                                   "event_loading_show=false", "event_inter_show",
                                                   "event_adsshow_result=false", "event_inter_close"}));
  // The callbacks were raised on the native thread, so equality proves that the part moved them to
  // the main thread before touching the bus.
  for (auto& e : log.entries) EXPECT_EQ(e.thread, std::this_thread::get_id()) << e.name;
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(captured->Ids(), (std::vector<std::string>{"Inter_Show_Start", "Insert_S_level", "DV_S_all",
                                                       "Inter_Show_Sucess", "Insert_C_level", "DV_C_all"}));
  EXPECT_EQ(part->adsStatisticses.at(AdsType::Inter).GetShow(), 1);
  EXPECT_TRUE(part->curPlayAdsList.empty());
  // Facade moved now on by 100 after its own refresh, so a value equal to now was written by this
  // play.
  EXPECT_EQ(rw::Prefs::GetString("key_Interstitialtime"), std::to_string(now));
}

// Every way a shown ad can fail lifts the cover and answers the caller, so nothing waits
// for a later ad; none of them restarts the pacing clock or counts a watched video.
TEST_F(IosPartTest, FailedAdsLiftTheCoverAndAnswerTheCaller) {
  struct Case {
    const char* name;
    bool inter;                       // an interstitial, else a rewarded video
    std::function<void()> native;     // what the native side reports after the show
    std::vector<std::string> events;  // bus events after the show request's own
    std::vector<std::string> seen;    // the caller's callbacks
    std::vector<std::string> stats;   // analytics after the show request's own
  };
  const Case cases[] = {
      {"interstitial not shown", true, [] { IOSListener::OnIntersitialShow.Raise(false); },
       {"event_loading_show=false", "event_adsshow_result=false"}, {"start", "end"}, {"Insert_F_level", "DV_F_all"}},
      {"interstitial video failed", true, [] { IOSListener::OnIntersitialPlayVideoFail.Raise(); },
       {"event_loading_show=false", "event_adsshow_result=false"}, {"start", "end"}, {}},
      {"video closed early", false,
       [] {
         // The video did start, so the start event and the DV_S stages are expected, but closing
         // with false gives "reward false" and event_adsvideo_close. An earned video ends in
         // event_adsvideo_end instead.
         IOSListener::OnRewardVedioPlayVideoStart.Raise();
         IOSListener::OnRewardVedioClose.Raise(false);
       },
       {"event_video_show", "event_loading_show=false", "event_adsshow_result=false", "event_adsvideo_close"},
       {"start", "reward false"}, {"DV_S_skip", "DV_S_all"}},
      {"video failed to play", false, [] { IOSListener::OnRewardVedioPlayVideoFail.Raise(); },
       {"event_loading_show=false", "event_adsshow_result=false"}, {"start", "reward false"}, {}},
  };
  Facade();
  // Kept from before the cases run and compared after them, so a write by any single failure would
  // show.
  const std::string clock = rw::Prefs::GetString("key_Interstitialtime");
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    auto play = std::make_shared<AdsPlayEvt>(c.inter ? AdsPosType::InterstitialLevel : AdsPosType::VideoNext);
    if (c.inter)
      part->AdsShowInter([&] { seen.push_back("start"); }, [&] { seen.push_back("end"); }, play);
    else
      part->AdsShowReward([&] { seen.push_back("start"); },
                          [&](bool r) { seen.push_back(r ? "reward true" : "reward false"); }, play);
    // Cleared after the request, and the log below is created after it too, so both hold only what
    // the native report causes. The seen list starts earlier and covers the whole flow.
    captured->entries.clear();
    EventLog log({Events::Event_Loading_Show, Events::Event_AdsShow_Result, Events::Event_Inter_Show,
                  Events::Event_Inter_Close, Events::Event_Video_Show, Events::Event_AdsVideo_Close,
                  Events::Event_AdsVideo_End});
    native->OnNativeThread(c.native);
    Settle();
    EXPECT_EQ(log.Names(), c.events) << c.name;
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_EQ(captured->Ids(), c.stats) << c.name;
    // Testing for an empty list first keeps stats[0] valid. Only the "interstitial not shown" case
    // matches, and only there is the play list expected to empty itself.
    if (!c.stats.empty() && c.stats[0] == "Insert_F_level")
      EXPECT_TRUE(part->curPlayAdsList.empty()) << c.name << ": the failed play is dropped";
    EXPECT_TRUE(part->iosRewardQueue.empty()) << c.name << ": no result waits for a later video";
    // Left as the native side leaves them: a start that never came, a video not finished.
    part->rewardPlayStartQueue.Clear();
    // The cases share one part, so a play left here would still be current when the next case
    // makes its request.
    part->curPlayAdsList.clear();
  }
  EXPECT_EQ(rw::Prefs::GetString("key_Interstitialtime"), clock);
  EXPECT_FALSE(rw::Prefs::HasKey("totalPlayRewardCount"));
}

// A request that ends before any advert shows still answers its caller, at once.
TEST_F(IosPartTest, InterstitialsThatCannotShowEndTheCallersFlowAtOnce) {
  Facade();
  auto inter = [] { return std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel); };
  std::vector<std::string> seen;
  auto start = [&] { seen.push_back("start"); };
  auto end = [&] { seen.push_back("end"); };
  // Only 100 has passed since the last interstitial, so a pacing of 200 refuses the request before
  // the native side is asked to show.
  native->pacing = 200;
  part->AdsShowInter(start, end, inter());
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "end"})) << "inside the native interval";
  EXPECT_TRUE(native->Calls().empty());

  seen.clear();
  // With 100 passed and 15 required, pacing no longer refuses, which leaves readiness as the only
  // reason to fail.
  native->pacing = 15;
  native->interReady = false;
  // The form without callbacks reports the failure as well: two requests give two analytics
  // entries. The paced refusal above added none, as the list below is exact.
  part->AdsShowInter(inter());
  part->AdsShowInter(start, end, inter());
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "end"})) << "none ready";
  EXPECT_EQ(captured->Ids(),
            (std::vector<std::string>{"Inter_Load_Failed_After_Request", "Inter_Load_Failed_After_Request"}));

  seen.clear();
  native->interReady = true;
  // This request goes to the native side and stays open, since no interOutcome is set. "A start"
  // is missing from the next check because it waits for the native show report, whereas the
  // refused second caller hears both callbacks at once.
  part->AdsShowInter([&] { seen.push_back("A start"); }, [&] { seen.push_back("A end"); }, inter());
  part->AdsShowInter(start, end, inter());
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "end"})) << "while another shows";
  native->OnNativeThread([] {
    IOSListener::OnIntersitialShow.Raise(true);
    IOSListener::OnIntersitialClose.Raise();
  });
  Settle();
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "end", "A start", "A end"}));
  // Of the five requests in this test only A's reached the native show.
  EXPECT_EQ(native->Calls(), std::vector<std::string>{"showIntersitial"});
}

TEST_F(IosPartTest, RewardedVideoNotReadyAnswersNotEarnedAndReportsTheFailedStage) {
  Facade();
  native->videoReady = false;
  std::vector<std::string> seen;
  part->AdsShowReward([&] { seen.push_back("start"); }, [&](bool r) { seen.push_back(r ? "true" : "false"); },
                      std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext));
  Step(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"start", "false"}));
  EXPECT_EQ(captured->Ids(), (std::vector<std::string>{"DV_F_skip", "DV_F_all"}));
  // The caller has already been told false, so an entry left here would let a later video answer
  // it again.
  EXPECT_TRUE(part->iosRewardQueue.empty());
}

TEST_F(IosPartTest, TheSameRewardCallbackQueuedTwiceIsCalledOnce) {
  Facade();
  EventLog log({Events::Event_Video_Show, Events::Event_AdsVideo_End});
  std::vector<bool> results;
  // One AdsCallback object is passed to both requests so that the part can recognise the repeat;
  // the queue then holds one entry, not two.
  AdsCallback<bool> cb([&](bool r) { results.push_back(r); });
  auto play = std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext, 5);
  part->AdsShowReward(cb, play);
  part->AdsShowReward(cb, play);
  EXPECT_EQ(part->iosRewardQueue.size(), 1u);
  int other = 0;
  // The sum shows both the value and the number of calls: false adds 1 and true adds 100, so 1
  // means exactly one refusal.
  part->AdsShowReward([&](bool r) { other += r ? 100 : 1; }, play);
  EXPECT_EQ(other, 1) << "another caller is refused while a video shows";
  native->OnNativeThread([] {
    IOSListener::OnRewardVedioPlayVideoStart.Raise();
    IOSListener::OnRewardVedioClose.Raise(true);
  });
  Settle();
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(log.Names(), (std::vector<std::string>{"event_video_show", "event_adsvideo_end"}));
  // Two requests were made with the same callback, but one video was watched, so the count rises
  // by one.
  EXPECT_EQ(rw::Prefs::GetInt("totalPlayRewardCount"), 1);
  EXPECT_EQ(part->adsStatisticses.at(AdsType::Video).GetShow(), 1);
  const auto* done = captured->Find("DV_C_skip");
  // Find gives a pointer, and the test stops here if it is null, before the dictionary is read.
  ASSERT_TRUE(done);
  // The 5 given to AdsPlayEvt comes back as text under the stage's own key.
  EXPECT_EQ(done->dict, (AnalyticsDict{{"DV_C_skip", "5"}, {"DV_C_skip_1", ""}}));
}

TEST_F(IosPartTest, ABannerThatLoadsIsShownAgainOnlyWhileTheGameWantsIt) {
  GameAdsManager* ads = Facade();
  ads->ShowBanner(true);
  IOSListener::OnBannerLoaded.Raise(true);  // main thread: runs at once
  // The first call comes from ShowBanner(true) and the second from the load report.
  EXPECT_EQ(native->Calls(), (std::vector<std::string>{"showBannerView", "showBannerView"}));
  EXPECT_TRUE(part->bannerHasLoaded);
  ads->ShowBanner(false);
  native->OnNativeThread([] { IOSListener::OnBannerLoaded.Raise(true); });
  Settle();
  // The load report after ShowBanner(false) adds no third showBannerView; the removal stays the
  // last call.
  EXPECT_EQ(native->Calls(), (std::vector<std::string>{"showBannerView", "showBannerView", "removeBannerView"}));
}

TEST(IOSBridgeTest, DictionaryToJsonEscapesKeysAndValues) {
  AnalyticsDict map{{"plain", "v"},
                    {"quote\"key", "say \"hi\""},
                    {"back\\slash", "C:\\dir\\"},
                    {"lines", "a\nb\tc"},
                    {"text", "主角 ✓"},
                    {"comma,colon:", "}{"}};
  std::string json = IOSBridge::DictionaryToJson(map);
  // Parsing with a separate JSON library and comparing with the source map checks the escaping
  // without fixing the order of the keys.
  auto parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed.get<AnalyticsDict>(), map);
  EXPECT_EQ(IOSBridge::DictionaryToJson({{"a", "1"}}), "{\"a\":\"1\"}") << "the same text as before for plain pairs";
}

TEST(IOSBridgeTest, FromJsonWrapsListsAndAdPointsAreReadOnce) {
  EXPECT_EQ(IOSBridge::FromJson<std::vector<int>>("[3, 5]"), (std::vector<int>{3, 5}));
  EXPECT_TRUE(IOSBridge::FromJson<std::vector<int>>("").empty());
  // Capture begins after the empty text was converted, so the one error counted belongs to the
  // cut-off list, which also yields an empty result.
  rw::LogCapture capture;
  EXPECT_TRUE(IOSBridge::FromJson<std::vector<int>>("[3,").empty());
  EXPECT_EQ(capture.Count(rw::LogLevel::Error), 1);

  auto native = std::make_shared<FakeIosNative>();
  QXiOSNative::Install(native);
  // The list is kept in static state, so anything an earlier test read is dropped first.
  IOSBridge::ResetPoints();
  EXPECT_FALSE(IOSBridge::IsDiableAdPoint(3)) << "an empty text disables nothing";
  native->pointInfo = "[3,7]";
  // No reset comes between this and the query on the empty text, so that earlier result was not
  // kept. Once "[3,7]" has been read it stays, and the later "[4]" has no effect.
  EXPECT_TRUE(IOSBridge::IsDiableAdPoint(7));
  EXPECT_FALSE(IOSBridge::IsDiableAdPoint(4));
  native->pointInfo = "[4]";
  EXPECT_FALSE(IOSBridge::IsDiableAdPoint(4)) << "the list is read once";
  // The installed native object and the cached list both outlive the test, so they are cleared for
  // whichever test runs next.
  QXiOSNative::Install(nullptr);
  IOSBridge::ResetPoints();
}

}  // namespace
