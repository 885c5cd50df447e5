#pragma once
// A CPU particle effect in world space. Play() fires a burst (burstCount particles at once from the
// object's position, in a cone around `direction`) and starts a rain (rainRate particles a second
// over a box, for rainDuration seconds: confetti over the screen). Either part can be switched off
// by a count or rate of 0. Particles move in the frame update with game time, fall with
// gravityFactor times gravity, and die when their lifetime is over.
//
// The live particles sit in a pool of maxParticles made on the first Play(): from then on playing
// allocates nothing, and emissions that find the pool full are dropped. Draws come from the engine's
// seeded random source, so a run with the same seed emits the same particles.

#include <vector>

#include "common/Color.h"
#include "common/Vec.h"
#include "engine/fx/Gradient.h"
#include "engine/fx/Particle.h"
#include "engine/scene/ActiveList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace snake::engine {

class AudioSource;
class HapticCue;

class ParticleEffect : public Component {
 public:
  ~ParticleEffect() override;
  // How the renderer draws each particle: a small cube (burst fragments) or a flat quad (confetti).
  enum class Shape { Cube, Quad };
  static constexpr int kMaxPoolSize = 100000;

  Shape shape = Shape::Cube;
  int maxParticles = 1000;   // size of the pool; clamped to [0, kMaxPoolSize]
  bool playOnStart = false;  // plays once before the first frame (ambient effects, showcases)

  // The burst.
  int burstCount = 20;
  Vec3 direction{0.0f, 1.0f, 0.0f};  // axis of the emission cone, in the object's local space
  float spread = 180.0f;             // half-angle of the cone in degrees; 180 sends them every way

  // Every particle, burst or rain. Ranges are [min, max], drawn uniformly.
  Vec2 speedRange{2.0f, 5.0f};     // world units per second, along the cone (burst)
  Vec2 sizeRange{0.1f, 0.3f};      // edge length, world units
  Vec2 lifetimeRange{0.8f, 1.5f};  // seconds
  float angularSpeed = 360.0f;     // largest tumbling speed about each axis, degrees per second
  List<ColorF> colors;             // each particle picks one at random; none means white
  Gradient colorOverLife;          // multiplies the picked colour, over age / lifetime
  float endSize = 1.0f;            // size at the end of life, as a fraction of the start size
  float gravityFactor = 1.0f;      // multiplier of the world gravity (0, -9.81, 0)
  float drag = 0.0f;               // share of the velocity lost per second, exponentially

  // The rain.
  float rainRate = 0.0f;                      // particles per second
  float rainDuration = 0.0f;                  // seconds of rain after Play()
  Vec3 rainBoxCenter{0.0f, 0.0f, 0.0f};       // centre of the emission box, object's local space
  Vec3 rainBoxSize{0.0f, 0.0f, 0.0f};         // full extent of the box, object's local space
  Vec3 rainVelocity{0.0f, -2.0f, 0.0f};       // world units per second
  Vec3 rainVelocityJitter{0.5f, 0.5f, 0.0f};  // half-widths of a random part added per particle

  // Heard with every Play(), when set: the effect and its sound are authored together.
  Ref<AudioSource> sound;
  // Felt with every Play(), when set (a phone's vibration).
  Ref<HapticCue> feel;

  static constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};

  // Fires the burst, (re)starts the rain, plays the sound and the feel; particles already flying carry on.
  void Play();
  // Ends the rain and removes every particle.
  void Stop();
  // Raining, or any particle alive.
  bool isPlaying() const { return rainTimeLeft_ > 0.0f || !live_.empty(); }
  const std::vector<Particle>& particles() const { return live_; }
  // A live particle's edge length and colour now, from its age: its start size towards endSize,
  // its colour times colorOverLife.
  float SizeOf(const Particle& p) const;
  ColorF ColorOf(const Particle& p) const;

  // Advances every particle by dt seconds, then rains; the frame update calls it with game time.
  void Simulate(float dt);

 protected:
  // Joins the scene's particle effects (DrawLists) and keeps it told.
  void Created() override;
  void HierarchyChanged() override;
  void BeforeFirstFrame() override;
  void FrameUpdate() override;

 private:
  void EnsurePool();
  int PoolSize() const;
  int FreeSlots() const;
  void Emit(Vec3 position, Vec3 velocity);
  Vec3 ConeDirection();

  ActiveList::Membership drawn_;
  std::vector<Particle> live_;
  float rainTimeLeft_ = 0.0f;
  float rainOwed_ = 0.0f;  // fraction of a particle carried to the next frame
};

}  // namespace snake::engine
