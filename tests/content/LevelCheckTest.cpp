// The content check on a small game scene with one level, each case breaking one thing the game
// relies on: the check names the file, the place and the reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "LevelCheck.h"
#include "app/ProgramStart.h"
#include "engine/services/Services.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using Json = nlohmann::json;
using engine::services;
namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, and parse throws on that, so a missing fixture
// fails the test at once.
Json Read(const fs::path& file) {
  return Json::parse(std::ifstream(file));
}

// One edit of the fixture and the problem it must cause. The file has to match in full, while
// place and reason need only contain the given text.
struct Case {
  const char* name;
  // Edits the scene file and the level file before the check.
  std::function<void(Json& scene, Json& level, const fs::path& folder)> edit;
  const char* file;    // where the problem is reported; nullptr: no problem at all
  const char* place;   // part of the place
  const char* reason;  // part of the reason
};

// Sets a field of the fixture's follow camera.
std::function<void(Json&, Json&, const fs::path&)> CameraWith(const char* field, double value) {
  // Builds an edit that changes one number. The values sit at the limits of the check: nearClip
  // 0.009 is just under the 0.01 it asks for, and farClip 0.3 equals the near plane where it must
  // lie beyond it.
  return [=](Json& s, Json&, const fs::path&) {
    for (Json& object : s["objects"]) {
      // The camera is the first child of the rig and its settings are in that child's first
      // component, so reordering the fixture would send this edit elsewhere.
      if (object["name"] == "CameraRig") object["children"][0]["components"][0][field] = value;
    }
  };
}

// The level's children by what the fixture has at each index.
enum Child { kStart = 0, kGround = 1, kHeight = 2, kStep = 3, kGate = 4, kLedge = 5, kFinal = 6 };

class LevelCheck : public ::testing::TestWithParam<Case> {};

