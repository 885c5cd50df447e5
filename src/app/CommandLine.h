#pragma once
// The snake-ascent command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Result.h"
#include "engine/services/Pointer.h"

namespace snake::app {

struct Options {
  bool headless = false;
  std::string scene;  // --scene FILE; empty plays content/scenes/game.json
  std::optional<std::uint64_t> frames;
  std::optional<int> screenWidth;
  std::optional<int> screenHeight;
  std::optional<engine::Insets> safeArea;  // --safe-area T,R,B,L: pixels a notch or bar may hide
  std::string replay;
  std::string record;
  std::string dataDir;
  std::string content;
  std::optional<std::uint32_t> seed;
  std::vector<std::string> watch;
  bool stats = false;
  bool help = false;
  bool autoplay = false;
  std::optional<int> levels;
  std::string screenshot;
  std::optional<std::uint64_t> screenshotAt;
  std::optional<std::uint64_t> screenshotEvery;  // --every: a picture every this many frames
  std::string gl;                                // --gl: "core" or "es3"; empty takes desktop GL, else ES 3.0
};

// Parses argv; a bad argument is a one-line reason.
snake::Result<Options> ParseCommandLine(int argc, char** argv);
const char* UsageText();

}  // namespace snake::app
