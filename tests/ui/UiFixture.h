#pragma once
#include <string>
#include <vector>

#include "platform/canvas/RectTransform.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace rw::test {

// The boot scene's interface without GameMain: the packaged assets of the build, a
// fresh player store, the sprite catalogue, an asset loader and a portrait screen.
class UiFixture : public TestWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads "UIRoot" and "UICamera" from the boot scene and runs the manager's start-up;
  // with `dataLoaded` also the step that follows the config tables.
  UIManager* BootUi(bool dataLoaded = true);
  // A pool registry holding the interface items of the coin burst.
  void AddPools();
  // Taps the centre of an interface element with finger 0 (down one frame, up the next).
  void Tap(GameObject* go);
  // The element's centre in screen pixels.
  Vector2 ScreenCenter(GameObject* go);

  GameObject* Find(const std::string& path);
  std::vector<GameObject*> ChildrenOf(const std::string& path);
  // Runs frames of 0.02 s for `seconds`.
  void Seconds(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
};

}  // namespace rw::test
