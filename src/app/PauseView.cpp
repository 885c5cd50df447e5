/*
 * Remembers whether the pause overlays are up, so repeated polls show them once and ask for a
 * redraw only when needed.
 */
#include "app/PauseView.h"

#include "engine/ui/PauseOverlay.h"

namespace app {

bool PauseView::WhilePaused(engine::Scene* scene, bool resized) {
  if (!scene) return false;
  const bool begins = !showing_;
  if (begins) engine::ShowPauseOverlays(*scene, true);
  showing_ = true;
  return begins || resized;
}

void PauseView::Resume(engine::Scene* scene) {
  if (!showing_) return;
  if (scene) engine::ShowPauseOverlays(*scene, false);
  showing_ = false;
}

}  // namespace app
