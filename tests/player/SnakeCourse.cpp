/*
 * Builds the scene the player tests run in and gives them pointer input, stepping and comparison
 * helpers. The constructor reads the JSON fixture, patches it in memory, loads it, finds the
 * snake's controller and body, and runs one frame before a test gets control. Drags start from one
 * fixed press point, so a later aim only has to move the pointer relative to it. A broken fixture
 * throws instead of failing an expectation.
 */
#include "SnakeCourse.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/graphics/Material.h"
#include "engine/services/Services.h"
#include "support/ReadWholeFile.h"

using namespace snake;

namespace snake::player_test {
namespace {
constexpr const char* kSceneFile = "player/scenes/course.json";

nlohmann::json ReadScene() {
  const std::filesystem::path file = testing_support::FixturesDir() / kSceneFile;
  if (!std::filesystem::is_regular_file(file))
    throw std::runtime_error(std::string("cannot read the fixture ") + kSceneFile);
  return nlohmann::json::parse(testing_support::ReadWholeFile(file));
}

// Returns a reference into the scene passed in, so edits made through it reach the text that is
// loaded later.
nlohmann::json& SnakeOf(nlohmann::json& scene) {
  for (auto& object : scene["objects"]) {
    if (object["name"] == "Snake") return object;
  }
  throw std::runtime_error("the fixture has no snake");
}

nlohmann::json& ControllerOf(nlohmann::json& scene) {
  // Follows the first child twice, the same object the constructor finds as Snake/HeadAnchor/Head;
  // reordering children in the fixture breaks this.
  for (auto& component : SnakeOf(scene)["children"][0]["children"][0]["components"]) {
    if (component["type"] == "PlayerController") return component;
  }
  throw std::runtime_error("the fixture has no snake controller");
}
}  // namespace

SnakeCourse::SnakeCourse(const Settings& settings, const std::function<void(nlohmann::json&)>& edit) {
  nlohmann::json scene = ReadScene();
  // Merge patch: the given keys replace the fixture's, the rest keep their values, and a null
  // removes its key. The edit runs afterwards, so it wins over the settings.
  ControllerOf(scene).merge_patch(settings);
  if (edit) edit(scene);
  ctx.LoadSceneText(scene.dump(), kSceneFile);
  pc_ = Find("Snake/HeadAnchor/Head").GetComponent<game::PlayerController>();
  rb_ = Find("Snake").GetComponent<engine::RigidBody>();
  if (!pc_ || !rb_) throw std::runtime_error("the fixture's snake lacks its controller or body");
  FrameWithoutTick();  // start-up of every component
}

std::function<void(nlohmann::json&)> SnakeCourse::SnakeAt(float x, float y) {
  return [x, y](nlohmann::json& scene) { SnakeOf(scene)["position"] = {x, y, 0.0f}; };
}

engine::SceneObject& SnakeCourse::Find(const std::string& path) const {
  engine::SceneObject* found = ctx.scene().Find(path);
  if (!found) throw std::runtime_error("the fixture has no object " + path);
  return *found;
}

engine::AudioSource& SnakeCourse::click() const {
  return *Find("Click").GetComponent<engine::AudioSource>();
}

bool SnakeCourse::TicksUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    // Ticks before asking, so at least one step runs even if the condition already holds.
    Ticks(1);
    if (done()) return true;
  }
  return false;
}

void SnakeCourse::StartDrag(Vec2 drag) {
  Press(kPress);
  // The press gets a frame of its own before the pointer moves, so the drag is measured from the
  // press point.
  Ticks(1);
  MoveTo(kPress + drag);
}

void SnakeCourse::AimAt(Vec3 target) {
  const Vec3 to = target - head().position();
  const Vec2 flat{to.x, to.y};
  const float length = flat.Length();
  // Makes the drag 200 pixels long whatever the distance: a target 3 right and 4 up gives a factor
  // of 40 and an offset of (120, 160). Directly on the target there is no direction, so the
  // pointer stays put.
  if (length > 0.0f) MoveTo(kPress + flat * (200.0f / length));
}

int TriggerLog::Count(const engine::Collider& collider) const {
  int n = 0;
  for (const engine::Collider* entry : entries) n += entry == &collider ? 1 : 0;
  return n;
}

engine::Transform& Visual(engine::SceneObject& member) {
  return member.transform().GetChild(0);
}

engine::MeshRenderer& VisualRenderer(engine::SceneObject& member) {
  return *Visual(member).object().GetComponent<engine::MeshRenderer>();
}

ColorF Painted(engine::SceneObject& member) {
  return VisualRenderer(member).material()->GetColor("_Color");
}

void AsPhysicsStep(const std::function<void()>& work) {
  engine::services.time.SetInPhysicsStep(true);
  work();
  engine::services.time.SetInPhysicsStep(false);
}

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance) {
  // The tolerance is inclusive, and a NaN coordinate fails because the comparison is false.
  if (Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ")";
}

::testing::AssertionResult Near(ColorF actual, ColorF expected, float tolerance) {
  // Each channel is held to the tolerance separately, unlike the vector overload, which limits the
  // total distance.
  const bool near = std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
                    std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                       << actual.a << ") is not within " << tolerance << " of (" << expected.r << ", "
                                       << expected.g << ", " << expected.b << ", " << expected.a << ")";
}

}  // namespace snake::player_test
