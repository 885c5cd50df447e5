#pragma once
// The process-wide services the components reach, in one named place: game time, the random
// source, the pointer, the screen, the content folder, the store, analytics and scene loading.
// One instance, `engine::services`, declared openly; a run or a test sets it up with Reset().

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/io/Content.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/services/AnalyticsReporter.h"
#include "engine/services/PersistentStore.h"
#include "engine/services/Pointer.h"
#include "engine/services/SceneLoading.h"

namespace engine {

struct Services {
  Time time;
  Random random;
  Pointer pointer;
  Screen screen;
  int targetFrameRate = -1;  // frames per second the platform should pace to; -1 as fast as it can
  Content content;
  PersistentStore store;
  AnalyticsReporter analytics;
  SceneLoading scenes;

  // Fresh state for a run or a test: time zero, the seed, no pointer, store and analytics in
  // dataDir (memory only when empty). Content stays where it was set.
  void Reset(std::uint32_t seed, const std::filesystem::path& dataDir);
};

extern Services services;

// Every engine component type and scene system, registered once (the game adds its own).
void RegisterEngineTypes();
// Subsystems add their registration here before RegisterEngineTypes runs (see each subsystem's
// Register*.cpp); called from RegisterEngineTypes only.
void RegisterPhysicsTypes();
void RegisterRenderTypes();
void RegisterFxTypes();
void RegisterUiTypes();

}  // namespace engine
