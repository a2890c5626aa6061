/*
 * Drives GameAdsManager through direct Show calls and through BaseEvent triggers, and checks both
 * what the caller hears and what reaches the platform part. RecordingPart notes the forwarded
 * calls and EventLog catches the replies sent over the bus. Results are read straight after the
 * call, so answers and forwarding are expected to happen inside it rather than on a later step. A
 * façade has to exist before anything is triggered, since it is what answers.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "RecordingPart.h"
#include "EventLog.h"
#include "ads/AdsReadyEvt.h"
#include "shell/BaseEvent.h"
#include "shell/Events.h"

namespace {

using FacadeTest = AdsTest;

TEST_F(FacadeTest, WithoutAPartAnswersWithTheFailureOutcome) {
  GameAdsManager* ads = MakeFacade(nullptr);
  // One list collects every callback, so the comparison below checks order across calls as well as
  // values. The calls given no callbacks add nothing to it.
  std::vector<std::string> seen;
  ads->ShowReward([&](bool r) { seen.push_back(r ? "reward true" : "reward false"); }, nullptr);
  ads->ShowReward([&] { seen.push_back("start"); }, [&](bool r) { seen.push_back(r ? "true" : "false"); }, nullptr);
  ads->ShowInter([&] { seen.push_back("inter start"); }, [&] { seen.push_back("inter end"); }, nullptr);
  ads->ShowInter();
  ads->ShowInter(std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel));
  ads->ShowBanner(true);
  EXPECT_FALSE(ads->IsRewardReady());
  EXPECT_FALSE(ads->IsInterReady());
  EXPECT_EQ(seen, (std::vector<std::string>{"reward false", "start", "false", "inter start", "inter end"}));
  Step(3);
  EXPECT_EQ(seen.size(), 5u) << "nothing answers again later";
}

TEST_F(FacadeTest, AskAdsReadyAsksTheRightReadinessAndEchoesThePlacement) {
  struct Case {
    AdsPosType pos;
    const char* asked;
    bool answer;
  };
  for (Case c : {Case{AdsPosType::InterstitialLevel, "AdsIsInterReady", true},
                 Case{AdsPosType::VideoNext, "AdsIsRewardReady", false},
                 Case{AdsPosType::All, "AdsIsRewardReady", false}}) {
    // A fresh part per case keeps calls down to one query. Only interReady is set, so asking the
    // wrong readiness would flip the answer: VideoNext would come back true instead of false.
    auto part = std::make_shared<RecordingPart>();
    part->interReady = true;
    GameAdsManager* ads = MakeFacade(part);
    EventLog log({Events::Event_AdsReady_Result});
    BaseEvent::TriggerEvent(Events::Event_AskAdsReady, c.pos);
    EXPECT_EQ(part->calls, std::vector<std::string>{c.asked});
    ASSERT_EQ(log.entries.size(), 1u);
    auto answer = std::any_cast<AdsReadyEvt>(log.entries[0].data);
    EXPECT_EQ(answer.AdsType, c.pos);
    EXPECT_EQ(answer.IsReady, c.answer);
    // The next case builds another façade. One still listening would answer as well, and the check
    // for exactly one entry would fail.
    rw::Destroy(ads->gameObject());
    Step();
  }
  // Without a part the answer is false; without a payload nothing answers.
  MakeFacade(nullptr);
  // Two questions follow but one entry is expected, because the trigger with no payload gets no
  // reply.
  EventLog log({Events::Event_AdsReady_Result});
  BaseEvent::TriggerEvent(Events::Event_AskAdsReady, AdsPosType::VideoNext);
  BaseEvent::TriggerEvent(Events::Event_AskAdsReady);
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_FALSE(std::any_cast<AdsReadyEvt>(log.entries[0].data).IsReady);
}

TEST_F(FacadeTest, CallbacksFailAtOnceWhenNothingIsReadyAndTheRequestStillGoesOn) {
  auto part = std::make_shared<RecordingPart>();
  GameAdsManager* ads = MakeFacade(part);
  std::vector<std::string> seen;
  ads->ShowReward([&](bool r) { seen.push_back(r ? "true" : "false"); }, nullptr);
  ads->ShowReward([&] { seen.push_back("play"); }, [&](bool r) { seen.push_back(r ? "true" : "false"); }, nullptr);
  ads->ShowInter([&] { seen.push_back("start"); }, [&] { seen.push_back("end"); }, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"false", "play", "false", "start", "end"}));
  // The part still hears of each request, without the callbacks already answered.
  EXPECT_EQ(part->calls, (std::vector<std::string>{"AdsIsRewardReady", "AdsShowReward(evt)", "AdsIsRewardReady",
                                                   "AdsShowReward(evt)", "AdsIsInterReady", "AdsShowInter(evt)"}));

  part->calls.clear();
  // Only the ready case leaves the callback uncalled by the façade. RecordingPart never runs
  // callbacks, so seen stays empty.
  part->rewardReady = true;
  seen.clear();
  ads->ShowReward([&](bool) { seen.push_back("called"); }, nullptr);
  EXPECT_TRUE(seen.empty()) << "a ready video answers through the part";
}

TEST_F(FacadeTest, BusRequestsAndInitReachThePart) {
  auto part = std::make_shared<RecordingPart>();
  GameAdsManager* ads = MakeFacade(part);
  ads->OnGameAdsInit("a", "k", "i", "r", "b", 15);
  // The placement picks the route: InterstitialLevel ends in AdsShowInter and VideoNext in
  // AdsShowReward. The expected list holds no readiness query, so bus requests are forwarded
  // without asking first.
  BaseEvent::TriggerEvent(Events::Event_Ads_Show, std::make_shared<AdsPlayEvt>(AdsPosType::InterstitialLevel));
  BaseEvent::TriggerEvent(Events::Event_Ads_Show, std::make_shared<AdsPlayEvt>(AdsPosType::VideoNext));
  BaseEvent::TriggerEvent(Events::Event_AdsShow_Banner, true);
  EXPECT_EQ(part->calls, (std::vector<std::string>{"AdsInit a,k,i,r,b,15", "AdsStartLoad", "AdsShowInter(evt)",
                                                   "AdsShowReward(evt)", "AdsShowBanner 1"}));
  EXPECT_EQ(part->umengEvts.size(), 3u) << "the placement names were taken at init";
  EXPECT_EQ(GameAdsManager::Instance(), ads);
}

}  // namespace
