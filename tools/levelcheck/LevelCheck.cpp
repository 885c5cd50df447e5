/*
 * Builds the game scene with the engine's loader, compares it with the rules the game relies on,
 * and gathers each breach as a problem that names a file and a place in it. Origins first pairs
 * the built objects with the JSON they came from, so that later checks can start from a Transform
 * and still report a file. Checker then finds the GameManager, reads the snake's settings, checks
 * the listed levels against the level files, and at the end flies the camera between levels. The
 * snake comes before the levels because their checks use its layer, its body's position and its
 * movement rules.
 */
#include "LevelCheck.h"

#include "TransitionCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "autoplay/Course.h"
#include "autoplay/Planner.h"
#include "engine/fx/AnimationController.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/io/Content.h"
#include "engine/io/SceneFileError.h"
#include "engine/io/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/Services.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"

using namespace snake;

namespace snake::levelcheck {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;
using engine::SceneObject;
using engine::Transform;

using game::PlayerController;
// How many more drops the dive must make than the chain holds, to hide it with room to spare.
constexpr float kDiveRoom = 1.25f;
// Allows for float rounding in world positions: used per axis for a level's base, as a distance
// for the start point and as slack for the height marker.
constexpr float kPositionTolerance = 1e-3f;

// A content file and a JSON pointer inside it. An empty pointer means the file's root; an empty
// file means the object was never recorded.
struct Origin {
  std::string file;
  std::string pointer;
};

// Where each object of the built scene was written: walks the scene file beside the built tree,
// into prefab files, in the order the loader builds children (a prefab's own, then the instance's).
class Origins {
 public:
  // Records where t was written, then recurses, pairing JSON children with built children by index
  // alone. The order of collection must therefore stay the loader's. If a prefab has two children
  // and the instance at /objects/3 adds one, built child 2 is /objects/3/children/0 in the placing
  // file, while children 0 and 1 belong to the prefab file.
  void Walk(engine::Content& content, const Json& j, const std::string& file, const std::string& pointer,
            Transform& t) {
    std::vector<std::pair<const Json*, Origin>> children;
    auto collect = [&](const Json& node, const std::string& f, const std::string& at) {
      if (!node.contains("children") || !node["children"].is_array()) return;
      for (std::size_t i = 0; i < node["children"].size(); ++i) {
        children.push_back({&node["children"][i], {f, at + "/children/" + std::to_string(i)}});
      }
    };
    if (j.contains("prefab") && j["prefab"].is_string()) {
      const std::string prefab = j["prefab"].get<std::string>();
      // A prefab copy gets two records: the prefab's root as its definition, and the referring
      // node as its placement. Other objects have no instance_ entry, which is how PlacedAt tells
      // them apart.
      origin_[&t] = {prefab, ""};
      instance_[&t] = {file, pointer};
      const Json& inside = *content.LoadJson(prefab);
      collect(inside, prefab, "");
    } else {
      origin_[&t] = {file, pointer};
    }
    collect(j, file, pointer);
    // Stops at the shorter list, so a surplus on either side stays unrecorded instead of being
    // read out of bounds.
    for (std::size_t i = 0; i < children.size() && i < t.children().size(); ++i) {
      Walk(content, *children[i].first, children[i].second.file, children[i].second.pointer, *t.children()[i]);
    }
  }
  // Where the object is defined: its prefab file's root for a prefab copy.
  Origin Of(const Transform& t) const {
    auto it = origin_.find(&t);
    return it == origin_.end() ? Origin{} : it->second;
  }
  // For a prefab copy, where the copy is placed; else where the object is defined.
  Origin PlacedAt(const Transform& t) const {
    auto it = instance_.find(&t);
    return it == instance_.end() ? Of(t) : it->second;
  }

 private:
  std::map<const Transform*, Origin> origin_;
  std::map<const Transform*, Origin> instance_;
};

// Does one check of one scene. It keeps references to the content and options, which must outlive
// it, and Run moves the report out, so each check needs a new Checker.
class Checker {
 public:
  Checker(engine::Content& content, const Options& options) : content_(content), options_(options) {}

