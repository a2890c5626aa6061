#pragma once
#include <vector>

#include "platform/math/Vector.h"

// Spiral arc lengths and sampling, ear clipping and small linear-algebra helpers.
class CurvesTools {
 public:
  // Arc length of r = a·θ from θ = 0 to `angle` (radians).
  static float GetArchimeLength(float a, float angle);
  // Points on r = b·θ in the x-y plane, `minlength` apart along the curve, from the outer
  // end inwards. Empty (and logged) when totalAngle < 10, minlength <= 0, or the spacing
  // would make more than a million points (also when it is below the float resolution).
  static std::vector<rw::Vector3> GetArchimedesPoint(float b, float minlength, int totalAngle);

  // Triangle index triples of a clockwise (x-y) polygon. Stops, logs and returns the
  // triangles found so far when a full cycle finds no ear.
  static std::vector<int> GetTriByPoins(const std::vector<rw::Vector3>& points);
  // The next three unmarked indices, cyclically from `origin`; fewer when not enough remain.
  static std::vector<int> GetThreeByorder(const std::vector<bool>& mark, int origin, int length);
  static bool Snip(const std::vector<bool>& mark, const std::vector<rw::Vector3>& points, int u, int v,
                   int w, int n);
  static float Area(const std::vector<rw::Vector2>& points);
  static bool InsideTriangle(rw::Vector2 A, rw::Vector2 B, rw::Vector2 C, rw::Vector2 P);
  static bool PointInTriangle(rw::Vector3 A, rw::Vector3 B, rw::Vector3 C, rw::Vector3 P);
  static bool SameSide(rw::Vector3 A, rw::Vector3 B, rw::Vector3 C, rw::Vector3 P);

  static rw::Vector3 GetPolygonNormal(const std::vector<rw::Vector3>& polygonList);
  // Weights (x, y, z) with x·b1 + y·b2 + z·b3 = target; zero for a near-singular basis.
  static rw::Vector3 SetAxisWeight(rw::Vector3 b1, rw::Vector3 b2, rw::Vector3 b3, rw::Vector3 target);
  static float GetFx(float a, float b, float c, float d, float e, float f, float g, float h, float i);
  static bool GetTwoVectorCorss(rw::Vector2 v1, rw::Vector2 v2);
  // The cross product with its sign reversed: cross(q, v).
  static rw::Vector3 Cross(rw::Vector3 v, rw::Vector3 q);
  static float Dot(rw::Vector3 v, rw::Vector3 q);
};
