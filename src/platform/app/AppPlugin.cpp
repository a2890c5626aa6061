/*
 * Stores makers rather than plug-ins, in one process-wide list, so each MakeAll call runs them in
 * order and returns fresh objects.
 */
#include "platform/app/AppPlugin.h"

namespace rw {

namespace {
std::vector<AppPlugin::Maker>& Makers() {
  static std::vector<AppPlugin::Maker> m;
  return m;
}

class HookPlugin : public AppPlugin {
 public:
  explicit HookPlugin(std::function<void()> hook) : hook_(std::move(hook)) {}
  bool OnStart(const AppOptions&) override {
    hook_();
    // A hook has no result, so it cannot stop the run by returning.
    return true;
  }

 private:
  std::function<void()> hook_;
};
}  // namespace

void AppPlugin::Register(Maker maker) { Makers().push_back(std::move(maker)); }

void AppPlugin::BeforeSceneLoad(std::function<void()> hook) {
  // The hook is copied into each plug-in, not moved, because this maker can be called again.
  Register([hook] { return std::make_unique<HookPlugin>(hook); });
}

void AppPlugin::ClearRegistered() { Makers().clear(); }

std::vector<std::unique_ptr<AppPlugin>> AppPlugin::MakeAll() {
  std::vector<std::unique_ptr<AppPlugin>> out;
  // A maker that returns null is skipped, so the result can be shorter than the list.
  for (auto& m : Makers())
    if (auto p = m()) out.push_back(std::move(p));
  return out;
}

}  // namespace rw