  // The scene is owned by this call, and scene_, snakeBody_ and the keys in origins_ merely point
  // into it. They must not be used once Run has returned.
  Report Run() {
    const std::string& scenePath = options_.scene;
    std::unique_ptr<engine::Scene> scene;
    std::shared_ptr<const Json> sceneJson;
    try {
      const engine::SceneDescription description = engine::LoadSceneDescription(content_, scenePath, false);
      sceneJson = description.json;
      scene = engine::BuildScene(description, content_, engine::services.types, engine::services.time,
                                 engine::services.faults);
    } catch (const engine::SceneFileError& e) {
      // A scene that does not load yields this single problem, since there are no objects to
      // check.
      Add(e.file(), e.jsonPath(), e.reason());
      return std::move(report_);
    }
    scene_ = scene.get();
    // Top-level objects pair with scene roots by index, as children do in Walk, and each pointer
    // starts from its index, such as /objects/4.
    const Json& objects = (*sceneJson)["objects"];
    for (std::size_t i = 0; i < objects.size() && i < scene->roots().size(); ++i) {
      origins_.Walk(content_, objects[i], scenePath, "/objects/" + std::to_string(i), *scene->roots()[i]);
    }
    snakeLayer_ = -1;
    CheckManager(*scene);
    return std::move(report_);
  }

 private:
  void Add(const std::string& file, const std::string& place, const std::string& reason) {
    report_.problems.push_back({file, place, reason});
  }
  // At the place the object is written into its level or scene: a prefab copy is reported where
  // it is placed, naming the prefab it copies.
  void Add(const Transform& t, const std::string& reason) {
    const Origin placed = origins_.PlacedAt(t);
    const Origin defined = origins_.Of(t);
    std::string place = Place(placed, t);
    // Place ends in a closing bracket, so inserting before the last character puts the note inside
    // it: "/objects/4 (Level03)" becomes "/objects/4 (Level03, a copy of levels/level03.json)".
    if (defined.file != placed.file) place.insert(place.size() - 1, ", a copy of " + defined.file);
    Add(placed.file.empty() ? options_.scene : placed.file, place, reason);
  }
  void AddAt(const Origin& o, const Transform& t, const std::string& reason) { Add(o.file, Place(o, t), reason); }
  // At the object's own file: what is wrong with a level as a whole is fixed in the level file.
  void AddInFile(const Transform& t, const std::string& reason) { AddAt(origins_.Of(t), t, reason); }
  // Writes an empty pointer, the root of a file, as "/" so that the place is still visible in the
  // report.
  static std::string Place(const Origin& o, const Transform& t) {
    return (o.pointer.empty() ? std::string("/") : o.pointer) + " (" + t.object().name() + ")";
  }

