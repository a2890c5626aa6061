/*
 * Draws a level as a map seen from above and writes it as a PNG. WriteLevelPreview works out the
 * world area to show, makes a Map of that size and paints into it from the ground up: grass,
 * carpet, stage, walked line, then the things along the runway. Later shapes cover earlier ones,
 * so the order of the calls decides what stays visible, and labels come last. The shapes go
 * through Map::Shade, which tests pixels in world units; Labels blends its text straight into the
 * pixels.
 */
#include "level/LevelPreview.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The tool links none of the renderer, so it carries its own (file-local) PNG writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

using rw::Vector3;

namespace {

// Opaque unless a fourth value is given.
struct Rgba {
  uint8_t r, g, b, a = 255;
};

// World x/z onto pixels, +z up the image; everything drawn is alpha-blended.
class Map {
 public:
  // `margin` is in pixels and is added on every side, outside the world area. The image starts
  // fully transparent.
  Map(Vector3 lo, Vector3 hi, float scale, float margin) : lo_(lo), hi_(hi), scale_(scale), margin_(margin) {
    image.width = static_cast<int>((hi.x - lo.x) * scale + 2 * margin);
    image.height = static_cast<int>((hi.z - lo.z) * scale + 2 * margin);
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  }

  float PX(Vector3 p) const { return (p.x - lo_.x) * scale_ + margin_; }
  // Image rows count downwards while +z points up, hence the distance from the top edge hi.z.
  float PY(Vector3 p) const { return (hi_.z - p.z) * scale_ + margin_; }
  float scale() const { return scale_; }

  // Pixels outside the image are dropped, so callers may draw over the edge. Colour moves towards
  // `c` by its alpha times the coverage: 255 at alpha 200 over 118 gives 225. The pixel's alpha is
  // never lowered, so what Fill made opaque stays opaque.
  void Blend(int x, int y, Rgba c, float coverage = 1) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    float a = c.a / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * a);
    p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * a);
    p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * a);
    p[3] = static_cast<uint8_t>(std::max<float>(p[3], 255 * a));
  }

  void Fill(Rgba c) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) Blend(x, y, c);
  }

  // Every pixel whose centre (in world units) passes `inside`, over a world-space box.
  template <class Inside>
  void Shade(Vector3 a, Vector3 b, Rgba c, Inside inside) {
    // The box is turned into a pixel range, rounded outwards. Its corners may come in any order,
    // and z is flipped on the way, so both axes need the min and max.
    int x0 = static_cast<int>(std::floor(std::min(PX(a), PX(b)))), x1 = static_cast<int>(std::ceil(std::max(PX(a), PX(b))));
    int y0 = static_cast<int>(std::floor(std::min(PY(a), PY(b)))), y1 = static_cast<int>(std::ceil(std::max(PY(a), PY(b))));
    for (int y = std::max(0, y0); y <= std::min(image.height - 1, y1); ++y)
      for (int x = std::max(0, x0); x <= std::min(image.width - 1, x1); ++x) {
        // Undoes PX and PY for the pixel's centre. The point has y 0, so shapes must be given at y
        // 0 for their distances to be flat ones.
        Vector3 w{(x + 0.5f - margin_) / scale_ + lo_.x, 0, hi_.z - (y + 0.5f - margin_) / scale_};
        if (inside(w)) Blend(x, y, c);
      }
  }

  // A rectangle centred on `centre`, `halfSide` across `right`, `halfLength` along `forward`.
  void Box(Vector3 centre, Vector3 forward, float halfSide, float halfLength, Rgba c) {
    // `forward` must have length 1, since the dot products below are compared with world units.
    Vector3 right{forward.z, 0, -forward.x};
    // The sum of the two halves is never less than the half diagonal, so the square holds the
    // rectangle at any heading: 2.2 and 10 give 12.2 against about 10.2.
    float reach = halfSide + halfLength;
    Shade(centre - Vector3{reach, 0, reach}, centre + Vector3{reach, 0, reach}, c, [&](Vector3 w) {
      Vector3 d = w - centre;
      return std::abs(Vector3::Dot(d, right)) <= halfSide && std::abs(Vector3::Dot(d, forward)) <= halfLength;
    });
  }

  void Disc(Vector3 centre, float radius, Rgba c) {
    Shade(centre - Vector3{radius, 0, radius}, centre + Vector3{radius, 0, radius}, c,
          [&](Vector3 w) { return Vector3::Distance(w, centre) <= radius; });
  }

  void Ring(Vector3 centre, float radius, float width, Rgba c) {
    // The stroke lies half inside and half outside `radius`, so the box must reach the outer edge.
    float out = radius + width * 0.5f;
    Shade(centre - Vector3{out, 0, out}, centre + Vector3{out, 0, out}, c,
          [&](Vector3 w) { return std::abs(Vector3::Distance(w, centre) - radius) <= width * 0.5f; });
  }

  // The part of a circle within `halfAngle` degrees of `forward`.
  void Wedge(Vector3 centre, float radius, Vector3 forward, float halfAngle, Rgba c) {
    // The test is strictly below `halfAngle`. Called with 45, it shades the quadrant in which
    // CheckLevel says a fan ignores the star, where 45 itself already reacts.
    Shade(centre - Vector3{radius, 0, radius}, centre + Vector3{radius, 0, radius}, c, [&](Vector3 w) {
      Vector3 d = w - centre;
      return d.magnitude() <= radius && Vector3::Angle(forward, d) < halfAngle;
    });
  }

  void Line(Vector3 a, Vector3 b, float width, Rgba c) {
    Vector3 lo{std::min(a.x, b.x) - width, 0, std::min(a.z, b.z) - width};
    Vector3 hi{std::max(a.x, b.x) + width, 0, std::max(a.z, b.z) + width};
    Vector3 ab = b - a;
    // The floor avoids dividing by zero when both ends coincide; the line then becomes a dot.
    // Clamping `t` below gives every line round ends.
    float len2 = std::max(Vector3::Dot(ab, ab), 1e-8f);
    Shade(lo, hi, c, [&](Vector3 w) {
      float t = std::clamp(Vector3::Dot(w - a, ab) / len2, 0.0f, 1.0f);
      return Vector3::Distance(w, a + ab * t) <= width * 0.5f;
    });
  }

  // Rows run from the top without padding, four bytes a pixel, which is how the PNG writer is
  // called.
  struct {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  } image;

 private:
  Vector3 lo_, hi_;
  float scale_, margin_;
};

