#pragma once
// Every sound the game plays, as a recipe that renders it, each balanced to a loudness of its own.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "SoundCheck.h"
#include "Synth.h"

namespace snake::soundgen {

struct SoundRecipe {
  std::string fileName;  // as the game names it under sounds/
  SoundRole role;        // where its loudness sits among the others
  SoundLimits limits;    // what the rendered file must satisfy; its loudness is the one it is made at
  Buffer (*shape)();     // the sound at whatever level it comes out

  // The sound brought to its loudness, as the file's samples.
  std::vector<std::int16_t> Render() const;
};

std::span<const SoundRecipe> SoundBank();

}  // namespace snake::soundgen
