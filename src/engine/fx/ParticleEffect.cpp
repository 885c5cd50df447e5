#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "common/MathUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/HapticCue.h"
#include "engine/graphics/DrawLists.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"

namespace snake::engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float Draw(Vec2 range) {
  return services.random.Range(range.x, range.y);
}

// Two unit vectors that make a right-handed frame with n.
void Basis(Vec3 n, Vec3& u, Vec3& v) {
  // The helper must not be parallel to n, or the cross product would be zero and have no direction
  // to normalize. A mostly vertical n therefore takes the x axis instead of the y axis.
  const Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  u = Cross(helper, n).Normalized();
  v = Cross(n, u);
}

}  // namespace

ParticleEffect::~ParticleEffect() {
  drawn_.Leave(*this);
}

void ParticleEffect::Created() {
  drawn_.Join(DrawLists::ListOf(scene(), &DrawLists::particleEffects), *this);
  WatchChanges();
}

void ParticleEffect::HierarchyChanged() {
  drawn_.Refresh(*this);
}

int ParticleEffect::PoolSize() const {
  return std::clamp(maxParticles, 0, kMaxPoolSize);
}

// maxParticles can be lowered while particles are flying, which leaves more alive than the pool
// now allows; that counts as no free slot, not as a negative number.
int ParticleEffect::FreeSlots() const {
  return std::max(0, PoolSize() - static_cast<int>(live_.size()));
}

void ParticleEffect::EnsurePool() {
  const auto size = static_cast<std::size_t>(PoolSize());
  if (live_.capacity() < size) live_.reserve(size);
}

namespace {
// A particle's share of its life: 0 as it is emitted (even with no lifetime at all).
float LifeShare(const Particle& p) {
  // Testing the age first keeps a particle with lifetime 0 from dividing 0 by 0 before its first
  // step.
  return p.age > 0.0f ? p.age / p.lifetime : 0.0f;
}
}  // namespace

float ParticleEffect::SizeOf(const Particle& p) const {
  // With startSize 0.2 and endSize 0.5, a particle halfway through its life is 0.2 * 0.75 = 0.15
  // wide.
  return p.startSize * Lerp(1.0f, endSize, LifeShare(p));
}

ColorF ParticleEffect::ColorOf(const Particle& p) const {
  return p.startColor * colorOverLife.Evaluate(LifeShare(p));
}

void ParticleEffect::Play() {
  EnsurePool();
  const Vec3 origin = transform().position();
  const Quat turn = transform().rotation();
  const int count = std::min(burstCount, FreeSlots());
  for (int i = 0; i < count; ++i) {
    const Vec3 dir = turn * ConeDirection();
    Emit(origin, dir * Draw(speedRange));
  }
  rainTimeLeft_ = std::max(rainDuration, 0.0f);
  rainOwed_ = 0.0f;
  if (sound) sound->Play();
  if (feel) feel->Play();
}

void ParticleEffect::Stop() {
  live_.clear();
  rainTimeLeft_ = 0.0f;
  rainOwed_ = 0.0f;
}

Vec3 ParticleEffect::ConeDirection() {
  // Uniform over the spherical cap of half-angle `spread` around the axis.
  const Vec3 axis = direction.SquaredLength() > 0.0f ? direction.Normalized() : Vec3{0, 1, 0};
  const float halfAngle = std::clamp(spread, 0.0f, 180.0f) * kDegToRad;
  // Equal steps in the cosine cover equal areas of a sphere, so drawing the cosine, not the angle,
  // avoids crowding at the axis. A spread of 180 draws from -1 to 1, the whole sphere; a spread of
  // 0 always gives the axis itself.
  const float cosTheta = services.random.Range(std::cos(halfAngle), 1.0f);
  const float phi = services.random.Range(0.0f, 360.0f) * kDegToRad;
  // Rounding can push the cosine's square slightly above 1, and the square root of a negative
  // number would be NaN.
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  Vec3 u;
  Vec3 v;
  Basis(axis, u, v);
  return axis * cosTheta + u * (sinTheta * std::cos(phi)) + v * (sinTheta * std::sin(phi));
}