// Labels: text rendered by SDL2_ttf, centred on a world point, with a dark outline.
class Labels {
 public:
  // Starts SDL_ttf only if it is not running yet. Any failure leaves `font_` null, which ok()
  // reports.
  Labels(const std::filesystem::path& font, int size) {
    if (TTF_WasInit() || TTF_Init() == 0) font_ = TTF_OpenFont(font.string().c_str(), size);
  }
  ~Labels() {
    if (font_) TTF_CloseFont(font_);
  }
  bool ok() const { return font_ != nullptr; }

  void Draw(Map& map, Vector3 at, const std::string& text, Rgba colour) {
    if (!font_ || text.empty()) return;
    // Rendered in white because only the alpha is used; the colour comes from each pass.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    // In this format alpha is the top byte of each 32-bit pixel, which the shift by 24 below
    // relies on. The first surface is freed before the result is tested, so it is released on both
    // outcomes.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return;
    int x0 = static_cast<int>(map.PX(at)) - argb->w / 2, y0 = static_cast<int>(map.PY(at)) - argb->h / 2;
    auto pass = [&](int dx, int dy, Rgba c) {
      for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by `pitch`, in bytes, because a surface may pad them.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) map.Blend(x0 + x + dx, y0 + y + dy, c, (row[x] >> 24) / 255.0f);
      }
    };
    // Four dark copies, one pixel down, right, up and left in turn, form the outline; the coloured
    // text then goes on top.
    for (int d = 0; d < 4; ++d) pass(d % 2 ? (d < 2 ? 1 : -1) : 0, d % 2 ? 0 : (d < 2 ? 1 : -1), {20, 20, 30, 220});
    pass(0, 0, colour);
    SDL_FreeSurface(argb);
  }

 private:
  TTF_Font* font_ = nullptr;
};

// The inverse of Level::LegYaw: 0 gives +z and 90 gives +x, with length 1.
Vector3 Heading(float yawDegrees) {
  float y = yawDegrees / 57.29578f;
  return {std::sin(y), 0, std::cos(y)};
}

// Only positive values need a sign added, as to_string writes the minus itself: "+5", "-5", "0".
std::string Signed(int v) { return (v > 0 ? "+" : "") + std::to_string(v); }

}  // namespace

