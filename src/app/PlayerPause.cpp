#include "app/PlayerPause.h"

#include <string>

#include "engine/io/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PauseCard.h"
#include "engine/ui/UiSystem.h"
#include "game/VibrationSwitch.h"
#include "widgets/SoundSwitch.h"

namespace snake::app {
using engine::services;

namespace {
bool OnACard(const engine::Button& button) {
  for (const engine::Transform* t = &button.transform(); t; t = t->parent()) {
    if (t->object().GetComponent<engine::PauseCard>()) return true;
  }
  return false;
}

// The settings' faces are kept by frames, and none runs while paused (a hidden card had none at
// all): every switch shows what is stored now.
void ShowSettings(engine::Transform& t) {
  engine::SceneObject& object = t.object();
  if (auto* sound = object.GetComponent<game::SoundSwitch>()) sound->ShowSetting();
  if (auto* vibration = object.GetComponent<game::VibrationSwitch>()) vibration->ShowSetting();
  for (engine::Transform* child : t.children()) ShowSettings(*child);
}
void ShowSettings(engine::Scene& scene) {
  for (engine::Transform* root : scene.roots()) ShowSettings(*root);
}

// A pause with no card to show would hold the game with nothing to resume it by but a key.
bool CanPause(engine::Scene& scene) {
  return engine::ShownPauseButton(scene) && !engine::FindPauseCards(scene).empty();
}
}  // namespace

PlayerPause::PlayerPause(engine::PointerDevice& device) : device_(device) {
  device_.SetClaim(this);
}

PlayerPause::~PlayerPause() {
  device_.SetClaim(nullptr);
}

bool PlayerPause::CanOpen() const {
  engine::Scene* scene = services.scenes.current();
  return scene && CanPause(*scene);
}

void PlayerPause::Key() {
  engine::Scene* scene = services.scenes.current();
  if (open_) Close();
  else if (scene && CanPause(*scene)) Open(*scene);
}

void PlayerPause::SettingSwitched() {
  engine::Scene* scene = services.scenes.current();
  if (!open_ || !scene) return;
  ShowSettings(*scene);
  changed_ = true;
}

bool PlayerPause::TakeChanged() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

bool PlayerPause::ClaimPress(engine::PressGesture gesture, Vec2 at) {
  engine::Scene* scene = services.scenes.current();
  if (!scene) return false;
  engine::Graphic* hit = engine::RaycastUi(*scene, at);
  if (open_) {
    // The card is all there is while it is open: a press anywhere else does nothing.
    engine::Button* button = hit ? engine::ButtonFor(*hit) : nullptr;
    const bool onCard = button && OnACard(*button);
    cardGesture_ = onCard ? gesture : 0;
    cardButton_ = onCard ? button : nullptr;
    return true;
  }
  if (!hit || !engine::PauseButtonFor(*hit) || engine::FindPauseCards(*scene).empty()) return false;
  Open(*scene);
  return true;
}

void PlayerPause::ClaimedRelease(engine::PressGesture gesture, Vec2 at) {
  engine::Scene* scene = services.scenes.current();
  if (!open_ || !scene || !cardButton_ || gesture != cardGesture_) return;
  engine::Button* pressed = cardButton_;
  cardGesture_ = 0;
  cardButton_ = nullptr;
  // A click is a lift over the button that was pressed, as the game's own buttons take it.
  engine::Graphic* hit = engine::RaycastUi(*scene, at);
  if (!hit || engine::ButtonFor(*hit) != pressed) return;
  Click(*scene, *pressed);
}

void PlayerPause::Open(engine::Scene& scene) {
  // The finger on the pointer is lifted, as a lost focus lifts it.
  device_.Cancel();
  open_ = true;
  changed_ = true;
  cardGesture_ = 0;
  cardButton_ = nullptr;
  // Shown at once: a press that comes right after, in the same look at the events, finds it.
  engine::ShowPauseCards(scene, true);
  for (engine::PauseCard* card : engine::FindPauseCards(scene)) card->TakeResume();
  ShowSettings(scene);
}

void PlayerPause::Close() {
  open_ = false;
  cardGesture_ = 0;
  cardButton_ = nullptr;
  if (engine::Scene* scene = services.scenes.current()) engine::ShowPauseCards(*scene, false);
}

void PlayerPause::Click(engine::Scene& scene, engine::Button& button) {
  // The sound waits while paused: a tap played now would be held and heard as play goes on, one
  // for every click on the card at once. Only the click that resumes taps, as the sound comes back.
  const std::string caller = "a button on '" + button.object().Path() + "'";
  scene.Guarded(button, "click",
                [&] { engine::CallMethodByName(services.types, button.target.get(), button.method, caller); });
  ShowSettings(scene);
  changed_ = true;
  bool resume = false;
  for (engine::PauseCard* card : engine::FindPauseCards(scene)) resume = card->TakeResume() || resume;
  if (!resume) return;
  if (button.clickFX) {
    scene.Guarded(button, "click", [&] { engine::CallMethodByName(services.types, *button.clickFX, "Play", caller); });
  }
  Close();
}

}  // namespace snake::app