// The fixture is read, changed in memory and written to a temporary folder, so the files under the
// fixtures stay as they are and cases cannot affect each other.
TEST_P(LevelCheck, ReportsTheFaultWithFileAndPlace) {
  testing_support::TempDir folder;
  const fs::path fixture = testing_support::FixturesDir() / "content/check";
  Json scene = Read(fixture / "scenes/game.json");
  Json level = Read(fixture / "levels/level01.json");
  // The edit runs before the folders below are created, so one that writes files of its own has to
  // create their folder first.
  GetParam().edit(scene, level, folder.path());
  fs::create_directories(folder.path() / "scenes");
  fs::create_directories(folder.path() / "levels");
  std::ofstream(folder.path() / "scenes/game.json") << scene.dump(1);
  std::ofstream(folder.path() / "levels/level01.json") << level.dump(1);
  engine::EngineStart start = app::ProgramStart();
  // The temporary folder holds just the files written for this case; prefabs such as
  // prefabs/platform.json have to come from the second root, the game's own content.
  start.content = {folder.path(), SNAKE_CONTENT_DIR};
  const engine::EngineRun engine(start);

  levelcheck::Options options;
  // The fixture has a single level, so the check must not expect the game's full number.
  options.levelCount = 1;
  const levelcheck::Report report = levelcheck::CheckContent(services.content, options);

  std::string all;
  for (const auto& p : report.problems) all += levelcheck::Format(p) + "\n";
  // Without an expected file the case must be entirely free of problems, and its one level must
  // also yield a route, which shows that the search really ran.
  if (!GetParam().file) {
    EXPECT_TRUE(report.problems.empty()) << all;
    ASSERT_EQ(report.routes.size(), 1u);
    EXPECT_EQ(report.routes[0].find("no route"), std::string::npos) << report.routes[0];
    return;
  }
  bool found = false;
  for (const auto& p : report.problems) {
    // One matching problem is enough. A single edit can upset several rules at once, so further
    // problems do not fail the case; they are printed if the expected one is absent.
    found = found || (p.file == GetParam().file && p.place.find(GetParam().place) != std::string::npos &&
                      p.reason.find(GetParam().reason) != std::string::npos);
  }
  EXPECT_TRUE(found) << "expected " << GetParam().file << ": ..." << GetParam().place << "...: ..." << GetParam().reason
                     << "...\ngot:\n"
                     << all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCheck,
    ::testing::Values(
        Case{"AWellMadeLevelPasses", [](Json&, Json&, const fs::path&) {}, nullptr, "", ""},
        Case{"NoFinalPlatform", [](Json&, Json& l, const fs::path&) { l["children"].erase(kFinal); },
             "levels/level01.json", "(Level01)", "no child named \"FinalPlatform\""},
        Case{"CheckpointWithoutIndicators",
             [](Json&, Json& l, const fs::path&) {
               // Replaces the whole gate with one that has a trigger and an animation but no
               // children, so the path to the indicator leads nowhere. Assigning in place keeps it
               // at index 4, which the expected place names.
               l["children"][kGate] = Json::parse(R"({"name": "Gate", "tag": "CheckPoint", "layer": "Trigger",
                 "position": [0, 4.5, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
                 {"type": "AnimationController", "parameters": {"EnableCheckpoint": false},
                  "states": [{"name": "Armed"}, {"name": "Reached"}],
                  "transitions": [{"to": "Reached", "bool": "EnableCheckpoint"}]}]})");
             },
             "levels/level01.json", "/children/4 (Gate)", "no indicator MeshRenderer at child path (1, 1, 1)"},
        Case{"LevelActiveAtLoad",
             [](Json& s, Json&, const fs::path&) { s["objects"][1]["children"][0]["active"] = true; },
             "scenes/game.json", "/objects/1/children/0", "active at load"},
        Case{"PlatformOffItsLayer", [](Json&, Json& l, const fs::path&) { l["children"][kLedge]["layer"] = "Default"; },
             "levels/level01.json", "/children/5 (Ledge", "not on the \"Platform\" layer"},
        Case{"StartPointAwayFromTheSnake",
             [](Json&, Json& l, const fs::path&) {
               // The braced numbers become a JSON array that replaces all three coordinates.
               l["children"][kStart]["position"] = {2, 0.5, 0};
             },
             "levels/level01.json", "/children/0 (Start)", "not where the snake stands"},
        Case{"HeightMarkerBelowThePortal",
             [](Json&, Json& l, const fs::path&) {
               // Just the marker's scale changes; the portal keeps its place and ends up above the
               // marker.
               l["children"][kHeight]["scale"] = {1, 6, 1};
             },
             "levels/level01.json", "/children/2 (Height)", "lower than the portal"},
        Case{"PortalOutOfReach",
             [](Json&, Json& l, const fs::path&) {
               // Moves the platform that carries the portal, and leaves the ledges below it where
               // they were, so the climb has a gap at its end.
               l["children"][kFinal]["position"] = {-1.5, 19, 0};
             },
             "levels/level01.json", "(Level01)", "no route up"},
        Case{"ChainTooLongForTheDive",
             [](Json& s, Json&, const fs::path&) {
               // The indices lead through the third scene object to Head and its second component.
               // With up to 40 spheres the chain is too long for the portal dive to take in whole.
               s["objects"][2]["children"][0]["children"][0]["components"][1]["bodySphereMax"] = 40;
             },
             "scenes/game.json", "(Head)", "the portal dive drops"},
        Case{"ZeroBurstDuration",
             [](Json& s, Json&, const fs::path&) {
               // Zero is the limit itself and is refused too, as the duration must be above it.
               s["objects"][2]["children"][0]["children"][0]["components"][1]["burstDuration"] = 0;
             },
             "scenes/game.json", "(Head)", "burstDuration must be above 0"},
        Case{"ADeepSlabTheCameraFliesPast",
             [](Json&, Json& l, const fs::path&) {
               // The replacement keeps the name and index of the ground, so the place reads the
               // same as before. With one level the transition runs from Level01 back to itself,
               // which is why the reason names it twice.
               l["children"][kGround] = Json::parse(R"({"prefab": "prefabs/platform.json", "name": "Ground",
                 "position": [0, -5, 0], "scale": [16, 10, 2]})");
             },
             "levels/level01.json", "/children/1 (Ground", "% of the view during the transition from Level01 to Level01"},
        Case{"ASolidInTheCamerasWay",
             [](Json&, Json& l, const fs::path&) {
               // Out of the play plane, in front of the tower: on the camera's way up.
               l["children"].push_back(Json::parse(R"({"prefab": "prefabs/platform.json", "name": "Sign",
                 "position": [0, -10, -18], "scale": [3, 0.2, 0.2]})"));
             },
             "levels/level01.json", "/children/7 (Sign", "the camera comes within 0 of this collider"},
        // Each would keep the flight's sampling (finer than the near plane reaches) going for ever.
        Case{"ACameraWithNoNearPlane", CameraWith("nearClip", 0), "scenes/game.json", "(Camera)",
             "nearClip 0: the level transitions need one of at least 0.01 to be checked"},
        Case{"ACameraWithANearPlaneBehindIt", CameraWith("nearClip", -1), "scenes/game.json", "(Camera)", "nearClip -1"},
        Case{"ACameraWithANearPlaneTooSmallToCheck", CameraWith("nearClip", 0.009), "scenes/game.json", "(Camera)",
             "nearClip 0.009"},
        Case{"ACameraWithItsFarPlaneAtItsNearPlane", CameraWith("farClip", 0.3), "scenes/game.json", "(Camera)",
             "farClip 0.3 must be beyond nearClip (0.3)"},
        Case{"ALevelFileNotListed",
             [](Json&, Json& l, const fs::path& folder) {
               // This runs before the test creates the folder. Creating it twice does no harm, as
               // create_directories accepts one that exists.
               fs::create_directories(folder / "levels");
               Json other = l;
               // A copy under another name makes a well-formed level whose one fault is that the
               // scene does not list it; the original level is left unchanged.
               other["name"] = "Level02";
               std::ofstream(folder / "levels/level02.json") << other.dump();
             },
             "levels/level02.json", "/", "not listed in the GameManager's levels"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