  // Searches the whole tree with an explicit stack and takes the first GameManager it meets.
  // Without one there is no level list to check, so the check ends there. Without a
  // PlayerController the levels are still checked, but no routes are planned.
  void CheckManager(engine::Scene& scene) {
    game::GameManager* manager = nullptr;
    std::vector<SceneObject*> stack;
    for (Transform* root : scene.roots()) stack.push_back(&root->object());
    while (!stack.empty() && !manager) {
      SceneObject* o = stack.back();
      stack.pop_back();
      manager = o->GetComponent<game::GameManager>();
      for (Transform* c : o->transform().children()) stack.push_back(&c->object());
    }
    if (!manager) {
      Add(options_.scene, "/objects", "no GameManager in the scene");
      return;
    }
    const Transform& at = manager->transform();
    game::PlayerController* snake =
        manager->player ? manager->player->object().GetComponent<game::PlayerController>() : nullptr;
    if (!snake) Add(at, "the GameManager's player has no PlayerController");
    else CheckSnake(*snake);

    const std::vector<std::string> files = LevelFiles();
    if (manager->levels.Count() != options_.levelCount) {
      Add(at, "the GameManager lists " + std::to_string(manager->levels.Count()) + " levels, not " +
                  std::to_string(options_.levelCount));
    }
    // Holds the file each listed level is defined in. It serves twice: a failed insert reveals a
    // file listed a second time, and after the loop a level file absent from the set was never
    // listed.
    std::set<std::string> listed;
    for (int i = 0; i < manager->levels.Count(); ++i) {
      SceneObject* level = manager->levels[i].ptr();
      if (!level) {
        Add(at, "levels[" + std::to_string(i) + "] is empty");
        continue;
      }
      const std::string file = origins_.Of(level->transform()).file;
      // The sorted file list gives the expected order, so levels[2] must be a copy of the third
      // file. When the manager lists more levels than there are files, expected is empty and the
      // order test is skipped; the count tests report the difference.
      const std::string expected = i < static_cast<int>(files.size()) ? files[static_cast<std::size_t>(i)] : "";
      if (!expected.empty() && file != expected) {
        Add(at, "levels[" + std::to_string(i) + "] is '" + level->Path() + "' from " +
                    (file.empty() ? "the scene" : file) + ", expected the copy of " + expected);
      }
      if (!listed.insert(file).second) Add(at, "levels[" + std::to_string(i) + "] lists " + file + " a second time");
      CheckLevel(*level, snake);
      ++report_.levelsChecked;
    }
    // Names are compared as text, so a level's prefab reference must be spelled just as LevelFiles
    // builds it: folder, slash, file name.
    for (const std::string& f : files) {
      if (!listed.count(f)) Add(f, "/", "the level file is not listed in the GameManager's levels");
    }
    if (options_.transitions) CheckTransitions(*manager);
    if (static_cast<int>(files.size()) != options_.levelCount) {
      Add(options_.levelFolder, "/",
          std::to_string(files.size()) + " level files, not " + std::to_string(options_.levelCount));
    }
  }

  // A folder that cannot be opened gives an empty list through the error code rather than an
  // exception, and the file count in CheckManager then shows it.
  std::vector<std::string> LevelFiles() const {
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path folder = content_.Resolve(options_.levelFolder);
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().extension() == ".json")
        files.push_back(options_.levelFolder + "/" + entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting makes it repeatable. The order is that of text,
    // not numbers: level10.json comes before level2.json, so numbers need leading zeros, as in
    // level02.json.
    std::sort(files.begin(), files.end());
    return files;
  }

  // Checks the snake's settings and also stores what later checks need: its body, layer, movement
  // rules and the layers it collides with. It must run before CheckLevel.
  void CheckSnake(const game::PlayerController& snake) {
    const Transform& at = snake.transform();
    snakeBody_ = snake.parentRb ? &snake.parentRb->transform() : nullptr;
    if (!snakeBody_) Add(at, "the PlayerController has no parentRb");
    snakeLayer_ = snake.object().layer();
    const int platform = scene_->settings().LayerByName("Platform");
    if (platform < 0) Add(options_.scene, "/settings/layers", "no layer named \"Platform\"");
    else if (!snake.collidingLayers.Contains(platform)) Add(at, "collidingLayers leaves out the \"Platform\" layer");
    // The danger and flight formulas divide by these and move by them: zero makes the snake burst
    // at once or never move.
    const std::pair<const char*, float> positive[] = {{"burstDuration", snake.burstDuration},
                                                      {"vibrateDuration", snake.vibrateDuration},
                                                      {"speed", snake.speed},
                                                      {"collisionDis", snake.collisionDis}};
    for (const auto& [name, value] : positive) {
      // Written as a negated comparison so that NaN, which fails every ordering test, is reported
      // along with zero and negative values.
      if (!(value > 0.0f)) Add(at, std::string(name) + " must be above 0");
    }
    // Returns early because the depth calculation below divides by minSphereDis.
    if (snake.minSphereDis <= 0.0f || snake.bodySphereMax < 1) {
      Add(at, "minSphereDis must be above 0 and bodySphereMax at least 1");
      return;
    }
    // Spheres dropped beyond the depth limit are hidden; the dive must drop the whole chain there.
    const float drops = (PlayerController::kDiveDepth - PlayerController::kPortalDepthLimit) / snake.minSphereDis;
    // With bodySphereMax at 41, needed is 40 * 1.25 = 50 drops. A chain of one needs none.
    const float needed = static_cast<float>(snake.bodySphereMax - 1) * kDiveRoom;
    if (drops < needed) {
      std::ostringstream why;
      why << "the portal dive drops " << drops << " spheres beyond the depth limit, fewer than the " << needed
          << " that hide a chain of " << snake.bodySphereMax
          << " with room to spare: lower bodySphereMax or minSphereDis";
      Add(at, why.str());
    }
    // The planner works from these values, so a route is judged by the settings in the scene
    // rather than by a second copy of them here.
    rules_ = autoplay::ReadRules(snake);
    probeLayers_ = snake.collidingLayers;
  }

