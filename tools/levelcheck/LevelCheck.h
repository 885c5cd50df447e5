#pragma once
// The content check: loads the game scene with the real loader and checks what the game relies
// on and a scene file cannot say by itself. That every level file is listed, in order, by the game
// manager; that each level keeps the layout contract (start point, height marker, platforms,
// checkpoints, the final platform and its portal, its base at height 0); that the snake's settings
// let the portal dive hide the whole chain; that the built-in player finds a route up every
// level within the snake's reach and heat; and that the camera's flight from each level to the
// next stays clear of solids (TransitionCheck.h).

#include <string>
#include <vector>

namespace snake::engine {
class Content;
}

namespace snake::levelcheck {

struct Problem {
  std::string file;   // content path of the file at fault
  std::string place;  // where in it: a JSON pointer and the object's name
  std::string reason;
};

struct Options {
  std::string scene = "scenes/game.json";
  std::string levelFolder = "levels";
  int levelCount = 15;
  bool routes = true;       // also look for a route up every level
  bool transitions = true;  // also fly the camera through every level transition
};

struct Report {
  std::vector<Problem> problems;
  std::vector<std::string> routes;       // one line per level: the route found, for --routes
  std::vector<std::string> transitions;  // one line per transition: the camera's flight, for --transitions
  int levelsChecked = 0;
};

// Checks the content that `content` points at. The engine and game types must be registered and
// the services' content set to the same folder (materials are looked up through it).
Report CheckContent(engine::Content& content, const Options& options);
// "content/levels/level03.json: /children/5 (CheckPoint): no AnimationController"
std::string Format(const Problem& problem);

}  // namespace snake::levelcheck
