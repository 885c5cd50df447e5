#include "autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "autoplay/Planner.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"

namespace snake::autoplay {
using engine::services;

namespace {
constexpr float kReach = 0.15f;          // a point of the route counts as reached this close
constexpr float kHotEnough = 0.93f;      // heat at which it lets go whatever the plan says
constexpr float kCoolEnough = 0.02f;     // heat below which a new stretch may start
constexpr float kStillDistance = 0.03f;  // the head moved less than this over kStillFrames
constexpr std::size_t kStillFrames = 12;
constexpr std::size_t kStuckFrames = 40;  // steering frames over which the head must get somewhere
constexpr float kStuckDistance = 0.3f;
constexpr int kTapGapFrames = 12;      // after a tap, before looking again
constexpr int kRetryDelayFrames = 50;  // a person reads the game-over screen first
constexpr float kCoolingRate = 2.5f;   // let go, the snake cools this much faster than it heats

// Where a UI object's rectangle has its centre, in screen pixels.
Vec2 ScreenCentre(const engine::RectLayout& layout) {
  const engine::Canvas* canvas = layout.FindCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  const RectF r = layout.rect();
  const Vec2 lowerLeft = layout.CanvasPosition();
  return Vec2{lowerLeft.x + r.width * 0.5f, lowerLeft.y + r.height * 0.5f} * scale;
}

engine::Button* FindButton(engine::SceneObject& root) {
  if (auto* b = root.GetComponent<engine::Button>(); b && b->Accepts()) return b;
  for (engine::Transform* child : root.transform().children()) {
    if (engine::Button* b = FindButton(child->object())) return b;
  }
  return nullptr;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.SquaredLength();
  const float t = len2 > 0.0f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return Distance(p, a + ab * t);
}

Vec2 Flat(Vec3 v) {
  return {v.x, v.y};
}
}  // namespace

Autoplayer::Autoplayer(int levelsWanted) : levelsWanted_(levelsWanted) {
  const char* trace = std::getenv("SNAKE_AUTOPLAY_TRACE");
  trace_ = trace && *trace && std::string(trace) != "0";
}

Autoplayer::~Autoplayer() = default;

int Autoplayer::levelsCompleted() const {
  return services.analytics.completedLevels();
}

void Autoplayer::Trace(const std::string& line) const {
  if (trace_) std::fprintf(stderr, "autoplay %llu: %s\n", static_cast<unsigned long long>(frames_), line.c_str());
}

void Autoplayer::Tap(engine::Pointer& pointer, Vec2 at) {
  pointer.Press(at);
  held_ = true;
  tapPending_ = true;
}

void Autoplayer::Release(engine::Pointer& pointer) {
  if (held_) pointer.Release();
  held_ = false;
}

Vec2 Autoplayer::Head(game::PlayerController& snake) const {
  return Flat(snake.transform().position());
}

void Autoplayer::GiveUp(engine::Pointer& pointer, const game::GameManager& manager, const std::string& why) {
  std::fprintf(stderr, "autoplay: cannot plan level %d %s\n", static_cast<int>(manager.level), why.c_str());
  gaveUp_ = true;
  Release(pointer);
  mode_ = Mode::Waiting;
}

void Autoplayer::Feed(engine::Pointer& pointer) {
  ++frames_;
  if (gaveUp_) return;
  if (tapPending_) {
    tapPending_ = false;
    Release(pointer);
    waitFrames_ = kTapGapFrames;
    return;
  }
  if (!services.scenes.current()) return;
  // A new scene load starts everything again, the snake's heat included. The count tells one,
  // not the scene's address: a scene built where the old one stood has a new count.
  if (services.scenes.loadsDone() != sceneLoad_) {
    sceneLoad_ = services.scenes.loadsDone();
    level_ = nullptr;
    planner_.reset();
    levels_.clear();
    snakeObject_ = nullptr;
    snake_ = nullptr;
    points_.clear();
    ForgetHeads();
    mode_ = Mode::Waiting;
    heat_ = 0.0f;
    overFrames_ = 0;
    Release(pointer);
  }
  game::GameManager* manager = game::GameManager::ins;
  if (!manager) return;
  engine::SceneObject* mainScreen = manager->mainScreen.ptr();
  engine::SceneObject* gameScreen = manager->gameScreen.ptr();
  engine::SceneObject* overScreen = manager->gameOverScreen.ptr();
  const bool playing = gameScreen && gameScreen->activeInHierarchy();
  game::PlayerController* snake = nullptr;
  if (manager->player) {
    const engine::SceneObject& carrier = manager->player->object();
    if (&carrier != snakeObject_ || !snake_) {
      snakeObject_ = &carrier;
      snake_ = carrier.GetComponent<game::PlayerController>();
    }
    snake = snake_;
  }

  // Once in the portal the snake takes no input and neither heats nor cools until the next level.
  bool armed = false;
  // Nothing moves the snake while the player looks: one reading of the head serves the frame.
  const Vec2 head = snake ? Head(*snake) : Vec2{};
  const engine::SceneObject* current = snake ? CurrentLevel(*manager, head, armed) : nullptr;
  const bool inPortal = current && !armed;
  // The heat follows what the finger does in the frame that begins now.
  if (playing && snake && !inPortal) {
    const float rate = services.time.frameDeltaTime() / std::max(snake->burstDuration, 0.01f);
    if (held_ && mode_ == Mode::Steering) heat_ += rate;
    else heat_ = std::max(0.0f, heat_ - kCoolingRate * rate);
  }

  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (mainScreen && mainScreen->activeInHierarchy()) {
    Release(pointer);
    Trace("tap to start");
    Tap(pointer,
        {static_cast<float>(services.screen.width) * 0.5f, static_cast<float>(services.screen.height) * 0.45f});
    return;
  }
  if (overScreen && overScreen->activeInHierarchy()) {
    Release(pointer);
    // A person reads the screen before tapping Retry.
    if (++overFrames_ < kRetryDelayFrames) return;
    engine::Button* retry = FindButton(*overScreen);
    const auto* layout = retry ? retry->object().GetComponent<engine::RectLayout>() : nullptr;
    if (!layout) return;
    Trace("burst: tap retry");
    overFrames_ = 0;
    Tap(pointer, ScreenCentre(*layout));
    return;
  }
  overFrames_ = 0;
  if (!playing || inPortal || !snake || !snake->object().activeInHierarchy()) {
    // The portal and the level transition: nothing to steer.
    Release(pointer);
    mode_ = Mode::Settling;
    ForgetHeads();
    return;
  }
  Play(pointer, *manager, *snake, head);
}

void Autoplayer::Play(engine::Pointer& pointer, const game::GameManager& manager, game::PlayerController& snake,
                      Vec2 head) {
  RememberHead(head);
  if (mode_ == Mode::Steering) {
    Steer(pointer, head);
    return;
  }
  Release(pointer);
  // A new stretch starts once the snake lies still and has cooled down.
  if (recentHeads_.size() < kStillFrames || heat_ > kCoolEnough) return;
  for (std::size_t i = recentHeads_.size() - kStillFrames; i < recentHeads_.size(); ++i) {
    if (Distance(recentHeads_[i], head) > kStillDistance) return;
  }
  StartLeg(pointer, manager, snake);
}

bool Autoplayer::PortalArmed(KnownLevel& known) const {
  if (!known.portalFound) {
    known.portalFound = true;
    for (const engine::Transform* child : known.level->transform().children()) {
      if (child->object().name() != "FinalPlatform" || child->childCount() == 0) continue;
      known.portal = child->GetChild(0).object().GetComponent<engine::Collider>();
      break;
    }
  }
  return known.portal && known.portal->enabled();
}

float Autoplayer::Base(KnownLevel& known) const {
  const engine::Transform& t = known.level->transform();
  if (known.baseRead && t.LatestChangeInHierarchy() == known.placedAt) return known.base;
  known.baseRead = true;
  known.placedAt = t.LatestChangeInHierarchy();
  known.base = t.position().y;
  return known.base;
}

engine::SceneObject* Autoplayer::CurrentLevel(const game::GameManager& manager, Vec2 head, bool& armed) const {
  // Finished levels stay where they were built, below; the one being played still has its portal
  // armed, and lies highest below the snake.
  engine::SceneObject* best = nullptr;
  float bestBase = 0.0f;
  armed = false;
  levels_.resize(static_cast<std::size_t>(manager.levels.Count()));
  std::size_t i = 0;
  for (const auto& ref : manager.levels) {
    KnownLevel& known = levels_[i++];
    engine::SceneObject* level = ref.ptr();
    if (!level || !level->activeInHierarchy()) continue;
    if (known.level != level) known = KnownLevel{level};
    const float base = Base(known);
    if (base > head.y + 1.0f) continue;
    // Once found, the portal's state is one read; the search for it runs once.
    const bool portalArmed = known.portalFound ? known.portal && known.portal->enabled() : PortalArmed(known);
    if (!best || (portalArmed && !armed) || (portalArmed == armed && base > bestBase)) {
      best = level;
      bestBase = base;
      armed = portalArmed;
    }
  }
  return best;
}

float Autoplayer::UnsupportedAtRest(game::PlayerController& snake, const Course& course) const {
  const Rules& rules = planner_->rules();
  const float probe = rules.probeLength * 0.92f;
  if (course.SupportAt(Head(snake), probe)) return 0.0f;
  // The body spheres that lie on something hold the snake until the chain trims them; which of
  // them goes first cannot be seen, so count on little.
  const std::string sphereName = snake.bodySphere.empty() || !snake.bodySphere.description().contains("name")
                                     ? std::string()
                                     : snake.bodySphere.description()["name"].get<std::string>();
  const engine::Scene& scene = *services.scenes.current();
  std::vector<engine::Transform*> places(scene.roots().begin(), scene.roots().end());
  if (snake.parentRb) {
    for (engine::Transform* t : snake.parentRb->transform().children()) places.push_back(t);
  }
  for (engine::Transform* t : places) {
    if (t->object().name() != sphereName || !t->object().activeInHierarchy()) continue;
    if (course.SupportAt(Flat(t->position()), probe)) return std::max(0.0f, rules.Leash() - 1.5f);
  }
  return rules.Leash() * 0.9f;
}

bool Autoplayer::StartLeg(engine::Pointer& pointer, const game::GameManager& manager, game::PlayerController& snake) {
  const Vec2 head = Head(snake);
  bool armed = false;
  engine::SceneObject* level = CurrentLevel(manager, head, armed);
  if (!level) return false;
  const float base = level->transform().position().y;
  if (level != level_ || std::fabs(base - levelBase_) > 0.01f || !planner_) {
    planner_ = std::make_unique<Planner>(ReadCourse(*level, snake.collidingLayers), ReadRules(snake));
    level_ = level;
    levelBase_ = base;
    Trace("level '" + level->name() + "' at " + std::to_string(base));
  }
  const float loose = UnsupportedAtRest(snake, planner_->course());
  Leg leg = planner_->Plan(head, heat_, loose, ReadGates(*level));
  if (leg.end == Leg::End::None && loose > 0.0f) leg = planner_->Plan(head, heat_, 0.0f, ReadGates(*level));
  if (!planner_->usable()) {
    GiveUp(pointer, manager, planner_->usable().error().reason);
    return false;
  }
  if (leg.end == Leg::End::None) {
    // No route from here: climb towards the portal a little and see where that leads.
    const Vec2 goal = planner_->course().goal;
    const Vec2 toward = (goal - head).SquaredLength() > 0.0f ? (goal - head) / Distance(goal, head) : Vec2{0, 1};
    leg.points = {head + toward * 1.5f};
    leg.end = Leg::End::Rest;
    Trace("no route from " + std::to_string(head.x) + ", " + std::to_string(head.y));
  }
  if (trace_) {
    std::string line = "leg from (" + std::to_string(head.x) + ", " + std::to_string(head.y) + ") heat " +
                       std::to_string(heat_) + " loose " + std::to_string(loose) + ":";
    for (const Vec2& p : leg.points) line += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    line += leg.end == Leg::End::Goal ? " goal" : leg.end == Leg::End::Drop ? " drop" : " rest";
    line += " route " + std::to_string(leg.seconds) + " s";
    Trace(line);
  }
  points_ = std::move(leg.points);
  next_ = 0;
  legEndsInRelease_ = leg.end != Leg::End::Goal;
  legStart_ = head;
  ForgetHeads();
  mode_ = Mode::Steering;
  pointer.Press(Anchor());
  held_ = true;
  return true;
}

void Autoplayer::RememberHead(Vec2 head) {
  if (!recentHeads_.empty()) recentSteps_.push_back(Distance(recentHeads_.back(), head));
  recentHeads_.push_back(head);
  if (recentHeads_.size() > kStuckFrames) {
    recentHeads_.erase(recentHeads_.begin());
    recentSteps_.erase(recentSteps_.begin());
  }
}

void Autoplayer::ForgetHeads() {
  recentHeads_.clear();
  recentSteps_.clear();
}

Vec2 Autoplayer::Anchor() const {
  return {static_cast<float>(services.screen.width) * 0.5f, static_cast<float>(services.screen.height) * 0.3f};
}

void Autoplayer::Steer(engine::Pointer& pointer, Vec2 head) {
  auto stop = [&](const char* why) {
    if (trace_) Trace(std::string(why) + " at (" + std::to_string(head.x) + ", " + std::to_string(head.y) + ")");
    Release(pointer);
    mode_ = Mode::Settling;
    ForgetHeads();
  };
  if (heat_ > kHotEnough) return stop("too hot: let go");
  while (next_ < points_.size() && Distance(head, points_[next_]) < kReach) ++next_;
  if (next_ >= points_.size()) {
    if (legEndsInRelease_ || points_.empty()) return stop("leg done: let go");
  } else {
    const Vec2 from = next_ == 0 ? legStart_ : points_[next_ - 1];
    if (DistanceToSegment(head, from, points_[next_]) > kOffRoute) return stop("off the route: let go");
  }
  if (recentHeads_.size() >= kStuckFrames) {
    float travelled = 0.0f;
    for (const float step : recentSteps_) travelled += step;
    if (travelled < kStuckDistance) return stop("stuck: let go");
  }
  const Vec2 target = points_[std::min(next_, points_.size() - 1)];
  const Vec2 toward = target - head;
  const float length = toward.Length();
  if (length < 1e-4f) return;
  // Any drag longer than the dead zone steers the same way; this one is well past it.
  const float reach = static_cast<float>(services.screen.width) * 0.25f;
  pointer.MoveTo(Anchor() + toward * (reach / length));
}

}  // namespace snake::autoplay
