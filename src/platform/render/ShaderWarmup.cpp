/*
 * Holds a first-in, first-out queue of material, variant and depth-test combinations and hands
 * them to the backend's Warm a few at a time. QueueBuiltins and Queue fill it, and Step drains it
 * until its count or its deadline is reached.
 */
#include "platform/render/ShaderWarmup.h"

#include <string>
#include <utility>

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace rw {

void ShaderWarmup::QueueBuiltins() {
  for (const std::string& name : Shader::BuiltinNames()) {
    if (name == "Debug/Lines") continue;  // the F3 overlay only
    auto material = std::make_shared<Material>(Shader::Find(name));
    const bool onScreen = name.starts_with("UI/") || name == "Text";
    const bool lit = name == "Lit" || name == "Custom/Reveal";
    Queue(material, {}, true);
    Queue(material, {false, true}, true);
    if (onScreen) Queue(material, {}, false);
    if (lit) {
      Queue(material, {true, false}, true);
      Queue(material, {true, true}, true);
    }
  }
}

void ShaderWarmup::Queue(std::shared_ptr<Material> material, ProgramVariant variant, bool depthTest) {
  queue_.push_back({std::move(material), variant, depthTest});
}

void ShaderWarmup::Step(RenderBackend& backend, int count, std::chrono::steady_clock::time_point until) {
  int done = 0;
  for (; done < count && !queue_.empty(); ++done) {
    // With every step past its deadline, one entry is prepared every second step: the first step
    // breaks here, the next skips the clock once.
    if ((done > 0 || !lastStepIdle_) && std::chrono::steady_clock::now() >= until) break;
    const Entry e = queue_.front();
    queue_.pop_front();
    backend.Warm(*e.material, e.variant, e.depthTest);
  }
  lastStepIdle_ = done == 0;
}

}  // namespace rw
