#pragma once
// Scenes by index from a build list of scene files. LoadScene asks; the load happens at the end
// of the frame in which it was asked for, destroying every object and component and creating them
// again from the file.

#include <memory>
#include <string>
#include <vector>

#include "engine/io/SceneLoader.h"
#include "engine/scene/Scene.h"

namespace snake::engine {

class ComponentRegistry;
class Content;
class Time;

class SceneLoading {
 public:
  // Scenes are read from `content` with the types of `types`; their sequences wait on `time`,
  // and their faults, and those of loading, are reported to `faults`.
  SceneLoading(Content& content, const ComponentRegistry& types, const Time& time, AuthoringFaultReports& faults)
      : content_(content), types_(types), time_(time), faults_(faults) {}

  struct Entry {
    std::string path;
    bool outsideContent = false;  // a file named on the command line, not in content
  };

  void SetBuildList(std::vector<Entry> entries) { buildList_ = std::move(entries); }

  // Parses every scene of the build list and builds the first, so a bad file is refused before
  // play. Raises SceneFileError.
  void LoadFirst();
  // Asks for a load at the end of this frame. An index outside the build list is reported and
  // ignored.
  void LoadScene(int index);
  bool loadPending() const { return pending_ >= 0; }
  // Frame step 6.
  void ProcessPendingLoad();

  Scene* current() const { return current_.get(); }
  int loadsDone() const { return loadsDone_; }
  // Puts a scene in place directly (tests build scenes in code).
  void SetCurrent(std::unique_ptr<Scene> scene);
  void Unload();

 private:
  void Load(int index);
  Content& content_;
  const ComponentRegistry& types_;
  const Time& time_;
  AuthoringFaultReports& faults_;
  std::vector<Entry> buildList_;
  std::vector<SceneDescription> descriptions_;
  std::unique_ptr<Scene> current_;
  int pending_ = -1;
  int loadsDone_ = 0;
};

}  // namespace snake::engine
