/*
 * Plays the fixture game in a data folder and condenses the run and the global services into a
 * PlayReport, which can be turned into JSON and read back from text. The remaining functions open
 * the folder's files directly instead of asking the services, so a test can compare what a run
 * believed with what reached the disk.
 */
#include "LevelPlay.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "GameRun.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/services/AnalyticsReporter.h"
#include "engine/services/PersistentStore.h"
#include "engine/services/Services.h"

using namespace snake;

namespace snake::robustness {
namespace fs = std::filesystem;
using engine::services;

nlohmann::json PlayReport::ToJson() const {
  return {{"levelsCompleted", levelsCompleted}, {"firstLevelStarted", firstLevelStarted},
          {"storedLevel", storedLevel},         {"savedLevel", savedLevel},
          {"storeProblem", storeProblem},       {"analyticsProblem", analyticsProblem},
          {"folderProblem", folderProblem},     {"eventsInMemory", eventsInMemory},
          {"authoringFaults", authoringFaults}};
}

// Every key is required: at() throws on a missing one and parse() on malformed text, so a field
// added to ToJson must be added here too.
PlayReport PlayReport::FromJson(const std::string& text) {
  PlayReport r;
  const auto j = nlohmann::json::parse(text);
  r.levelsCompleted = j.at("levelsCompleted");
  r.firstLevelStarted = j.at("firstLevelStarted");
  r.storedLevel = j.at("storedLevel");
  r.savedLevel = j.at("savedLevel");
  r.storeProblem = j.at("storeProblem");
  r.analyticsProblem = j.at("analyticsProblem");
  r.folderProblem = j.at("folderProblem");
  r.eventsInMemory = j.at("eventsInMemory");
  r.authoringFaults = j.at("authoringFaults");
  return r;
}

PlayReport PlayLevels(const fs::path& dataDir, int levels, const std::function<void()>& beforePlay) {
  harness::GameRunSettings settings;
  settings.content = harness::FixturesDir();
  settings.scene = "robustness/scenes/fifteen_levels.json";
  settings.dataDir = dataDir;
  harness::GameRun run(settings);
  if (beforePlay) beforePlay();
  // The cast comes first so that the product is computed in 64 bits; 15 levels give 54000.
  run.RunLevels(levels, static_cast<std::uint64_t>(levels) * 3600);
  PlayReport r;
  r.levelsCompleted = run.levelsCompleted();
  for (const auto& e : services.analytics.events()) {
    if (e["event"] == "level_started") {
      r.firstLevelStarted = e["level"];
      break;
    }
  }
  // The fallbacks differ: with no level stored this reads 1, while savedLevel becomes -1.
  r.storedLevel = services.store.GetInt("level", 1);
  r.savedLevel = services.store.SavedInt("level").value_or(-1);
  r.storeProblem = services.store.lastProblem();
  r.analyticsProblem = services.analytics.lastProblem();
  r.folderProblem = services.dataFolder.problem();
  r.eventsInMemory = static_cast<int>(services.analytics.events().size());
  r.authoringFaults = engine::services.faults.count();
  return r;
}

int LevelOnDisk(const fs::path& dataDir) {
  std::ifstream in(dataDir / engine::PersistentStore::kFileName);
  if (!in) return -1;
  try {
    // Malformed text, a missing key and a level of the wrong type, such as a string, all throw and
    // end as -1.
    return nlohmann::json::parse(in).at("level").get<int>();
  } catch (const std::exception&) {
    return -1;
  }
}

int AnalyticsLinesOnDisk(const fs::path& dataDir) {
  std::ifstream in(dataDir / engine::AnalyticsReporter::kFileName);
  if (!in) return -1;
  int lines = 0;
  // An unterminated last line counts too: "a\nb" gives 2, and an empty file gives 0, not -1.
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

bool AnalyticsLinesWhole(const fs::path& dataDir) {
  const std::string text = ReadWholeFile(dataDir / engine::AnalyticsReporter::kFileName);
  if (text.empty()) return true;
  // Checked separately because getline returns a last line the same way with or without its
  // newline.
  if (text.back() != '\n') return false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!nlohmann::json::accept(line)) return false;
  }
  return true;
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace snake::robustness