void ParticleEffect::Emit(Vec3 position, Vec3 velocity) {
  if (FreeSlots() == 0) return;
  Particle p;
  p.position = position;
  p.velocity = velocity;
  // A call's arguments are evaluated in no set order (GCC takes them last to first, clang first to
  // last), so the three angles are drawn in turn, the last first, as the desktop has always drawn
  // them: the same seed then throws the same confetti on every compiler.
  const float angleZ = services.random.Range(0.0f, 360.0f);
  const float angleY = services.random.Range(0.0f, 360.0f);
  const float angleX = services.random.Range(0.0f, 360.0f);
  p.birthRotation = Quat::Euler(angleX, angleY, angleZ);
  p.angularVelocity = {services.random.Range(-angularSpeed, angularSpeed),
                       services.random.Range(-angularSpeed, angularSpeed),
                       services.random.Range(-angularSpeed, angularSpeed)};
  p.startSize = Draw(sizeRange);
  p.lifetime = Draw(lifetimeRange);
  p.startColor = colors.Empty() ? ColorF::White() : colors[services.random.RangeInt(0, colors.Count())];
  p.age = 0.0f;
  live_.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
  // Written as a negation so that a NaN step is turned away along with zero and negative ones.
  if (!(dt > 0.0f) || !isPlaying()) return;
  const Vec3 gravity = kGravity * gravityFactor;
  // Exponential decay multiplies out the same however the time is cut: two steps of 0.05 s keep as
  // much velocity as one of 0.1 s.
  const float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
  for (std::size_t i = 0; i < live_.size();) {
    Particle& p = live_[i];
    p.age += dt;
    // The index stays put after a removal, because the particle swapped into this slot has not
    // been stepped yet.
    if (!(p.age < p.lifetime)) {
      // Swap with the last one: order carries no meaning, and nothing moves in memory.
      live_[i] = live_.back();
      live_.pop_back();
      continue;
    }
    // Exact for constant acceleration, so a free fall does not depend on the frame rate.
    p.position += p.velocity * dt + gravity * (0.5f * dt * dt);
    p.velocity = (p.velocity + gravity * dt) * keep;
    ++i;
  }

  if (rainTimeLeft_ > 0.0f) {
    // Only the part of the step that lies within the rain counts: with 0.05 s left, a step of 0.1
    // s and a rate of 100, 5 particles are owed, not 10.
    const float raining = std::min(dt, rainTimeLeft_);
    rainTimeLeft_ -= dt;
    rainOwed_ += std::max(rainRate, 0.0f) * raining;
    const Vec3 half = rainBoxSize * 0.5f;
    // Whole particles are emitted and the rest is carried over: 0.75 owed plus 1.5 new makes 2.25,
    // so 2 fall now and 0.25 waits. The count is capped while still a float, so a huge rate cannot
    // overflow the int.
    const float due = std::floor(rainOwed_);
    rainOwed_ -= due;
    // What finds the pool full is dropped, not owed.
    const int count = static_cast<int>(std::min(due, static_cast<float>(FreeSlots())));
    for (int i = 0; i < count; ++i) {
      const Vec3 local =
          rainBoxCenter + Vec3{services.random.Range(-half.x, half.x), services.random.Range(-half.y, half.y),
                               services.random.Range(-half.z, half.z)};
      const Vec3 jitter{services.random.Range(-rainVelocityJitter.x, rainVelocityJitter.x),
                        services.random.Range(-rainVelocityJitter.y, rainVelocityJitter.y),
                        services.random.Range(-rainVelocityJitter.z, rainVelocityJitter.z)};
      // The box turns and scales with the object, but the velocity is used as it is, in world
      // space.
      Emit(transform().TransformPoint(local), rainVelocity + jitter);
    }
    if (rainTimeLeft_ <= 0.0f) {
      rainTimeLeft_ = 0.0f;
      rainOwed_ = 0.0f;
    }
  }
}

void ParticleEffect::BeforeFirstFrame() {
  if (playOnStart) Play();
}

void ParticleEffect::FrameUpdate() {
  Simulate(services.time.deltaTime());
}

}  // namespace snake::engine
