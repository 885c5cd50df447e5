/*
 * Builds the level-flow scene for a test, either straight from the fixture file or from its JSON
 * after the test has edited it, and then drives it frame by frame. The accessors look objects up
 * anew on each call and throw when something is missing, so a wrong path ends the test with a
 * message instead of a null dereference. The free functions prepare the JSON edits, which have to
 * happen before construction, and read colours back for comparison.
 */
#include "FlowScene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/services/Services.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace snake::flow_test {
using engine::services;

namespace {
constexpr const char* kScene = "levelflow/scenes/flow.json";

std::string ReadText(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("cannot read " + file.string());
  return testing_support::ReadWholeFile(file);
}

// Searches only the top-level objects and returns the first match. The result is a reference into
// the scene, so assigning through it edits the JSON in place.
nlohmann::json& ObjectNamed(nlohmann::json& scene, const std::string& name) {
  for (auto& object : scene["objects"]) {
    if (object.value("name", "") == name) return object;
  }
  throw std::runtime_error("the fixture scene has no object " + name);
}
}  // namespace

FlowScene::FlowScene(FlowOptions options) : ctx(engine::SceneSettings{}, options.seed, options.dataDir) {
  if (!options.edit) {
    ctx.LoadSceneFile(kScene);  // a build list, so the scene can be loaded again by index
    return;
  }
  // The edited JSON is loaded as text under the fixture's own path, and the file on disk stays as
  // it is.
  nlohmann::json scene = nlohmann::json::parse(ReadText(testing_support::FixturesDir() / kScene));
  options.edit(scene);
  ctx.LoadSceneText(scene.dump(), kScene);
}

void FlowScene::StoreLevel(std::int32_t level) const {
  services.store.SetInt("level", level);
}

void FlowScene::Tap() {
  ctx.pointer().Press({540, 600});
  ctx.RunFrame();
  ctx.pointer().Release();
  ctx.RunFrame();
}

void FlowScene::RunSeconds(double seconds) {
  // Rounded rather than truncated, so a quotient that lands just under a whole number does not
  // lose a frame.
  ctx.RunFrames(static_cast<int>(std::lround(seconds / testing_support::SceneTestContext::kFrameTime)));
}

double FlowScene::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  const double begin = services.time.time();
  // The condition is first tested after one frame, even if it already held. A frame that begins
  // just inside the limit still counts, so the result can slightly exceed maxSeconds.
  while (services.time.time() - begin < maxSeconds) {
    ctx.RunFrame();
    if (condition()) return services.time.time() - begin;
  }
  return -1.0;
}

void FlowScene::CompleteLevel() {
  // Counted before the call, so that an event sent from within LevelComplete is one of the two
  // awaited.
  const std::size_t before = events().size();
  gm().LevelComplete();
  // The transition ends with the game-started event of the next level.
  RunUntil([&] { return events().size() == before + 2; });
}

void FlowScene::AsAfterThePortal() const {
  body().isKinematic = true;
  body().SetVelocity({0, 0, 0});
  pc().takeInput = false;
  pc().deadZone = 0;
}

game::GameManager& FlowScene::gm() const {
  if (!game::GameManager::ins) throw std::runtime_error("no game manager");
  return *game::GameManager::ins;
}

engine::SceneObject& FlowScene::Find(const std::string& path) const {
  engine::SceneObject* object = ctx.scene().Find(path);
  if (!object) throw std::runtime_error("no object '" + path + "' in the scene");
  return *object;
}

ColorF FlowScene::MainColor(const std::string& path) const {
  return Get<engine::MeshRenderer>(path).material()->color();
}

void FlowScene::PaintMain(const std::string& path, ColorF colour) const {
  Get<engine::MeshRenderer>(path).material()->SetColor(colour);
}

game::CameraFollow& FlowScene::follow() const {
  if (!game::CameraFollow::ins) throw std::runtime_error("no camera follow");
  return *game::CameraFollow::ins;
}

const std::vector<nlohmann::json>& FlowScene::events() const {
  return services.analytics.events();
}

void SetLevels(nlohmann::json& scene, const std::vector<LevelEntry>& levels) {
  nlohmann::json children = nlohmann::json::array();
  nlohmann::json paths = nlohmann::json::array();
  // Both arrays are filled in the same order, so index i of the manager's list names child i: an
  // entry "L3" becomes the child "L3" and the path "Levels/L3". The fixture's own children are
  // replaced, not extended.
  for (const LevelEntry& level : levels) {
    nlohmann::json entry = {{"prefab", level.prefab}, {"name", level.name}};
    if (!level.extraChildren.empty()) entry["children"] = level.extraChildren;
    children.push_back(entry);
    paths.push_back("Levels/" + level.name);
  }
  ObjectNamed(scene, "Levels")["children"] = children;
  SetGameManagerField(scene, "levels", paths);
}

void SetGameManagerField(nlohmann::json& scene, const std::string& field, const nlohmann::json& value) {
  // Relies on the game manager being the first component of its object in the fixture; the field
  // is added or overwritten there.
  ObjectNamed(scene, "GameManager")["components"][0][field] = value;
}

std::vector<LevelEntry> FifteenTinyLevels() {
  std::vector<LevelEntry> levels;
  for (int i = 0; i < 15; ++i) {
    const char* prefab = i % 2 == 0 ? "levelflow/levels/tiny_short.json" : "levelflow/levels/tiny_tall.json";
    levels.push_back({prefab, "L" + std::to_string(i)});
  }
  levels[0].extraChildren.push_back({{"prefab", "levelflow/prefabs/checkpoint.json"}, {"position", {0, 1.8, 0}}});
  return levels;
}

float TinyLevelHeight(int index) {
  // Must keep the same even and odd split as FifteenTinyLevels: index 0 is short at 2.0, index 3
  // is tall at 3.5.
  return index % 2 == 0 ? 2.0f : 3.5f;
}

float HueOf(ColorF c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float d = max - min;
  // Greys have no hue and would divide by zero below, so they report 0, the same as red.
  if (d <= 0.0f) return 0.0f;
  float sector;
  // Adding 6 before the remainder keeps hues just below red positive: (1, 0, 0.5) gives -0.5, then
  // 5.5, and a hue of about 0.917.
  if (max == c.r) sector = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
  else if (max == c.g) sector = (c.b - c.r) / d + 2.0f;
  else sector = (c.r - c.g) / d + 4.0f;
  return sector / 6.0f;
}

Sky SkyOf(const game::GameManager& gm) {
  const engine::Material& sky = *gm.skyboxMat;
  return {sky.GetColor("_TopColor"), sky.GetColor("_MiddleColor"), sky.GetColor("_BottomColor")};
}

}  // namespace snake::flow_test
