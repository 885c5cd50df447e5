#pragma once
// A sound attached to a scene object. Play() sounds the clip through the services' audio output
// when there is one; when there is not (headless runs, tests, no device) nothing is heard, and the
// play is still counted, so behaviour that plays sounds can be checked without hearing them.
// A looping source plays until Stop(), or until it is destroyed with its scene; a loop the output
// refuses (every channel busy, a clip it cannot decode) is not on, and starts when asked again.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/services/AudioOutput.h"

namespace snake::engine {

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;    // over and over until stopped

  ~AudioSource() override;

  // Starts the clip. A loop that is already playing goes on as it is.
  void Play();
  // Fades out what this source last started.
  void Stop();
  // A loop was started and not stopped since: sounding on the output, or with no output to sound on.
  bool looping() const { return looping_; }
  // Plays asked for since the component was made, heard or not (a loop going on counts once).
  int playCount() const { return playCount_; }

 private:
  SoundId sound_ = 0;
  bool looping_ = false;
  int playCount_ = 0;
};

}  // namespace snake::engine
