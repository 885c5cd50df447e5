#include "engine/scene/ActiveList.h"

#include <algorithm>

#include "common/Assert.h"
#include "engine/scene/Scene.h"

namespace snake::engine {
namespace {
// Where c stands in a walk of the scene, as a key whose lexicographic order is scene order: from
// the root down, 1 + the index of each transform among its siblings; then 0, as an object's own
// components come before its children's; then c's index among its object's components.
void ScenePlace(const Component& c, std::vector<std::size_t>& place) {
  place.clear();
  const SceneObject& object = c.object();
  const auto& components = object.components();
  const auto own = std::find_if(components.begin(), components.end(), [&c](const auto& p) { return p.get() == &c; });
  place.push_back(static_cast<std::size_t>(own - components.begin()));
  place.push_back(0);
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    const std::vector<Transform*>& siblings = at->parent() ? at->parent()->children() : object.scene().roots();
    place.push_back(1 + static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
  }
  std::reverse(place.begin(), place.end());
}
}  // namespace

void ActiveList::Membership::Join(ActiveList* list, Component& self) {
  list_ = list;
  Refresh(self);
}

void ActiveList::Membership::Refresh(Component& self) {
  if (!list_) return;
  const bool active = self.IsActiveAndEnabled();
  if (active == listed_) return;
  listed_ = active;
  if (active) list_->Add(self);
  else list_->Remove(self);
}

void ActiveList::Membership::Leave(Component& self) {
  if (list_ && listed_) list_->Remove(self);
  listed_ = false;
  list_ = nullptr;
}

void ActiveList::Remove(Component& c) {
  if (auto it = std::find(unplaced_.begin(), unplaced_.end(), &c); it != unplaced_.end()) {
    unplaced_.erase(it);
    return;
  }
  const auto it = std::find(placed_.begin(), placed_.end(), &c);
  SNAKE_ASSERT(it != placed_.end(), "a listed component is on its list");
  placed_.erase(it);
}

void ActiveList::Place(Component& c) {
  ScenePlace(c, place_);
  // After every member that comes before it: members are distinct, so no two places are equal.
  const auto at = std::partition_point(placed_.begin(), placed_.end(), [this](const Component* other) {
    ScenePlace(*other, otherPlace_);
    return otherPlace_ < place_;
  });
  placed_.insert(at, &c);
}

const std::vector<Component*>& ActiveList::InSceneOrder(const Scene& scene) {
  const std::uint64_t epoch = scene.structureEpoch();
  if (epoch == placedAt_ && unplaced_.empty()) return placed_;
  // A member keeps its place among the others unless it or an ancestor changed structure.
  // (Closed up by hand: a library stable partition allocates a buffer.)
  std::size_t kept = 0;
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    Component* c = placed_[i];
    if (c->object().LatestStructureChangeInHierarchy() <= placedAt_) placed_[kept++] = c;
    else unplaced_.push_back(c);
  }
  placed_.resize(kept);
  for (Component* c : unplaced_) Place(*c);
  unplaced_.clear();
  placedAt_ = epoch;
  return placed_;
}

}  // namespace snake::engine
