/*
 * Keeps the mute choice in the store alone: a change is written first, then ApplySoundSetting
 * reads it back for the audio output, if one is installed.
 */
#include "game/SoundSetting.h"

#include "engine/services/Services.h"

namespace snake::game {

bool SoundMuted() {
  return engine::services.store.GetInt(kMutedKey, 0) != 0;
}

void SetSoundMuted(bool muted) {
  engine::services.store.SetInt(kMutedKey, muted ? 1 : 0);
  ApplySoundSetting();
}

void ToggleSoundMuted() {
  SetSoundMuted(!SoundMuted());
}

void ApplySoundSetting() {
  if (engine::services.audio) engine::services.audio->SetMuted(SoundMuted());
}

}  // namespace snake::game
