/*
 * Checks the mapping between world and screen points in both directions, and the choice of the
 * main camera. The first test projects points, maps them back and also reaches them along a ray,
 * for several projections and viewports on a 450 x 800 screen. The second follows Camera::main()
 * as cameras are added and switched off.
 */
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

namespace rw::test {

using CameraTest = TestWorld;

TEST_F(CameraTest, WorldScreenRoundTripForPerspectiveOrthographicAndViewports) {
  Screen::SetSize(450, 800);
  GameObject* go = world().CreateGameObject("cam");
  go->transform()->SetPosition({1, 4, -6});
  go->transform()->SetRotation(Quaternion::Euler(25, -15, 0));
  auto* cam = go->AddComponent<Camera>();
  struct Case {
    bool ortho;
    Rect viewport;
  } cases[] = {{false, {0, 0, 1, 1}}, {true, {0, 0, 1, 1}}, {false, {0.5f, 0.25f, 0.5f, 0.5f}}};
  const Vector3 points[] = {{0, 0, 0}, {2, 1, 5}, {-3, 0.5f, 12}};
  for (auto c : cases) {
    cam->SetOrthographic(c.ortho);
    cam->SetRect(c.viewport);
    for (Vector3 p : points) {
      Vector3 s = cam->WorldToScreenPoint(p);
      Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(Vector3::Distance(back, p), 0, 1e-3f) << "ortho " << c.ortho;
      // The ray gets x and y only, so depth is lost. Walking the true distance from its origin
      // must lead back to the point; the tolerance grows with that distance, for example 0.02 at
      // 10 units.
      Ray ray = cam->ScreenPointToRay(Vector2{s.x, s.y});
      Vector3 toP = p - ray.origin;
      EXPECT_NEAR(Vector3::Distance(ray.GetPoint(toP.magnitude()), p), 0, 2e-3f * toP.magnitude());
    }
  }
  // The view centre is straight ahead; a left-handed camera sees +x on the right.
  cam->SetOrthographic(false);
  cam->SetRect({0, 0, 1, 1});
  // The tilted pose is removed so the expected values are simple: half of 450 is 225, half of 800
  // is 400, and z is the distance ahead.
  go->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 225, 1e-3f);
  EXPECT_NEAR(centre.y, 400, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({1, 1, 10}).x, 225);
  EXPECT_GT(cam->WorldToScreenPoint({1, 1, 10}).y, 400);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Created first and left untagged, so taking simply the first enabled camera would fail below,
  // as would falling back to it once the tagged one is inactive.
  GameObject* ui = world().CreateGameObject("UICamera");
  ui->AddComponent<Camera>();
  GameObject* mainGo = world().CreateGameObject("Main");
  mainGo->SetTag("MainCamera");
  auto* main = mainGo->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), main);
  mainGo->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace rw::test
