/*
 * Opens one device that can rumble and passes strength and time on to it. Open() starts from a
 * closed state and turns to the haptic devices only when no controller was found, so at most one
 * of the two handles is set. The subsystems it started are noted in a mask, by which Close() gives
 * back just those. With neither handle set, Rumble() and Stop() do nothing.
 */
#include "engine/platform/HapticDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace snake::engine {

struct HapticDevice::Handles {
  Uint32 subsystems = 0;
  SDL_GameController* controller = nullptr;
  SDL_Haptic* haptic = nullptr;
};

namespace {
Uint32 Milliseconds(float seconds) {
  // Written as a negation so that NaN lands here too. Longer times are capped at 10 seconds before
  // the conversion, which keeps it in range: 0.25 gives 250.
  if (!(seconds > 0.001f)) return 1;
  return static_cast<Uint32>(std::min(seconds, 10.0f) * 1000.0f + 0.5f);
}

SDL_GameController* OpenRumblingController() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    if (controller && SDL_GameControllerHasRumble(controller)) return controller;
    if (controller) SDL_GameControllerClose(controller);
  }
  return nullptr;
}

SDL_Haptic* OpenRumblingHaptic() {
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) return haptic;
    if (haptic) SDL_HapticClose(haptic);
  }
  return nullptr;
}
}  // namespace

HapticDevice::HapticDevice() : handles_(std::make_unique<Handles>()) {}

HapticDevice::~HapticDevice() {
  Close();
}

bool HapticDevice::Open() {
  Close();
  Handles& h = *handles_;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    h.subsystems |= SDL_INIT_GAMECONTROLLER;
    h.controller = OpenRumblingController();
  }
  if (!h.controller && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    h.subsystems |= SDL_INIT_HAPTIC;
    h.haptic = OpenRumblingHaptic();
  }
  if (open()) return true;
  // Gives back the subsystems that started but held no usable device.
  Close();
  return false;
}

void HapticDevice::Close() {
  Handles& h = *handles_;
  if (h.controller) SDL_GameControllerClose(h.controller);
  if (h.haptic) SDL_HapticClose(h.haptic);
  h.controller = nullptr;
  h.haptic = nullptr;
  // The devices are closed before their subsystems; the cleared mask keeps a second Close() from
  // quitting them again.
  if (h.subsystems) SDL_QuitSubSystem(h.subsystems);
  h.subsystems = 0;
}

bool HapticDevice::open() const {
  return handles_->controller || handles_->haptic;
}

void HapticDevice::Rumble(float strength, float seconds) {
  // std::clamp would let NaN through, so a strength that is not finite counts as 0, infinity
  // included.
  const float s = std::clamp(std::isfinite(strength) ? strength : 0.0f, 0.0f, 1.0f);
  if (handles_->controller) {
    const auto motor = static_cast<Uint16>(s * 65535.0f + 0.5f);
    SDL_GameControllerRumble(handles_->controller, motor, motor, Milliseconds(seconds));
  } else if (handles_->haptic) {
    SDL_HapticRumblePlay(handles_->haptic, s, Milliseconds(seconds));
  }
}

void HapticDevice::Stop() {
  if (handles_->controller) SDL_GameControllerRumble(handles_->controller, 0, 0, 0);
  else if (handles_->haptic) SDL_HapticRumbleStop(handles_->haptic);
}

}  // namespace snake::engine
