/*
 * Makes the effect components known to the registry and binds the names used for their fields and
 * methods to C++ members. Each member pointer carries the member's type, so the animation codec
 * header is included to have its FieldCodec specialisations declared before the Field templates
 * need them. The strings are what data refers to, so changing one cuts off data that uses the old
 * name, even when the member itself stays as it is.
 */
#include "engine/fx/RegisterFxTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/fx/AnimationController.h"
#include "engine/fx/GradientCodec.h"
#include "engine/fx/HapticCue.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/detail/AnimationCodecs.h"
#include "engine/io/ComponentRegistry.h"

namespace snake::engine {

void RegisterFxTypes(ComponentRegistry& registry) {
  // The enum labels stand in the order in which Shape declares its values, so a shape added or
  // moved there has to be added or moved here too.
  registry.Register<ParticleEffect>("ParticleEffect")
      .EnumField("shape", &ParticleEffect::shape, {"Cube", "Quad"})
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("playOnStart", &ParticleEffect::playOnStart)
      .Group("Burst")
      .Field("burstCount", &ParticleEffect::burstCount)
      .Field("direction", &ParticleEffect::direction)
      .Field("spread", &ParticleEffect::spread)
      .Group("Particles")
      .Field("speedRange", &ParticleEffect::speedRange)
      .Field("sizeRange", &ParticleEffect::sizeRange)
      .Field("lifetimeRange", &ParticleEffect::lifetimeRange)
      .Field("angularSpeed", &ParticleEffect::angularSpeed)
      .Field("colors", &ParticleEffect::colors)
      .Field("colorOverLife", &ParticleEffect::colorOverLife)
      .Field("endSize", &ParticleEffect::endSize)
      .Field("gravityFactor", &ParticleEffect::gravityFactor)
      .Field("drag", &ParticleEffect::drag)
      .Group("Rain")
      .Field("rainRate", &ParticleEffect::rainRate)
      .Field("rainDuration", &ParticleEffect::rainDuration)
      .Field("rainBoxCenter", &ParticleEffect::rainBoxCenter)
      .Field("rainBoxSize", &ParticleEffect::rainBoxSize)
      .Field("rainVelocity", &ParticleEffect::rainVelocity)
      .Field("rainVelocityJitter", &ParticleEffect::rainVelocityJitter)
      .Group("Sound")
      .Field("sound", &ParticleEffect::sound)
      .Field("feel", &ParticleEffect::feel)
      .Method("Play", &ParticleEffect::Play)
      .Method("Stop", &ParticleEffect::Stop);
  registry.Register<HapticCue>("HapticCue")
      .Field("strength", &HapticCue::strength)
      .Field("seconds", &HapticCue::seconds)
      .Field("every", &HapticCue::every)
      .Method("Play", &HapticCue::Play)
      .Method("Stop", &HapticCue::Stop);
  // States and transitions refer to one another by name. Their codecs check one piece at a time,
  // so a wrong state name passes through reading as long as it is not empty.
  registry.Register<AnimationController>("AnimationController")
      .Field("parameters", &AnimationController::parameters)
      .Field("states", &AnimationController::states)
      .Field("transitions", &AnimationController::transitions)
      .Field("defaultState", &AnimationController::defaultState);
}

}  // namespace snake::engine
