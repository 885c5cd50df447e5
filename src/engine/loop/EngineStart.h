#pragma once
// The one way a program, a tool, a benchmark or a test starts the engine: the registry filled
// afresh (the engine's types, then the program's), the content folders, the program's settings
// of the services, the services reset (time, random, pointer, caches, fault reports, store and
// analytics) and the screen. Every piece of module state is in `services`, so a start is a
// clean slate however many runs came before it in the process.
//
//   engine::EngineStart start = app::ProgramStart();
//   start.content = {FixturesDir(), SNAKE_CONTENT_DIR};
//   engine::EngineRun engine(start);
//   engine::services.scenes.SetBuildList({{"scenes/game.json", false}});

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/services/Pointer.h"

namespace snake::engine {

class ComponentRegistry;
struct Services;

struct EngineStart {
  // The program's types, registered after the engine's (some take over an engine type's fields).
  std::function<void(ComponentRegistry&)> registerTypes;
  // What the program sets on the services before they open the data folder (what its store may
  // hold). Called after the store has forgotten the bounds of any run before.
  std::function<void(Services&)> configure;
  // Content folders, the first searched first; the content is set afresh from them (default
  // bounds, nothing cached). None keeps the content as it is.
  std::vector<std::filesystem::path> content;
  std::uint32_t seed = 1;
  // Where store and analytics go; empty keeps them in memory.
  std::filesystem::path dataDir;
  Screen screen{1080, 1920};
};

// The engine started for one run; its end unloads the scene, closes store and analytics and lets
// the data folder go. One at a time: a second start takes over the services the first had.
class EngineRun {
 public:
  explicit EngineRun(const EngineStart& start);
  ~EngineRun();
  EngineRun(const EngineRun&) = delete;
  EngineRun& operator=(const EngineRun&) = delete;
};

}  // namespace snake::engine
