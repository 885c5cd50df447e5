/*
 * Shows the snake's heat as a coloured column and bulb, and shakes and pulses the gauge while
 * danger is signalled. Each late frame recomputes everything from the player's state; only the
 * rest position is remembered.
 */
#include "game/HeatGauge.h"

#include <algorithm>
#include <cmath>

#include "common/MathUtil.h"
#include "engine/services/Services.h"
#include "engine/ui/RectLayout.h"
#include "player/PlayerController.h"
#include "player/detail/DangerWarning.h"
#include "widgets/RoundedRect.h"

namespace snake::game {
using engine::services;

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kShakeHz = 13.0f;
constexpr float kPulseHz = 4.0f;
// The column is the danger colour brought halfway to white, so it stays light against the dark
// tube whatever the hue.
constexpr float kTowardWhite = 0.45f;
}  // namespace

float HeatGauge::Heat(const PlayerController& snake) {
  if (snake.vibrateSpheres) return 1.0f;
  return std::clamp(snake.burstTime, 0.0f, 1.0f);
}

void HeatGauge::BeforeFirstFrame() {
  // Shake offsets are added to this stored position, not to the current one, so they never
  // accumulate.
  restPosition_ = gauge->anchoredPosition;
}

void HeatGauge::LateFrameUpdate() {
  const PlayerController& snake = *player;
  const float heat = Heat(snake);
  RoundedRect& fill = *column;
  if (fill.fillAmount() != heat) fill.SetFillAmount(heat);

  // A channel of 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56. The mix touches alpha too, hence the reset
  // to opaque after it.
  ColorF colour = Lerp(snake.burstColor.Evaluate(heat), ColorF{1.0f, 1.0f, 1.0f, 1.0f}, kTowardWhite);
  colour.a = 1.0f;
  for (RoundedRect* part : {&fill, &*bulb}) {
    // fillColor is a plain field, so the rebuild is requested by hand, and only on a change.
    if (!(part->fillColor == colour)) {
      part->fillColor = colour;
      part->SetVerticesDirty();
    }
  }

  const bool shaking = DangerWarning::Shaking(snake);
  if (warning->activeSelf() != shaking) warning->SetActive(shaking);
  engine::RectLayout& layout = *gauge;
  if (!shaking) {
    layout.anchoredPosition = restPosition_;
    layout.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    return;
  }
  // The shake grows as the burst comes nearer.
  const float t = static_cast<float>(services.time.time());
  // Runs from shakeUnits to twice that; a vibrateTime of 0.5 gives 1.5 times.
  const float amplitude = shakeUnits * (1.0f + std::clamp(snake.vibrateTime, 0.0f, 1.0f));
  layout.anchoredPosition = restPosition_ + Vec2{amplitude * std::sin(kTwoPi * kShakeHz * t),
                                                 0.5f * amplitude * std::sin(kTwoPi * kShakeHz * 1.37f * t)};
  // The sine is shifted to 0..1, so a pulse of 0.1 swings the scale between 1 and 1.1.
  const float s = 1.0f + pulse * (0.5f + 0.5f * std::sin(kTwoPi * kPulseHz * t));
  layout.transform().SetLocalScale({s, s, 1.0f});
}

}  // namespace snake::game
