#include "engine/fx/AudioSource.h"

#include "engine/io/SceneFileError.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"

namespace engine {

void AudioSource::Play() {
  ++playCount_;
  if (clip.empty() || !services.audio) return;
  try {
    services.audio->Play(services.content.Resolve(clip.path), volume);
  } catch (const SceneFileError& e) {
    // Only a clip set from code gets here; authored ones were checked when the scene loaded.
    ReportAuthoringFault("AudioSource on '" + object().Path() + "'", e.reason());
  }
}

}  // namespace engine
