/*
 * Binds the audio components' fields and AudioSource's two methods to string names in the registry
 * it is given.
 */
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Music.h"
#include "engine/audio/detail/AudioClipCodec.h"
#include "engine/audio/detail/MusicTrackCodec.h"
#include "engine/io/ComponentRegistry.h"

namespace snake::engine {

void RegisterAudioTypes(ComponentRegistry& registry) {
  // The names are literals, so renaming a C++ member does not rename what the registry knows it
  // by.
  registry.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
  registry.Register<Music>("Music").Field("clip", &Music::clip).Field("volume", &Music::volume);
}

}  // namespace snake::engine
