#pragma once
// The level-flow fixture (tests/fixtures/levelflow/scenes/flow.json): a game manager over two
// courses, the snake with its real controller, the camera rig, the sky and the screens. A test may
// edit the scene text before it is built and store a level number; Start() then runs the first
// frame, in which the level is set up.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneTestContext.h"
#include "camera/CameraFollow.h"
#include "common/Color.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"

namespace snake::flow_test {

struct FlowOptions {
  std::function<void(nlohmann::json& scene)> edit;  // changes to the scene file before it is built
  std::uint32_t seed = 1;
  std::filesystem::path dataDir;  // a real store file; memory only when empty
};

class FlowScene {
 public:
  explicit FlowScene(FlowOptions options = {});

  void StoreLevel(std::int32_t level) const;
  void Start() { ctx.RunFrame(); }
  // A press on one frame and the release on the next.
  void Tap();
  void RunSeconds(double seconds);
  // Runs frames until the condition holds after a frame; the game seconds that took, or -1 when it
  // still does not hold after maxSeconds.
  double RunUntil(const std::function<bool()>& condition, double maxSeconds = 5.0);
  // Calls LevelComplete and lets the whole transition play out.
  void CompleteLevel();

  // The snake as the finish portal hands it over: a still, kinematic body and no input.
  void AsAfterThePortal() const;

  game::GameManager& gm() const;
  engine::SceneObject& Find(const std::string& path) const;
  engine::Transform& At(const std::string& path) const { return Find(path).transform(); }
  template <class T>
  T& Get(const std::string& path) const {
    T* c = Find(path).GetComponent<T>();
    if (!c) throw std::runtime_error("'" + path + "' has no such component");
    return *c;
  }
  // The main colour of the renderer's own material instance.
  ColorF MainColor(const std::string& path) const;
  void PaintMain(const std::string& path, ColorF colour) const;
  game::PlayerController& pc() const { return Get<game::PlayerController>("Snake/HeadAnchor/Head"); }
  engine::RigidBody& body() const { return Get<engine::RigidBody>("Snake"); }
  game::CameraFollow& follow() const;
  const std::vector<nlohmann::json>& events() const;

  testing_support::SceneTestContext ctx;
};

// Scene edits. A level entry is a prefab of tests/fixtures and the name it gets under "Levels".
struct LevelEntry {
  std::string prefab;
  std::string name;
  nlohmann::json extraChildren = nlohmann::json::array();
};
void SetLevels(nlohmann::json& scene, const std::vector<LevelEntry>& levels);
void SetGameManagerField(nlohmann::json& scene, const std::string& field, const nlohmann::json& value);
// Fifteen small levels "L0" to "L14", short and tall in turn; L0 also has a checkpoint (its child 4).
std::vector<LevelEntry> FifteenTinyLevels();
float TinyLevelHeight(int index);

// The hue (0..1) of an RGB colour.
float HueOf(ColorF c);
// The three sky colours of the shared sky material, top first.
struct Sky {
  ColorF top, middle, bottom;
};
Sky SkyOf(const game::GameManager& gm);

}  // namespace snake::flow_test
