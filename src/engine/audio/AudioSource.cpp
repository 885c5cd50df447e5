#include "engine/audio/AudioSource.h"

#include "engine/io/SceneFileError.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"

namespace snake::engine {

AudioSource::~AudioSource() {
  if (looping_) Stop();
}

void AudioSource::Play() {
  if (loop && looping_) return;
  ++playCount_;
  looping_ = loop;
  if (clip.empty() || !services.audio) return;
  sound_ = 0;
  try {
    sound_ = services.audio->Play(services.content.Resolve(clip.path), volume, loop);
  } catch (const SceneFileError& e) {
    // Only a clip set from code gets here; authored ones were checked when the scene loaded.
    scene().faults().Report("AudioSource on '" + object().Path() + "'", e.reason());
  }
  // A loop the output could not start (every channel busy) is not on: the next Play() tries
  // again, so one that is asked for while it should sound gets a channel once one frees.
  if (sound_ == 0) looping_ = false;
}

void AudioSource::Stop() {
  looping_ = false;
  if (services.audio && sound_ != 0) services.audio->Stop(sound_);
  sound_ = 0;
}

}  // namespace snake::engine
