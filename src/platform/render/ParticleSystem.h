#pragma once
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Texture2D.h"

namespace rw {

enum class ParticleShape { Sphere, Hemisphere, Cone };
enum class ParticleSpace { Local, World };

struct ParticleBurst {
  static constexpr bool kSerializable = true;
  float time = 0;
  int count = 10;
};

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color;
};

// A simple emitter: a cycle of `duration` seconds with a steady rate and bursts;
// particles move with their start speed and gravity, their colour and size blending
// from start to end over their life. Drawn by the ParticleSystemRenderer beside it
// (added when missing), additive by default.
class ParticleSystem : public Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;

  /// Restarts the cycle from time 0 unless it is already playing.
  void Play();
  // Stops emitting; live particles run out.
  void Stop();
  void Clear();
  // Advances the simulation by dt seconds now.
  void Simulate(float dt);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && !finished_; }
  bool IsAlive() const { return isEmitting() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  float duration() const { return duration_; }
  void SetDuration(float d) { duration_ = d; }
  bool loop() const { return loop_; }
  void SetLoop(bool l) { loop_ = l; }
  // The longest start lifetime (the usual "start lifetime multiplier").
  float startLifetime() const { return startLifetime_; }
  void SetStartLifetime(float l) { startLifetime_ = l; }
  float startSpeed() const { return startSpeed_; }
  void SetStartSpeed(float s) { startSpeed_ = s; }
  float startSize() const { return startSize_; }
  void SetStartSize(float s) { startSize_ = s; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  float rateOverTime() const { return rateOverTime_; }
  void SetRateOverTime(float r) { rateOverTime_ = r; }
  std::vector<ParticleBurst>& bursts() { return bursts_; }
  ParticleSpace simulationSpace() const { return simulationSpace_; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> t) { texture_ = std::move(t); }

  // A soft round dot, the default particle image.
  static std::shared_ptr<Texture2D> DefaultTexture();

 private:
  friend struct ParticleSystemFields;
  void Emit(int count);
  float Range(float lo, float hi);

  float duration_ = 5;
  bool loop_ = true;
  bool playOnAwake_ = true;
  float startLifetime_ = 5, startLifetimeMin_ = -1;
  float startSpeed_ = 5, startSpeedMin_ = -1;
  float startSize_ = 1, startSizeMin_ = -1;
  Color startColor_ = Color::white();
  float gravityModifier_ = 0;
  float rateOverTime_ = 10;
  std::vector<ParticleBurst> bursts_;
  ParticleShape shape_ = ParticleShape::Cone;
  float shapeAngle_ = 25;
  float shapeRadius_ = 1;
  ParticleSpace simulationSpace_ = ParticleSpace::Local;
  int maxParticles_ = 1000;
  bool colorOverLifetime_ = false;
  Color endColor_{1, 1, 1, 0};
  bool sizeOverLifetime_ = false;
  float endSize_ = 0;  // multiplier of the start size at the end of life
  int randomSeed_ = 0;
  std::shared_ptr<Texture2D> texture_;

  std::vector<Particle> particles_;
  std::vector<Color> startColors_;
  std::vector<float> startSizes_;
  std::mt19937 rng_;
  bool playing_ = false;
  bool finished_ = false;
  bool playedOnAwake_ = false;
  float time_ = 0;
  float emitCarry_ = 0;

  friend class ParticleSystemRenderer;
};

}  // namespace rw
