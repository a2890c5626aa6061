#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsPosType.h"

// One ad request. Plays are shared by pointer: the pending-play list tells them apart by
// identity, as the same request may be reported at several stages.
struct AdsPlayEvt {
  AdsPlayEvt() = default;
  explicit AdsPlayEvt(AdsPosType pos) : AdsType(pos) {}
  AdsPlayEvt(AdsPosType pos, std::string datas) : AdsType(pos), Datas(std::move(datas)) {}
  AdsPlayEvt(AdsPosType pos, int datas) : AdsType(pos), Datas(std::to_string(datas)) {}

  AdsPosType AdsType = AdsPosType::InterstitialLevel;  // the placement, despite the name
  std::optional<std::string> Datas;                    // text form of the caller's data
};

using AdsPlayEvtPtr = std::shared_ptr<AdsPlayEvt>;
