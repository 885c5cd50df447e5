#include "engine/services/SceneLoading.h"

#include <cstdio>

#include "engine/io/Content.h"
#include "engine/io/SceneFileError.h"
#include "engine/scene/AuthoringFault.h"

namespace snake::engine {

void SceneLoading::LoadFirst() {
  descriptions_.clear();
  for (const auto& entry : buildList_) {
    descriptions_.push_back(LoadSceneDescription(content_, entry.path, entry.outsideContent));
  }
  if (descriptions_.empty()) throw SceneFileError("(build list)", "", "no scene to load");
  Load(0);
}

void SceneLoading::LoadScene(int index) {
  if (index < 0 || index >= static_cast<int>(buildList_.size())) {
    faults_.Report("scene loading", "no scene " + std::to_string(index) + " in the build list");
    return;
  }
  pending_ = index;
}

void SceneLoading::ProcessPendingLoad() {
  if (pending_ < 0) return;
  const int index = pending_;
  pending_ = -1;
  try {
    Load(index);
  } catch (const SceneFileError& e) {
    // The file was good at start-up; keep playing the scene we have.
    faults_.Report("scene loading", e.what());
  }
}

void SceneLoading::Load(int index) {
  if (index >= static_cast<int>(descriptions_.size())) {
    descriptions_.resize(buildList_.size());
  }
  SceneDescription& d = descriptions_[static_cast<std::size_t>(index)];
  if (!d.json)
    d = LoadSceneDescription(content_, buildList_[static_cast<std::size_t>(index)].path,
                             buildList_[static_cast<std::size_t>(index)].outsideContent);
  // The old scene goes first: its components' statics must never outlive it, and the new
  // scene's components set theirs as they are created.
  current_.reset();
  current_ = BuildScene(d, content_, types_, time_, faults_);
  ++loadsDone_;
}

void SceneLoading::SetCurrent(std::unique_ptr<Scene> scene) {
  current_ = std::move(scene);
}

void SceneLoading::Unload() {
  current_.reset();
  pending_ = -1;
}

}  // namespace snake::engine
