/*
 * Builds tweens on materials, cameras and text meshes from a getter and a setter. Cameras and text
 * meshes go through ShortcutTween; materials are held by shared_ptr, so MaterialTween does the
 * same job with a weak_ptr and its own liveness test.
 */
#include "platform/tween/RenderTweens.h"

#include "platform/tween/ShortcutTween.h"

namespace rw {

namespace {

template <class V>
class MaterialTweener : public Tweener<V> {
 public:
  std::weak_ptr<Material> material;
  // Turns false when the last shared_ptr goes; a sequence asks this before it drives a nested
  // tween.
  bool TargetAlive() const override { return !material.expired(); }
};

template <class V, class Get, class Set>
Tween MaterialTween(const std::shared_ptr<Material>& m, V end, float duration, Get get, Set set) {
  if (!m) return {};
  auto* t = new MaterialTweener<V>();
  // The lambdas capture this weak pointer. A shared_ptr in them would keep the material alive for
  // as long as the tween, and TargetAlive would stay true.
  std::weak_ptr<Material> w = m;
  t->material = w;
  t->duration = duration > 0 ? duration : 0;
  t->target = m.get();
  t->getter = [w, get] {
    // The lock keeps the material alive for the length of the call; if it is already gone, the
    // getter yields V{}.
    auto p = w.lock();
    return p ? get(*p) : V{};
  };
  t->setter = [w, set](const V& v) {
    if (auto p = w.lock()) set(*p, v);
  };
  t->endValue = end;
  return Tween(TweenManager::Instance().Add(t));
}

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

Tween TweenColor(const std::shared_ptr<Material>& m, Color end, float duration) {
  return TweenColor(m, end, "_Color", duration);
}

Tween TweenColor(const std::shared_ptr<Material>& m, Color end, const std::string& property, float duration) {
  // Both lambdas copy the property name, because the caller's string may be gone when the tween
  // runs.
  return MaterialTween<Color>(
      m, end, duration, [property](const Material& x) { return x.GetColor(property); },
      [property](Material& x, const Color& c) { x.SetColor(property, c); });
}

Tween TweenFade(const std::shared_ptr<Material>& m, float endAlpha, float duration) {
  // Only alpha is tweened; the setter reads the other channels again at each step.
  return MaterialTween<float>(
      m, endAlpha, duration, [](const Material& x) { return x.color().a; },
      [](Material& x, const float& a) { x.SetColor(WithAlpha(x.color(), a)); });
}

Tween TweenFloat(const std::shared_ptr<Material>& m, float end, const std::string& property, float duration) {
  return MaterialTween<float>(
      m, end, duration, [property](const Material& x) { return x.GetFloat(property); },
      [property](Material& x, const float& v) { x.SetFloat(property, v); });
}

Tween TweenFieldOfView(Camera* c, float end, float duration) {
  return ShortcutTween<float>(
      c, end, duration, [](const Camera& x) { return x.fieldOfView(); },
      [](Camera& x, const float& v) { x.SetFieldOfView(v); });
}

Tween TweenColor(TextMesh* t, Color end, float duration) {
  return ShortcutTween<Color>(
      t, end, duration, [](const TextMesh& x) { return x.color(); },
      [](TextMesh& x, const Color& c) { x.SetColor(c); });
}

Tween TweenFade(TextMesh* t, float endAlpha, float duration) {
  return ShortcutTween<float>(
      t, endAlpha, duration, [](const TextMesh& x) { return x.color().a; },
      [](TextMesh& x, const float& a) { x.SetColor(WithAlpha(x.color(), a)); });
}

}  // namespace rw
