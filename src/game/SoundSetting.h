#pragma once
// The player's choice of sound or silence. It is kept in the store under its own key, apart from
// the progress, so it holds from one run to the next; muting silences the music and every effect
// alike. The key M and the start screen's switch both come here.

namespace snake::game {

// 1 muted, 0 (or absent) sound on.
inline constexpr const char* kMutedKey = "muted";

bool SoundMuted();
// Stores the choice and applies it to the audio output, when there is one.
void SetSoundMuted(bool muted);
void ToggleSoundMuted();
// Puts the stored choice on the audio output just installed.
void ApplySoundSetting();

}  // namespace snake::game
