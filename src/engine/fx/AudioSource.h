#pragma once
// A sound attached to a scene object. Play() sounds the clip through the services' audio output
// when there is one; when there is not (headless runs, tests, no device) nothing is heard, and the
// play is still counted, so behaviour that plays sounds can be checked without hearing them.

#include "engine/fx/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.0f;  // 0..1

  void Play();
  // Plays asked for since the component was made, heard or not.
  int playCount() const { return playCount_; }

 private:
  int playCount_ = 0;
};

}  // namespace engine
