/*
 * Start and Finish each claim an atomic flag with exchange, so of several callers one runs the
 * callback and the rest skip it.
 */
#include "ads/AdsRequest.h"

AdsRequest::AdsRequest(AdsAction playStart, AdsCallback<bool> resultCall)
    : playStart_(std::move(playStart)), resultCall_(std::move(resultCall)) {}

AdsRequestPtr AdsRequest::Inter(AdsAction playStart, AdsAction endCall) {
  AdsCallback<bool> answer;
  // Without an end callback the answer stays empty, and calling it does nothing.
  if (endCall) answer = AdsCallback<bool>([endCall](bool) { endCall(); });
  return std::make_shared<AdsRequest>(std::move(playStart), std::move(answer));
}

AdsRequestPtr AdsRequest::Reward(AdsAction playStart, AdsCallback<bool> resultCall) {
  return std::make_shared<AdsRequest>(std::move(playStart), std::move(resultCall));
}

void AdsRequest::Start() {
  if (!started_.exchange(true)) playStart_();
}

void AdsRequest::Finish(bool outcome) {
  if (finished_.exchange(true)) return;
  Start();
  resultCall_(outcome);
}
