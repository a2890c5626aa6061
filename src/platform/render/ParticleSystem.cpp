/*
 * Emits, ages and moves particles on the CPU. Update calls Simulate while the system plays or
 * particles remain; Simulate first advances the living ones, then works out how many are due and
 * calls Emit. The particles and their start colours and sizes are three parallel arrays that must
 * grow, shrink and compact together. finished_ ends emission, while playing_ can stay set until
 * the last particle has died.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace rw {

RW_STRUCT(ParticleBurst, f) {
  f.Field("time", &ParticleBurst::time);
  f.Field("count", &ParticleBurst::count);
}

struct ParticleSystemFields {
  static void Add(FieldBuilder<ParticleSystem>& f) {
    using P = ParticleSystem;
    f.Field("duration", &P::duration_);
    f.Field("loop", &P::loop_);
    f.Field("playOnAwake", &P::playOnAwake_);
    f.Field("startLifetime", &P::startLifetime_);
    f.Field("startLifetimeMin", &P::startLifetimeMin_);
    f.Field("startSpeed", &P::startSpeed_);
    f.Field("startSpeedMin", &P::startSpeedMin_);
    f.Field("startSize", &P::startSize_);
    f.Field("startSizeMin", &P::startSizeMin_);
    f.Field("startColor", &P::startColor_);
    f.Field("gravityModifier", &P::gravityModifier_);
    f.Field("rateOverTime", &P::rateOverTime_);
    f.Field("bursts", &P::bursts_);
    f.Field("shape", &P::shape_);
    f.Field("shapeAngle", &P::shapeAngle_);
    f.Field("shapeRadius", &P::shapeRadius_);
    f.Field("simulationSpace", &P::simulationSpace_);
    f.Field("maxParticles", &P::maxParticles_);
    f.Field("colorOverLifetime", &P::colorOverLifetime_);
    f.Field("endColor", &P::endColor_);
    f.Field("sizeOverLifetime", &P::sizeOverLifetime_);
    f.Field("endSize", &P::endSize_);
    f.Field("randomSeed", &P::randomSeed_);
    f.Field("texture", &P::texture_);
  }
};
RW_COMPONENT(ParticleSystem, Behaviour, f) { ParticleSystemFields::Add(f); }

std::shared_ptr<Texture2D> ParticleSystem::DefaultTexture() {
  static std::shared_ptr<Texture2D> tex = [] {
    const int n = 64;
    auto t = std::make_shared<Texture2D>(n, n);
    t->name = "particle dot";
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        // Opacity falls from 1 at the centre to 0 at distance 1 along a smooth curve; the clamp
        // keeps the corners, which lie further out, at 0.
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
      }
    return t;
  }();
  return tex;
}

void ParticleSystem::Awake() {
  if (!GetComponent<ParticleSystemRenderer>()) gameObject()->AddComponent<ParticleSystemRenderer>();
  // A nonzero randomSeed_ repeats the same sequence on every run; otherwise each system takes the
  // next number, so that two systems don't emit identical particles.
  static uint32_t nextSeed = 1;
  rng_.seed(randomSeed_ != 0 ? static_cast<uint32_t>(randomSeed_) : nextSeed++);
}

void ParticleSystem::Start() {
  // playedOnAwake_ is also set by Play(), so a system played and stopped by code before Start is
  // not started again here.
  if (playOnAwake_ && !playedOnAwake_ && !playing_) Play();
  playedOnAwake_ = true;
}

void ParticleSystem::Update() {
  if (playing_ || !particles_.empty()) Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
  // Calling Play on a system that is still emitting changes nothing; only a stopped or finished
  // one starts again from time 0. Living particles are kept in both cases.
  if (!playing_ || finished_) {
    time_ = 0;
    emitCarry_ = 0;
  }
  playing_ = true;
  finished_ = false;
  playedOnAwake_ = true;
}

// Ends emission only: Update goes on while particles are left, so they live out their time.
void ParticleSystem::Stop() {
  playing_ = false;
  finished_ = true;
}

void ParticleSystem::Clear() {
  particles_.clear();
  startColors_.clear();
  startSizes_.clear();
}

// A negative lo, or one not below hi, switches randomness off: lo = -1 and hi = 5 give exactly 5.
float ParticleSystem::Range(float lo, float hi) {
  if (lo < 0 || lo >= hi) return hi;
  return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleSystem::Emit(int count) {
  std::uniform_real_distribution<float> u(0, 1);
  const bool world = simulationSpace_ == ParticleSpace::World;
  // At maxParticles_ the rest of the request is dropped, not saved for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) {
    Vector3 dir;
    Vector3 pos;
    float az = u(rng_) * 2 * Mathf::PI;
    if (shape_ == ParticleShape::Cone) {
      // Around +z, spreading up to shapeAngle from the axis, from a disc of shapeRadius.
      float r = std::sqrt(u(rng_));
      // The same r sets both angle and start position, so particles fan out from the axis. With
      // shapeAngle_ 30, r = 0 goes straight ahead and r = 0.5 leans 15 degrees.
      float spread = shapeAngle_ * Mathf::Deg2Rad * r;
      dir = {std::sin(spread) * std::cos(az), std::sin(spread) * std::sin(az), std::cos(spread)};
      pos = Vector3{std::cos(az), std::sin(az), 0} * (shapeRadius_ * r);
    } else {
      // A uniform z with a uniform angle around the axis spreads directions evenly over the
      // sphere; the hemisphere keeps z at 0 or above.
      float z = shape_ == ParticleShape::Hemisphere ? u(rng_) : u(rng_) * 2 - 1;
      float s = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {s * std::cos(az), s * std::sin(az), z};
      // The cube root spreads positions evenly through the volume; a plain random radius would
      // crowd them at the centre.
      pos = dir * (shapeRadius_ * std::cbrt(u(rng_)));
    }
    Particle p;
    // The lower limit keeps Simulate from dividing by a zero lifetime.
    p.lifetime = std::max(0.01f, Range(startLifetimeMin_, startLifetime_));
    p.size = Range(startSizeMin_, startSize_);
    p.color = startColor_;
    p.velocity = dir * Range(startSpeedMin_, startSpeed_);
    p.position = pos;
    // Converted once, at birth, so world-space particles don't follow the object when it moves
    // later.
    if (world) {
      p.position = transform()->TransformPoint(pos);
      p.velocity = transform()->TransformDirection(p.velocity);
    }
    particles_.push_back(p);
    startColors_.push_back(p.color);
    startSizes_.push_back(p.size);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Live particles age first; those born in this step start at age 0.
  const Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier_;
  // Survivors are moved down to index w, which never passes i, so all three arrays compact in
  // place and keep their order.
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    float t = p.age / p.lifetime;
    // Computed from the start colour each time, as blending from the current one would compound
    // step by step. endColor_ is a multiplier of the start colour, not a colour of its own.
    if (colorOverLifetime_) p.color = Color::Lerp(startColors_[i], endColor_ * startColors_[i], t);
    // endSize_ is a factor too: a start size of 0.2 with endSize_ 0 is 0.1 at half the lifetime.
    if (sizeOverLifetime_) p.size = startSizes_[i] * (1 + (endSize_ - 1) * t);
    particles_[w] = p;
    startColors_[w] = startColors_[i];
    startSizes_[w] = startSizes_[i];
    ++w;
  }
  particles_.resize(w);
  startColors_.resize(w);
  startSizes_.resize(w);
  if (playing_ && !finished_) {
    float before = time_;
    time_ += dt;
    float end = std::min(time_, duration_);
    // Fractions are carried over so that low rates still emit: 10 per second at steps of 0.016
    // adds 0.16 each time, and the seventh step reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime_ * (end - before > 0 ? end - before : 0);
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    for (auto& b : bursts_)
      if (b.time >= before && b.time < end) n += b.count;
    Emit(n);
    if (time_ >= duration_) {
      // The lower limit avoids fmod by zero, which would turn time_ into NaN.
      if (loop_) time_ = std::fmod(time_, std::max(duration_, 1e-3f));
      else finished_ = true;
    }
  }
  if (finished_ && particles_.empty()) playing_ = false;
}

}  // namespace rw
