#pragma once
// The process-wide services the components reach, in one named place: game time, the random
// source, the pointer, the screen, the content folder and the types its files may name, the
// store, analytics, scene loading, the authoring faults reported, the audio and haptic outputs,
// and the caches of the floors above. One instance, `engine::services`, declared openly; a run, a
// tool or a test starts it with an EngineRun (engine/loop/EngineStart.h), which calls Reset().

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Content.h"
#include "engine/services/AnalyticsReporter.h"
#include "engine/services/AudioOutput.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/HapticOutput.h"
#include "engine/services/PersistentStore.h"
#include "engine/services/Pointer.h"
#include "engine/services/SceneLoading.h"
#include "engine/services/ServiceCaches.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace snake::engine {

struct Services {
  Time time;
  Random random;
  Pointer pointer;
  Screen screen;
  int targetFrameRate = -1;  // frames per second the platform should pace to; -1 as fast as it can
  Content content;
  ComponentRegistry types;    // filled once by the program (RegisterEngineTypes and the game's)
  DataFolderLock dataFolder;  // held while store and analytics use the data folder
  PersistentStore store;
  AnalyticsReporter analytics;
  AuthoringFaultReports faults;  // what this run has reported, each fault once
  SceneLoading scenes{content, types, time, faults};
  AudioOutput* audio = nullptr;                           // null: no device, every sound silent (not owned)
  HapticOutput* haptics = &NullHapticOutput::Instance();  // never null (not owned)
  ServiceCaches caches;

  // Fresh state for a run or a test: time zero, the seed, no pointer, no audio output, the null
  // haptic output, empty caches, no fault reported yet, store and analytics in dataDir (memory only when empty). A data
  // folder another run holds, or one that cannot be written, is read but never written: its
  // progress is loaded, this run's is kept in memory, and dataFolder.problem() says so (once on
  // stderr too). Content and types stay as they were set.
  void Reset(std::uint32_t seed, const std::filesystem::path& dataDir);
};

extern Services services;

}  // namespace snake::engine