  static const char* Kind(const Transform& t) {
    const SceneObject& o = t.object();
    if (o.CompareTag("CheckPoint")) return "checkpoint";
    if (o.name() == "FinalPlatform") return "final platform";
    return "platform";
  }

  // Checks one level's layout, which goes partly by position (child 0 is the start point, child 2
  // the height marker) and partly by the tags and names of its direct children. Problems of
  // placement are reported where the level is placed in the scene, and those of the level as a
  // whole in its own file.
  void CheckLevel(SceneObject& level, const game::PlayerController* snake) {
    const Transform& t = level.transform();
    const Origin placed = origins_.PlacedAt(t);
    if (level.activeSelf()) AddAt(placed, t, "the level is active at load; InitLevel activates the one to play");
    const Vec3 p = t.position();
    if (std::fabs(p.x) > kPositionTolerance || std::fabs(p.y) > kPositionTolerance ||
        std::fabs(p.z) > kPositionTolerance) {
      AddAt(placed, t, "the level's base is not at the origin (every level is built from world height 0)");
    }
    // The return protects GetChild(0) and GetChild(2) below.
    if (t.childCount() < 3) {
      AddInFile(t, "a level needs its start point (child 0) and height marker (child 2)");
      return;
    }
    const Transform& start = t.GetChild(0);
    // The base's position is subtracted first, so a level placed off the origin is reported once
    // above and not again for its start point.
    if (snakeBody_ && Distance(start.position() - p, snakeBody_->position()) > kPositionTolerance) {
      Add(start, "the start point is not where the snake stands when the scene loads");
    }
    const Transform& height = t.GetChild(2);
    if (!(height.localScale().y > 0.0f)) Add(height, "the height marker's y scale must be above 0");

    const int platformLayer = scene_->settings().LayerByName("Platform");
    int finals = 0;
    const Transform* portal = nullptr;
    // The tests are independent, so one child can pass through several: a "FinalPlatform" tagged
    // "PlatformObj" is checked both as a solid platform and as the holder of the portal.
    for (const Transform* child : t.children()) {
      const SceneObject& o = child->object();
      if (o.CompareTag("PlatformObj")) {
        if (!o.GetComponent<engine::MeshRenderer>()) Add(*child, std::string(Kind(*child)) + " has no MeshRenderer");
        auto* box = o.GetComponent<engine::BoxCollider>();
        if (!box || box->isTrigger) Add(*child, std::string(Kind(*child)) + " has no solid BoxCollider");
        if (o.layer() != platformLayer) Add(*child, std::string(Kind(*child)) + " is not on the \"Platform\" layer");
      }
      if (o.name() == "FinalPlatform") {
        ++finals;
        portal = CheckFinal(*child);
      }
      if (o.CompareTag("CheckPoint")) CheckGate(*child);
    }
    if (finals == 0) AddInFile(t, "no child named \"FinalPlatform\"");
    if (finals > 1) AddInFile(t, "more than one child named \"FinalPlatform\"");
    // The portal's height is measured from the level's base. For a portal 40 above it, a marker
    // scale of 39.9 is reported, while 39.9995 passes within the tolerance.
    if (portal && height.localScale().y + kPositionTolerance < portal->position().y - p.y) {
      Add(height, "the height marker is lower than the portal, so the next level would be built into this one");
    }
    // Planning needs the snake's rules and a finish to aim for, so it is skipped when either is
    // absent; that absence has already been reported.
    if (options_.routes && snake && portal) CheckRoute(level, start);
  }

