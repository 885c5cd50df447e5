#include "game/SoundSetting.h"

#include "engine/services/Services.h"

namespace snake::engine {

bool SoundMuted() {
  return services.store.GetInt(kMutedKey, 0) != 0;
}

void SetSoundMuted(bool muted) {
  services.store.SetInt(kMutedKey, muted ? 1 : 0);
  ApplySoundSetting();
}

void ToggleSoundMuted() {
  SetSoundMuted(!SoundMuted());
}

void ApplySoundSetting() {
  if (services.audio) services.audio->SetMuted(SoundMuted());
}

}  // namespace snake::engine
