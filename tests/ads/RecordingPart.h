/*
 * Turns calls from the façade into a list of short texts that tests compare in order. Overloads
 * write different texts, such as "AdsShowInter(evt)" and "AdsShowInter(start,end)", so a test sees
 * which one was chosen. Readiness queries are logged too, while the load and native ad methods do
 * nothing and leave no trace.
 */
#pragma once
#include <string>
#include <vector>

#include "ads/AdsAbstractBase.h"

// A platform part that records what the façade asks of it.
class RecordingPart : public AdsAbstractBase {
 public:
  int adsInterTime() override { return 15; }
  void AdsInit(const std::string& aid, const std::string& akey, const std::string& interId,
               const std::string& rewardId, const std::string& bannerId, int interTime) override {
    calls.push_back("AdsInit " + aid + "," + akey + "," + interId + "," + rewardId + "," + bannerId + "," +
                    std::to_string(interTime));
  }
  // This longer overload records nothing; only the one above leaves an "AdsInit" entry.
  void AdsInit(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
               const std::string&, int) override {}
  void AdsStartLoad() override { calls.push_back("AdsStartLoad"); }
  void AdsLoadInter() override {}
  void AdsLoadReward() override {}
  void AdsLoadBanner() override {}
  void AdsLoadNative(int, int, bool) override {}
  void AdsLoadNativeBanner() override {}
  void AdsShowBanner(bool s) override { calls.push_back(std::string("AdsShowBanner ") + (s ? "1" : "0")); }
  // Callbacks are dropped without being run, so when a test's callback fires, the façade itself
  // called it.
  void AdsShowReward(AdsCallback<bool>, AdsPlayEvtPtr) override { calls.push_back("AdsShowReward(cb)"); }
  void AdsShowReward(AdsAction, AdsCallback<bool>, AdsPlayEvtPtr) override { calls.push_back("AdsShowReward(start,cb)"); }
  void AdsShowReward(AdsPlayEvtPtr) override { calls.push_back("AdsShowReward(evt)"); }
  void AdsShowInter() override { calls.push_back("AdsShowInter()"); }
  void AdsShowInter(AdsPlayEvtPtr) override { calls.push_back("AdsShowInter(evt)"); }
  void AdsShowInter(AdsAction, AdsAction, AdsPlayEvtPtr) override { calls.push_back("AdsShowInter(start,end)"); }
  void AdsShowNative(int, int) override {}
  void AdsCloseNative() override {}
  bool AdsIsInterReady() override { return calls.push_back("AdsIsInterReady"), interReady; }
  bool AdsIsRewardReady() override { return calls.push_back("AdsIsRewardReady"), rewardReady; }

  // Not ready by default, so a test that wants the ready path sets the flag before making its
  // request.
  bool interReady = false, rewardReady = false;
  std::vector<std::string> calls;
};
