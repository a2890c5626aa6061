#include "carpet/TouchLineOverlapCheck.h"

#include <cmath>

using namespace rw;

TouchLineOverlapCheck::TouchLineOverlapCheck(Vector2 p1, Vector2 p2) {
  Vector2 d = p2 - p1;
  // In double precision: for a far end the two products below are large and nearly
  // equal, and single precision would leave nothing of their difference.
  const double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y;
  const double L = std::hypot(dx, dy);
  if (L > 0) {
    const double da = -dy / L, db = dx / L;
    a = static_cast<float>(da);
    b = static_cast<float>(db);
    c = static_cast<float>(-(da * p1.x + db * p1.y));
  }
  angle = std::atan2(d.y, d.x) * 57.29578f;
  float psi = (d.x / d.y < 0) ? angle + 45 : 45 - angle;
  dividend = std::fabs(std::cos(psi * 0.017453292f) * 0.7142857f);
}

float TouchLineOverlapCheck::GetDistance(Vector2 p) const { return std::fabs(a * p.x + b * p.y + c); }
