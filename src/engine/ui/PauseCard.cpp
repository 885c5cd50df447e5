#include "engine/ui/PauseCard.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace snake::engine {
namespace {
// Inactive objects included: the card is authored hidden. Pausing is rare, so a walk is cheap.
template <class Visit>
void Walk(Transform& t, const Visit& visit) {
  if (auto* card = t.object().GetComponent<PauseCard>()) visit(*card);
  for (Transform* child : t.children()) Walk(*child, visit);
}
}  // namespace

bool PauseCard::TakeResume() {
  const bool asked = resumeAsked_;
  resumeAsked_ = false;
  return asked;
}

void ShowPauseCards(Scene& scene, bool shown) {
  for (PauseCard* card : FindPauseCards(scene)) card->object().SetActive(shown);
}

std::vector<PauseCard*> FindPauseCards(Scene& scene) {
  std::vector<PauseCard*> cards;
  const auto add = [&](PauseCard& card) { cards.push_back(&card); };
  // A card is drawn only under a canvas: the UI's few objects are walked, not every level's.
  if (const UiSystem* ui = scene.FindSystem<UiSystem>()) {
    for (Canvas* canvas : ui->canvases()) Walk(canvas->transform(), add);
  } else {
    for (Transform* root : scene.roots()) Walk(*root, add);
  }
  return cards;
}

PauseButton* ShownPauseButton(Scene& scene) {
  static thread_local std::vector<Graphic*> drawn;
  CollectUiDrawList(scene, drawn);
  for (Graphic* g : drawn) {
    if (auto* button = g->object().GetComponent<PauseButton>(); button && button->enabled()) return button;
  }
  return nullptr;
}

PauseButton* PauseButtonFor(const Graphic& hit) {
  for (const Transform* t = &hit.transform(); t; t = t->parent()) {
    if (auto* button = t->object().GetComponent<PauseButton>(); button && button->IsActiveAndEnabled()) return button;
  }
  return nullptr;
}

}  // namespace snake::engine
