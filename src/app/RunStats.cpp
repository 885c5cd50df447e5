/*
 * Gathers a run's results into one JSON object, from the caller's figures and from the global
 * services as they stand at the call. Watched objects are looked up in the current scene, so it
 * has to run while that scene is still there.
 */
#include "app/RunStats.h"

#include <optional>

#include "app/FrameTimes.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/services/Services.h"

namespace snake::app {
using engine::services;

nlohmann::json MakeRunStats(const RunFigures& figures, const std::vector<std::string>& watch) {
  nlohmann::json stats;
  stats["frames"] = figures.frames;
  stats["game_seconds"] = figures.gameSeconds;
  stats["wall_seconds"] = figures.wallSeconds;
  if (!figures.glVersion.empty()) stats["gl"] = figures.glVersion;
  if (figures.frameTimes) stats["frame_times"] = figures.frameTimes->Summary();
  stats["levels_completed"] = services.analytics.completedLevels();
  // What the disk holds, read back: a level kept only in memory was not stored.
  const std::optional<int> stored = services.store.SavedInt("level");
  // Null means no level could be read back, which keeps it apart from a stored 0.
  stats["stored_level"] = stored ? nlohmann::json(*stored) : nlohmann::json(nullptr);
  stats["analytics"] = services.analytics.events();
  // Starts as an object so that an empty watch list prints {} and not null.
  nlohmann::json watched = nlohmann::json::object();
  engine::Scene* scene = services.scenes.current();
  for (const std::string& path : watch) {
    // Without a scene every path is reported as null, the same as a path that finds nothing.
    engine::SceneObject* object = scene ? scene->Find(path) : nullptr;
    if (!object) {
      watched[path] = nullptr;
      continue;
    }
    const Vec3 p = object->transform().position();
    const Vec3 r = object->transform().eulerAngles();
    watched[path] = {
        {"active", object->activeInHierarchy()}, {"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}};
  }
  stats["watch"] = watched;
  stats["authoring_faults"] = engine::services.faults.count();
  // Present even when empty, so a reader can test its length.
  nlohmann::json problems = nlohmann::json::array();
  if (!services.dataFolder.problem().empty()) problems.push_back(services.dataFolder.problem());
  if (!services.store.lastProblem().empty()) problems.push_back(services.store.lastProblem());
  if (!services.analytics.lastProblem().empty()) problems.push_back(services.analytics.lastProblem());
  stats["problems"] = problems;
  return stats;
}

}  // namespace snake::app