  // Returns null only when there is no child 0. A portal with a wrong tag or collider is reported
  // but still returned, so that the height and route checks can go on.
  const Transform* CheckFinal(const Transform& final) {
    if (final.childCount() == 0) {
      Add(final, "the final platform has no child 0 (the finish portal)");
      return nullptr;
    }
    const Transform& portal = final.GetChild(0);
    const SceneObject& o = portal.object();
    if (!o.CompareTag("FinishPortal")) Add(portal, "the final platform's child 0 is not tagged \"FinishPortal\"");
    auto* collider = o.GetComponent<engine::Collider>();
    if (!collider || !collider->isTrigger) Add(portal, "the finish portal has no trigger collider");
    CheckMeetsSnake(portal, "finish portal");
    return &portal;
  }

  void CheckGate(const Transform& gate) {
    const SceneObject& o = gate.object();
    auto* collider = o.GetComponent<engine::Collider>();
    if (!collider || !collider->isTrigger) Add(gate, "the checkpoint has no trigger collider");
    CheckMeetsSnake(gate, "checkpoint");
    auto* animation = o.GetComponent<engine::AnimationController>();
    if (!animation) {
      Add(gate, "the checkpoint has no AnimationController");
    } else {
      // Both halves matter: a parameter no transition reads changes nothing, and a transition
      // needs the parameter to be declared.
      const bool declared = animation->parameters.bools.count("EnableCheckpoint") != 0;
      const bool used =
          std::any_of(animation->transitions.begin(), animation->transitions.end(),
                      [](const engine::AnimationTransition& tr) { return tr.boolName == "EnableCheckpoint"; });
      if (!declared || !used)
        Add(gate, "the checkpoint's animation has no boolean \"EnableCheckpoint\" driving a transition");
    }
    // Follows two fixed paths of child indices, (1, 1, 1) and (2, 1, 1): the first step takes the
    // side, the next two take child 1. A missing child sets the pointer to null, which ends the
    // walk and is reported like a missing renderer.
    for (int side : {1, 2}) {
      const Transform* at = &gate;
      for (int step = 0; at && step < 3; ++step) {
        const int index = step == 0 ? side : 1;
        at = index < at->childCount() ? &at->GetChild(index) : nullptr;
      }
      if (!at || !at->object().GetComponent<engine::MeshRenderer>()) {
        Add(gate, "no indicator MeshRenderer at child path (" + std::to_string(side) + ", 1, 1)");
      }
    }
  }

  // A trigger fires only if the layer settings let the two layers meet. While snakeLayer_ is -1,
  // because no PlayerController was found, there is nothing to compare and the test is skipped.
  void CheckMeetsSnake(const Transform& t, const char* what) {
    if (snakeLayer_ >= 0 && !scene_->settings().LayersCollide(t.object().layer(), snakeLayer_)) {
      Add(t, std::string("the ") + what + "'s layer ignores the snake's, so the snake never enters it");
    }
  }

