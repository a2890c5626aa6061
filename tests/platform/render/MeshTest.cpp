#include "platform/render/Mesh.h"
#include "support/TestWorld.h"

namespace rw::test {

// Geometry rebuilt every frame is uploaded again only when it came out different; the
// indices are checked again whenever the vertex count they index changes.
TEST(MeshTest, AssigningEqualGeometryKeepsTheVersion) {
  Mesh m;
  const std::vector<Vector3> quad = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  const std::vector<int> tris = {0, 1, 2, 0, 2, 3};
  m.AssignVertices(quad);
  m.AssignTriangles(tris);
  m.AssignColors(std::vector<Color>(4, Color::white()));
  const uint64_t v = m.version();
  m.AssignVertices(quad);
  m.AssignTriangles(tris);
  m.AssignColors(std::vector<Color>(4, Color::white()));
  EXPECT_EQ(m.version(), v);
  m.AssignColors(std::vector<Color>(4, Color::red()));
  EXPECT_GT(m.version(), v);
  m.AssignVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  m.AssignTriangles(tris);  // the same indices, now past the last vertex
  EXPECT_EQ(m.triangles().size(), 3u);
}

}  // namespace rw::test
