#include "carpet/TouchLineOverlapCheck.h"

#include <cmath>

using namespace rw;

TouchLineOverlapCheck::TouchLineOverlapCheck(Vector2 p1, Vector2 p2) {
  Vector2 d = p2 - p1;
  float L = d.magnitude();
  if (L > 0) {
    a = -d.y / L;
    b = d.x / L;
    c = -(a * p1.x + b * p1.y);
  }
  angle = std::atan2(d.y, d.x) * 57.29578f;
  float psi = (d.x / d.y < 0) ? angle + 45 : 45 - angle;
  dividend = std::fabs(std::cos(psi * 0.017453292f) * 0.7142857f);
}

float TouchLineOverlapCheck::GetDistance(Vector2 p) const { return std::fabs(a * p.x + b * p.y + c); }
