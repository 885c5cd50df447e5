/*
 * Plays a looping demonstration of the steering drag beside the snake. Each late update first
 * notes whether the player has steered, then decides whether the hint shows, then advances the
 * clock and draws. PoseAt turns the clock into fade, lift and travel; Draw turns those into screen
 * positions from PressPoint and hands the ring, knob and dots to DragPicture, placing the finger
 * itself.
 */
#include "game/SteeringHint.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/services/Services.h"
#include "engine/ui/RectLayout.h"
#include "game/GameManager.h"
#include "game/detail/DragPicture.h"
#include "game/detail/SteeringGuide.h"
#include "player/PlayerController.h"
#include "widgets/RoundedRect.h"

namespace snake::game {
using engine::services;

namespace {

// The loop's beats, in seconds.
constexpr float kAppear = 0.35f;  // the finger fades in above the press point
constexpr float kPress = 0.55f;   // it has come down: the ring shows
constexpr float kDrag = 1.55f;    // it has dragged out of the ring
constexpr float kHold = 2.1f;     // it has held there, steering
constexpr float kLift = 2.5f;     // it has lifted and faded
constexpr float kLiftUnits = 40.0f;

// Progress of t from one beat to the next, held at 0 before and 1 after; the two beats must
// differ, or this divides by zero.
float Ramp(float t, float from, float to) {
  return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}

// Eases in and out: the slope is zero at both 0 and 1, so the finger starts and stops gently.
float Smooth(float x) {
  return x * x * (3.0f - 2.0f * x);
}

void Show(engine::SceneObject& object, bool shown) {
  if (object.activeSelf() != shown) object.SetActive(shown);
}

}  // namespace

// Negative times count as 0 and later ones wrap. At 3.0 s, t is 0.2: alpha is 0.2 / 0.35 = 0.57,
// the finger is still fully lifted and travel is 0. At 1.05 s travel is 0.5, half the drag.
SteeringHint::Pose SteeringHint::PoseAt(float seconds) {
  const float t = std::fmod(std::max(seconds, 0.0f), kPeriodSeconds);
  Pose pose;
  pose.alpha = t < kAppear ? Ramp(t, 0.0f, kAppear) : 1.0f - Ramp(t, kHold, kLift);
  pose.lift = t < kPress ? 1.0f - Smooth(Ramp(t, kAppear, kPress)) : Smooth(Ramp(t, kHold, kLift));
  pose.down = t >= kPress && t < kLift;
  pose.travel = Smooth(Ramp(t, kPress, kDrag));
  return pose;
}

void SteeringHint::LateFrameUpdate() {
  const GameManager* manager = GameManager::ins;
  const PlayerController& snake = *player;
  // PlayerController sets its deadZone to 0 once a drag steers, so for the rest of that drag this
  // holds for any offset at all.
  if (snake.takeInput && snake.touchStart &&
      DragPicture::Steers(snake.pointA, snake.pointB, static_cast<float>(snake.deadZone))) {
    steered_ = true;
  }
  // The start screen shows the hint even after the player has steered; level 1 needs steered_ to
  // be false. A finger on the screen hides it in both places.
  bool show = false;
  if (manager && !snake.touchStart) {
    const bool starting = manager->mainScreen->activeInHierarchy();
    const bool firstLevel = manager->gameScreen->activeInHierarchy() && manager->level == 1;
    show = starting || (firstLevel && !steered_);
  }
  if (!show) {
    shown_ = false;
    DragPicture{picture, ring, knob, dots}.Hide();
    return;
  }
  // Each showing starts the loop from its beginning.
  clock_ = shown_ ? clock_ + services.time.deltaTime() : 0.0f;
  if (clock_ >= kPeriodSeconds) clock_ = std::fmod(clock_, kPeriodSeconds);
  shown_ = true;
  Draw();
}

// The head's radius in pixels is measured by projecting a point half a world unit to its side.
// With the head at x 500, a radius of 40, a gap of 60 and a dead zone of 100, the press lands at
// 700 and the ring's left edge at 600, clear of the head's edge at 540.
Vec2 SteeringHint::PressPoint() const {
  const int width = services.screen.width;
  const int height = services.screen.height;
  const engine::Camera& view = *camera;
  const Vec3 head = player->transform().position();
  const Vec3 centre = view.WorldToScreenPoint(head, width, height);
  const Vec3 side = view.WorldToScreenPoint(head + Vec3{0.5f, 0.0f, 0.0f}, width, height);
  const float headRadius = std::fabs(side.x - centre.x);
  const float gap = besideSnake * PixelsPerCanvasUnit(*finger);
  return {centre.x + headRadius + gap + RestingDeadZone(), centre.y};
}

void SteeringHint::Draw() {
  const Pose pose = PoseAt(clock_);
  const DragPicture drag{picture, ring, knob, dots};
  RoundedRect& tip = *finger;
  const float perUnit = PixelsPerCanvasUnit(tip);
  const Vec2 press = PressPoint();
  const float radius = RestingDeadZone();
  const float wayLength = dragWay.Length();
  // A zero dragWay has no direction to normalise, so the drag goes straight up.
  const Vec2 way = wayLength > 0.0f ? dragWay * (1.0f / wayLength) : Vec2{0.0f, 1.0f};
  const Vec2 at = press + way * (radius * dragRings * pose.travel);

  // The drawn drag obeys the same rule as a real one: it lights once it has left the ring.
  drag.Draw(press, at, radius, radius, pose.alpha);
  // This has to follow drag.Draw, which activates the dots whenever the drag has a direction;
  // after the lift travel is still 1, so they would stay on.
  Show(ring->object(), pose.down);
  Show(knob->object(), pose.down);
  if (!pose.down) {
    for (const auto& dot : dots) Show(dot->object(), false);
  }

  engine::RectLayout& layout = tip.rectLayout();
  // The lower-left anchor makes the position plain canvas units, hence the division by perUnit.
  // Unlike PlaceAt, this leaves the pivot alone, because the finger's pivot marks its tip.
  layout.anchorMin = {0.0f, 0.0f};
  layout.anchorMax = {0.0f, 0.0f};
  layout.anchoredPosition = at * (1.0f / perUnit) + Vec2{0.0f, kLiftUnits * pose.lift};
  ColorF tint = tip.color();
  if (tint.a != pose.alpha) {
    tint.a = pose.alpha;
    tip.SetColor(tint);
  }
}

}  // namespace snake::game