  // Flies every transition and adds one line to the report for each, whether or not it has
  // problems. A camera that CheckFlightCamera refuses gives one problem and no flights, since
  // measurements made with it would not hold.
  void CheckTransitions(game::GameManager& manager) {
    if (const engine::Camera* camera = FlightCamera(*scene_)) {
      if (const snake::Result<void> checkable = CheckFlightCamera(*camera); !checkable) {
        Add(camera->transform(), checkable.error().reason);
        return;
      }
    }
    for (const TransitionFlight& flight : FlyTransitions(*scene_, manager)) {
      report_.transitions.push_back(Describe(flight));
      const std::string during = " during the transition from " + flight.from + " to " + flight.to;
      // The problem is placed on the collider, not the camera, because that is the object to move.
      // A clearance exactly equal to the one needed passes.
      if (flight.nearest && flight.clearance < flight.clearanceNeeded) {
        std::ostringstream why;
        why.precision(3);
        why << "the camera comes within " << flight.clearance << " of this collider" << during
            << ", closer than its near plane reaches (" << flight.clearanceNeeded << ")";
        Add(*flight.nearest, why.str());
      }
      // The share is a fraction, printed as a rounded percentage: 0.375 appears as 38%. A share
      // just above the limit can therefore print the same number as the limit.
      if (flight.filler && flight.mostFilled > kMostOfViewOneSolidMayFill) {
        std::ostringstream why;
        why.precision(3);
        why << "fills " << std::lround(flight.mostFilled * 100.0f) << "% of the view" << during << ", "
            << flight.filledAt << " s in (at most " << std::lround(kMostOfViewOneSolidMayFill * 100.0f)
            << "%): the camera flies past it at close range";
        Add(*flight.filler, why.str());
      }
    }
  }

  // Plans a climb from the start point and adds exactly one line to the report's routes, whatever
  // the outcome: a refusal by the planner, no way up, or a route with its stops. The first two are
  // also problems in the level's own file.
  void CheckRoute(SceneObject& level, const Transform& start) {
    // As InitLevel would show it; the checked scene is thrown away afterwards.
    level.SetActive(true);
    autoplay::Planner planner(autoplay::ReadCourse(level, probeLayers_), rules_);
    const Vec3 s = start.position();
    const autoplay::Leg route = planner.Plan({s.x, s.y}, 0.0f, 0.0f, autoplay::ReadGates(level));
    std::ostringstream line;
    line << level.name() << ": ";
    // The refusal is tested before the route's end, so a level the planner cannot handle is not
    // also reported as having no way up.
    if (!planner.usable()) {
      const std::string& refusal = planner.usable().error().reason;
      AddInFile(level.transform(), "the built-in player cannot plan this level " + refusal);
      line << "cannot plan " << refusal;
    } else if (route.end == autoplay::Leg::End::None) {
      // The highest point's y is given from the level's base, so it can be compared with positions
      // written in the level file.
      std::ostringstream why;
      why.precision(3);
      why << "no route up: from the start point the snake gets no higher than (" << route.highest.x << ", "
          << route.highest.y - level.transform().position().y
          << ") within its reach and heat (a wall, ledge or resting place is missing there, or a checkpoint is "
             "crossed where the head has no ground)";
      AddInFile(level.transform(), why.str());
      line << "no route, highest (" << route.highest.x << ", " << route.highest.y << ")";
    } else {
      // Three significant digits, not three decimals: 83.46 prints as 83.5 and 123.4 as 123. A
      // finished line looks like "Level03: 83.5 s: (1.5, 4) rest (2, 9)".
      line.precision(3);
      line << route.seconds << " s:";
      for (const auto& stop : route.route) {
        line << " (" << stop.at.x << ", " << stop.at.y << ")";
        if (stop.how == autoplay::Leg::End::Rest) line << " rest";
        if (stop.how == autoplay::Leg::End::Drop) line << " drop";
      }
    }
    report_.routes.push_back(line.str());
  }

  engine::Content& content_;
  const Options& options_;
  Report report_;
  Origins origins_;
  engine::Scene* scene_ = nullptr;
  // Null until CheckSnake finds a parentRb; CheckLevel then leaves out the start point test.
  const Transform* snakeBody_ = nullptr;
  int snakeLayer_ = -1;
  autoplay::Rules rules_;
  engine::LayerMask probeLayers_;
};

}  // namespace

// Uses a fresh Checker for each call, so no findings or origins carry over from one check to the
// next.
Report CheckContent(engine::Content& content, const Options& options) {
  return Checker(content, options).Run();
}

// An empty place is written as "/", so the line keeps its three parts.
std::string Format(const Problem& problem) {
  return problem.file + ": " + (problem.place.empty() ? "/" : problem.place) + ": " + problem.reason;
}

}  // namespace snake::levelcheck