bool WriteLevelPreview(const Level& level, const std::filesystem::path& png, const std::filesystem::path& font,
                       float pixelsPerUnit, std::string& error) {
  if (level.points.size() < 2) {
    error = level.file + ": runway: needs two points or more to draw";
    return false;
  }
  const size_t lastLeg = level.points.size() - 2;
  const Vector3 endForward = Heading(level.LegYaw(lastLeg)), end = level.points.back();
  Vector3 lo = level.points[0], hi = lo;
  auto grow = [&](Vector3 p) {
    lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
  };
  for (Vector3 p : level.points) grow(p);
  // Makes room for the stage, whose platform ends 11.5 units beyond the last point.
  grow(end + endForward * 12);
  lo = lo - Vector3{9, 0, 9};
  hi = hi + Vector3{9, 0, 9};
  Map map(lo, hi, pixelsPerUnit, 4);
  // Text grows with the scale but not below size 10: 20 pixels per unit give 32.
  Labels labels(font, std::max(10, static_cast<int>(pixelsPerUnit * 1.6f)));
  if (!labels.ok()) {
    error = font.string() + ": cannot open the label font (" + TTF_GetError() + ")";
    return false;
  }

  map.Fill({118, 168, 92});
  // Carpet legs, overlapping into the corner squares.
  for (size_t leg = 0; leg + 1 < level.points.size(); ++leg) {
    Vector3 a = level.points[leg], b = level.points[leg + 1];
    // Each box runs half a carpet width past both ends of its leg, so two legs meeting at a right
    // angle fill the corner square between them. A leg of 20 gets a half length of 12.2.
    map.Box((a + b) * 0.5f, Vector3::Normalize(b - a), 2.2f, Vector3::Distance(a, b) * 0.5f + 2.2f, {178, 24, 42});
  }
  // The stage: steps, platform and the multiplier of each.
  const Vector3 stage = end + endForward * 0.5f;
  map.Box(stage + endForward * 7.0f, endForward, 5.5f, 4.0f, {236, 214, 160});
  // Steps 0.9 deep sit edge to edge and get lighter towards the platform. The last one reaches
  // from 2.75 to 3.65 past `stage`, over the platform's near edge at 3, so the platform must be
  // drawn first.
  for (int s = 0; s < 4; ++s) {
    uint8_t shade = static_cast<uint8_t>(150 + 25 * s);
    map.Box(stage + endForward * (0.5f + 0.9f * s), endForward, 3.5f, 0.45f, {shade, shade, 190});
  }
  // The walked centre line with its arcs, and the authored corners.
  const std::vector<Vector3> path = level.WalkedPath();
  for (size_t i = 0; i + 1 < path.size(); ++i) map.Line(path[i], path[i + 1], 0.18f, {255, 226, 140, 200});
  // Only the points between the first and the last are corners.
  for (size_t i = 1; i + 1 < level.points.size(); ++i) map.Ring(level.points[i], 0.5f, 0.15f, {255, 255, 255, 200});
  map.Disc(level.points[0], 0.7f, {255, 255, 255});

  for (const auto& [entry, along] : level.slabs) {
    Vector3 f = Heading(level.LegYaw(level.LegAt(along)));
    // The given distance is the near edge: the box is moved by its half length and covers the 4
    // units that follow. The rolls below cover 0.8 in the same way.
    map.Box(level.At({along, 0}) + f * 2.0f, f, 2.2f, 2.0f, {255, 160, 200, 220});
  }
  for (const auto& [entry, along] : level.rolls) {
    Vector3 f = Heading(level.LegYaw(level.LegAt(along)));
    map.Box(level.At({along, 0}) + f * 0.4f, f, 2.0f, 0.4f, {120, 20, 30});
  }
  for (const LevelReporter& r : level.reporters) map.Disc(level.At(r.at), 0.55f, {70, 120, 230});
  for (int s : {-1, 1}) {
    Vector3 right{endForward.z, 0, -endForward.x};
    map.Disc(end + right * (s * 4.3f) + endForward * 0.9f, 0.55f, {70, 120, 230});
  }
  for (const LevelFan& fan : level.fans) {
    Vector3 c = level.At(fan.at);
    Vector3 forward = Heading(level.LegYaw(level.LegAt(fan.at.along)) + fan.yaw);
    Rgba tone = fan.friendly ? Rgba{60, 220, 110} : Rgba{255, 70, 60};
    map.Wedge(c, fan.radius, forward, 45, {40, 40, 40, 70});
    map.Ring(c, fan.radius, 0.14f, tone);
    map.Disc(c, 0.45f, tone);
    map.Line(c, c + forward * 0.9f, 0.14f, {30, 30, 30});
  }
  // Squares stay aligned with the image whatever the leg's heading. A value of 0 gets the same
  // colour as a negative one.
  for (const LevelPickUp& p : level.pickups)
    map.Box(level.At(p.at), {0, 0, 1}, 0.5f, 0.5f, p.value > 0 ? Rgba{255, 205, 40} : Rgba{150, 60, 200});

  // Labels last, over every shape.
  for (const LevelFan& fan : level.fans)
    labels.Draw(map, level.At(fan.at) + Vector3{0, 0, 1.1f}, fan.friendly ? "friend" : std::to_string(fan.charm),
                fan.friendly ? Rgba{190, 255, 200} : Rgba{255, 210, 200});
  // Pick-up labels sit below their square and fan labels above their disc, as +z is up the image.
  for (const LevelPickUp& p : level.pickups) labels.Draw(map, level.At(p.at) - Vector3{0, 0, 1.0f}, Signed(p.value), {255, 255, 255});
  // The first four labels use the centres of the steps drawn above; the fifth goes on the
  // platform. A shorter list just leaves labels out.
  for (size_t s = 0; s < level.steps.size() && s < 5; ++s)
    labels.Draw(map, stage + endForward * (s < 4 ? 0.5f + 0.9f * s : 5.5f), "x" + std::to_string(level.steps[s]),
                {255, 255, 255});
  labels.Draw(map, level.points[0] - Heading(level.LegYaw(0)) * 1.8f,
              "start " + std::to_string(level.charm) + " / " + std::to_string(level.showCharm), {255, 255, 255});

  // The last argument is the length of a row in bytes. The writer returns 0 on failure.
  if (!stbi_write_png(png.string().c_str(), map.image.width, map.image.height, 4, map.image.rgba.data(),
                      map.image.width * 4)) {
    error = png.string() + ": cannot be written";
    return false;
  }
  return true;
}
