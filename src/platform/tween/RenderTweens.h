#pragma once
#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

namespace rw {

// Tween shortcuts on rendering objects. A material tween ends quietly once nothing else
// holds the material; the material (its pointer) is the kill target.
Tween TweenColor(const std::shared_ptr<Material>& m, Color end, float duration);
Tween TweenColor(const std::shared_ptr<Material>& m, Color end, const std::string& property, float duration);
/// The alpha of the material's "_Color".
Tween TweenFade(const std::shared_ptr<Material>& m, float endAlpha, float duration);
Tween TweenFloat(const std::shared_ptr<Material>& m, float end, const std::string& property, float duration);
/// Vertical field of view in degrees.
Tween TweenFieldOfView(Camera* c, float end, float duration);
Tween TweenColor(TextMesh* t, Color end, float duration);
Tween TweenFade(TextMesh* t, float endAlpha, float duration);

}  // namespace rw
