/*
 * Steers the snake by pressing and dragging the pointer, with one decision per Feed call. The
 * state goes from Up or Cooling through Pressed to Steering, and drops back when control is lost
 * or the danger passes the hot limit. The press point is the screen centre, and each later drag is
 * measured from it.
 */
#include "CoursePilot.h"

#include <cmath>

#include "engine/services/Services.h"
#include "game/GameManager.h"
#include "player/PlayerController.h"

using namespace snake;

namespace snake::harness {
namespace {
constexpr float kRadiansPerDegree = 0.017453292f;

game::PlayerController* Snake() {
  game::GameManager* manager = game::GameManager::ins;
  if (!manager || !manager->player) return nullptr;
  return manager->player->object().GetComponent<game::PlayerController>();
}
}  // namespace

void CoursePilot::Feed(engine::Pointer& pointer, float frameTime) {
  game::GameManager* manager = game::GameManager::ins;
  game::PlayerController* snake = Snake();
  const bool canSteer = manager && snake && snake->takeInput && manager->finishHole;
  if (!canSteer || (state_ == State::Steering && snake->burstTime > settings_.hotBurstTime)) {
    if (state_ != State::Up && state_ != State::Cooling) pointer.Release();
    state_ = canSteer ? State::Cooling : State::Up;
    return;
  }
  if (state_ == State::Cooling || state_ == State::Up) {
    // The gap between the two limits prevents rapid switching: by default a drag let go above 0.85
    // resumes only at 0.02 or below.
    if (snake->burstTime > settings_.coolBurstTime) {
      state_ = State::Cooling;
      return;
    }
    const auto& screen = engine::services.screen;
    pressPoint_ = {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
    pointer.Press(pressPoint_);
    ++presses_;
    state_ = State::Pressed;
    return;
  }

  // The press shows one frame late when the pointer was still down (a lift shows first); the
  // drag starts once the game has seen the press where it was made.
  if (state_ == State::Pressed && !pointer.held()) {
    pointer.MoveTo(pressPoint_);
    return;
  }

  Vec2 direction{};
  if (settings_.circleDegreesPerSecond > 0.0f && climbed_ < settings_.climbSeconds) {
    climbed_ += frameTime;
    direction = {0.0f, 1.0f};
  } else if (settings_.circleDegreesPerSecond > 0.0f) {
    // At 90 degrees a second, a 1/60 s frame adds 1.5 degrees. The angle starts at 90, straight
    // up, so the circle carries on from the climb's direction.
    circleAngle_ = std::fmod(circleAngle_ + settings_.circleDegreesPerSecond * frameTime, 360.0f);
    direction = {std::cos(circleAngle_ * kRadiansPerDegree), std::sin(circleAngle_ * kRadiansPerDegree)};
  } else {
    const Vec3 to = manager->finishHole->position() - snake->transform().position();
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    // Almost on top of the portal the division would blow up, so the drag points straight up.
    direction = length > 1e-4f ? Vec2{to.x / length, to.y / length} : Vec2{0.0f, 1.0f};
  }
  pointer.MoveTo(pressPoint_ + direction * settings_.dragPixels);
  state_ = State::Steering;
}

}  // namespace snake::harness
