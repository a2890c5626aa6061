// Clips (.anim.json) and controllers (.controller.json) as resources. A controller names
// its clips by resource path, so clips shared between controllers are loaded once.
#include <filesystem>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/resources/Resources.h"

namespace rw {
namespace {

const bool registered = [] {
  Resources::RegisterLoader<AnimationClip>(
      {".anim.json"}, [](const std::filesystem::path& f, const std::string& p) {
        return AnimationClip::LoadFile(f.string(), std::filesystem::path(p).filename().string());
      });
  Resources::RegisterLoader<AnimatorController>(
      {".controller.json"}, [](const std::filesystem::path& f, const std::string&) {
        return AnimatorController::LoadFile(f.string(), [](const std::string& clip) {
          std::string why;
          return std::static_pointer_cast<AnimationClip>(Resources::TryLoad(typeid(AnimationClip), clip, why));
        });
      });
  Resources::MarkReadAhead(typeid(AnimationClip));
  Resources::MarkReadAhead(typeid(AnimatorController));
  return true;
}();

}  // namespace
}  // namespace rw
