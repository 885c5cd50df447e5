/*
 * Switches the scene's pause overlays on change only, and tells the polling caller when a still
 * frame is due.
 */
#include "app/PauseView.h"

#include "engine/ui/PauseOverlay.h"

namespace snake::app {

bool PauseView::WhilePaused(engine::Scene* scene, bool redraw, Shows shows) {
  if (!scene) return false;
  // The first poll of a pause counts as a change even if `shows` matches the last pause's.
  const bool changes = !showing_ || shows != shows_;
  if (changes) engine::ShowPauseOverlays(*scene, shows == Shows::Overlays);
  showing_ = true;
  shows_ = shows;
  return changes || redraw;
}

void PauseView::Resume(engine::Scene* scene) {
  if (!showing_) return;
  if (scene) engine::ShowPauseOverlays(*scene, false);
  showing_ = false;
}

}  // namespace snake::app
