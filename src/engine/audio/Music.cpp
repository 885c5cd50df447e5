#include "engine/audio/Music.h"

#include "engine/services/Services.h"

namespace snake::engine {

void Music::BeforeFirstFrame() {
  if (clip.empty() || !services.audio) return;
  // An authored clip was checked inside the content folder when the scene loaded.
  services.audio->PlayMusic(services.content.Resolve(clip.path), volume);
}

}  // namespace snake::engine
