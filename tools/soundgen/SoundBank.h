#pragma once
// Every sound effect the game plays, as a recipe that renders it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "SoundCheck.h"

namespace soundgen {

struct SoundRecipe {
  std::string fileName;  // as the game names it under sounds/
  SoundLimits limits;    // what the rendered file must satisfy
  std::vector<std::int16_t> (*render)();
};

std::span<const SoundRecipe> SoundBank();

}  // namespace soundgen
