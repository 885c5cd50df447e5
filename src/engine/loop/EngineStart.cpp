/*
 * Sets up the shared services for one run of the engine and shuts them down when the run object is
 * destroyed.
 */
#include "engine/loop/EngineStart.h"

#include "engine/loop/RegisterEngineTypes.h"
#include "engine/services/Services.h"

namespace snake::engine {

EngineRun::EngineRun(const EngineStart& start) {
  // The scene goes before the types its components were made from.
  services.scenes.Unload();
  services.types.Clear();
  RegisterEngineTypes(services.types);
  if (start.registerTypes) start.registerTypes(services.types);
  if (!start.content.empty()) {
    services.content.SetRoot(start.content.front());
    for (std::size_t i = 1; i < start.content.size(); ++i) services.content.AddFallbackRoot(start.content[i]);
    services.content.limits = {};
  }
  services.store.ForgetLimits();
  // Runs after the limits are reset, which would otherwise undo any set here.
  if (start.configure) start.configure(services);
  services.Reset(start.seed, start.dataDir);
  services.screen = start.screen;
}

EngineRun::~EngineRun() {
  // The scene goes first, while the services closed below are still open.
  services.scenes.Unload();
  services.store.Close();
  services.analytics.Close();
  services.dataFolder.Release();
}

}  // namespace snake::engine
