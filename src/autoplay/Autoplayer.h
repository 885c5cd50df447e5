#pragma once
// The built-in player of --autoplay. It plays as a person would, through the pointer alone: it taps
// the start screen, presses, drags and lets go to steer the snake up the course, and taps Retry if
// the snake ever bursts. It looks at the scene as a player sees it (which screen is shown, the
// level's platforms, checkpoints and portal, where the snake's head and body are) and at the
// snake's settings as a player learns them; it never moves the snake or changes game state.
//
// It keeps its own estimate of the snake's heat from how long it has steered, lets go on a
// platform top to cool down before the heat runs out, and plans each stretch anew from where the
// snake came to rest.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/Course.h"
#include "common/Vec.h"

namespace snake::engine {
class Collider;
class Pointer;
class SceneObject;
}  // namespace snake::engine

namespace snake::game {
class GameManager;
class PlayerController;
}  // namespace snake::game

namespace snake::autoplay {

class Planner;

class Autoplayer {
 public:
  // levelsWanted: stop once this many levels are completed (0: play on).
  explicit Autoplayer(int levelsWanted);
  ~Autoplayer();
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;

  // Frame step 1: looks at the scene as the last frame left it and moves the pointer.
  void Feed(engine::Pointer& pointer);

  // Levels completed in this run, and whether that is all that was asked for.
  int levelsCompleted() const;
  bool finished() const { return levelsWanted_ > 0 && levelsCompleted() >= levelsWanted_; }
  // It met a level beyond its planning, said so once on stderr, and plays no more.
  bool gaveUp() const { return gaveUp_; }
  // Its estimate of the snake's heat: 0 calm, 1 about to shake.
  float heat() const { return heat_; }

 private:
  enum class Mode { Waiting, Settling, Steering };

  void Tap(engine::Pointer& pointer, Vec2 at);
  void Release(engine::Pointer& pointer);
  // `head`: where the snake's head is this frame (Head).
  void Play(engine::Pointer& pointer, const game::GameManager& manager, game::PlayerController& snake, Vec2 head);
  bool StartLeg(engine::Pointer& pointer, const game::GameManager& manager, game::PlayerController& snake);
  void Steer(engine::Pointer& pointer, Vec2 head);
  // What is known of one of the manager's levels in this scene: asked every frame, so its portal
  // is found once and its height read again only once it has moved.
  struct KnownLevel {
    const engine::SceneObject* level = nullptr;
    bool portalFound = false;
    const engine::Collider* portal = nullptr;  // nullptr: it has none
    bool baseRead = false;
    std::uint64_t placedAt = 0;  // its transform's latest change when the base was read
    float base = 0.0f;
  };
  // The level being played, or nullptr; `armed`: its portal still takes the snake in (it stops
  // once entered, until set up again).
  engine::SceneObject* CurrentLevel(const game::GameManager& manager, Vec2 head, bool& armed) const;
  bool PortalArmed(KnownLevel& known) const;
  float Base(KnownLevel& known) const;
  float UnsupportedAtRest(game::PlayerController& snake, const Course& course) const;
  Vec2 Head(game::PlayerController& snake) const;
  Vec2 Anchor() const;
  // The last kStuckFrames heads of the frames played, and the steps between them.
  void RememberHead(Vec2 head);
  void ForgetHeads();
  void Trace(const std::string& line) const;
  void GiveUp(engine::Pointer& pointer, const game::GameManager& manager, const std::string& why);

  int levelsWanted_;
  bool gaveUp_ = false;
  bool trace_ = false;  // SNAKE_AUTOPLAY_TRACE set: a line on stderr per plan and per letting go
  Mode mode_ = Mode::Waiting;
  bool held_ = false;
  bool tapPending_ = false;  // a tap's release is due this frame
  int waitFrames_ = 0;       // frames to do nothing more
  int overFrames_ = 0;       // frames the game-over screen has been shown
  float heat_ = 0.0f;        // estimate: 0 calm, 1 about to shake
  std::uint64_t frames_ = 0;

  // The stretch being flown.
  std::vector<Vec2> points_;
  std::size_t next_ = 0;
  bool legEndsInRelease_ = true;
  Vec2 legStart_{};
  std::vector<Vec2> recentHeads_;   // for telling a stuck or resting snake
  std::vector<float> recentSteps_;  // the distance from each of them to the next, worked out once

  // The level being played and what is known of it, all of the scene of load number sceneLoad_.
  int sceneLoad_ = -1;
  const engine::SceneObject* level_ = nullptr;
  float levelBase_ = 0.0f;
  std::unique_ptr<Planner> planner_;
  mutable std::vector<KnownLevel> levels_;  // by place in the manager's list of levels
  // The snake's controller, found on the object that carries it (components stay for the scene's
  // life, so once found it stays found).
  const engine::SceneObject* snakeObject_ = nullptr;
  game::PlayerController* snake_ = nullptr;
};

}  // namespace snake::autoplay
