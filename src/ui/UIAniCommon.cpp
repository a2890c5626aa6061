/*
 * Plays a panel's animation entries step by step, with a coroutine that starts all entries of one
 * order number and waits until each has reported its end. Awake puts the entries at their start
 * values. PlayForward and PlayBack do nothing while isInAni is set.
 */
#include "ui/UIAniCommon.h"

#include <memory>

#include "platform/serialize/TypeRegistry.h"

using namespace rw;

RW_COMPONENT(UIAniCommon, Behaviour, f) { f.Field("AniGrousps", &UIAniCommon::AniGrousps); }

void UIAniCommon::Awake() { OnInit(); }

void UIAniCommon::OnInit() {
  if (!built_) {
    // The grouping is done on the first call; entries added to AniGrousps later are not in dics
    // and so are not played.
    built_ = true;
    for (size_t i = 0; i < AniGrousps.size(); ++i) {
      AniGrousps[i].owner = this;
      AniGrousps[i].OnInit();
      dics[AniGrousps[i].AniOrder].push_back(i);
    }
    return;
  }
  for (auto& [order, entries] : dics)
    for (size_t i : entries) AniGrousps[i].OnInit();
}

void UIAniCommon::PlayForward(EndAction endAction) {
  if (isInAni) return;
  StartCoroutine(Run(true, std::move(endAction)));
}

void UIAniCommon::PlayBack(EndAction endAction) {
  if (isInAni) return;
  StartCoroutine(Run(false, std::move(endAction)));
}

Routine UIAniCommon::Run(bool forward, EndAction endAction) {
  isInAni = true;
  std::vector<int> orders;
  for (auto& [order, entries] : dics) orders.push_back(order);
  // The map yields rising numbers, so steps 0, 1, 3 play back as 3, 1, 0.
  if (!forward) std::reverse(orders.begin(), orders.end());
  // One counter for the whole run, and a plain frame wait: GCC 12 destroys captures of
  // a temporary awaitable inside a loop twice.
  auto done = std::make_shared<size_t>(0);
  for (int order : orders) {
    curPlayOrder = order;
    *done = 0;
    const std::vector<size_t>& entries = dics[order];
    for (size_t i : entries) {
      auto count = [done] { ++*done; };
      if (forward) AniGrousps[i].Play(count);
      else AniGrousps[i].PlayBack(count);
    }
    while (*done < entries.size()) co_await NextFrame();
  }
  // isInAni is still set here, so a PlayForward or PlayBack called directly from endAction returns
  // at once.
  if (endAction) endAction();
  isInAni = false;
}
