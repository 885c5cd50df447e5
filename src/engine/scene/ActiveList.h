#pragma once
// The components of one kind that are enabled and active in the hierarchy, in scene order (as a
// walk of the scene meets them: roots in order, depth first, each object's components in the
// order they were added). Members join and leave as they change, so whoever reads the list each
// frame neither walks the scene nor asks each component what it is.
//
// A member keeps a Membership: Join in Created(), after which the member watches changes
// (Component::WatchChanges) and calls Refresh from HierarchyChanged(); Leave in its destructor.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace snake::engine {

class Component;
class Scene;

class ActiveList {
 public:
  class Membership {
   public:
    // From the member's Created(): the list of its scene (none: it is never listed).
    void Join(ActiveList* list, Component& self);
    // The member, its object or an ancestor changed: on the list while active and enabled.
    void Refresh(Component& self);
    void Leave(Component& self);
    bool listed() const { return listed_; }

   private:
    ActiveList* list_ = nullptr;
    bool listed_ = false;
  };

  ActiveList() = default;
  ActiveList(const ActiveList&) = delete;
  ActiveList& operator=(const ActiveList&) = delete;

  // The members in scene order. Those that joined, or whose object or an ancestor changed
  // structure (a new parent, a component added), since the last call are put in their places;
  // the others keep theirs, as a change elsewhere never reorders them.
  const std::vector<Component*>& InSceneOrder(const Scene& scene);
  std::size_t size() const { return placed_.size() + unplaced_.size(); }

 private:
  void Add(Component& c) { unplaced_.push_back(&c); }
  void Remove(Component& c);
  void Place(Component& c);

  std::vector<Component*> placed_;    // in scene order as of placedAt_
  std::vector<Component*> unplaced_;  // joined or moved since
  std::uint64_t placedAt_ = 0;        // the scene's structure epoch when placed_ was ordered
  // Scratch for the places compared, so that ordering allocates nothing once warm.
  std::vector<std::size_t> place_;
  std::vector<std::size_t> otherPlace_;
};

// The same list read as the kind it holds.
template <class T>
class ActiveListOf : public ActiveList {
 public:
  // The members in scene order into `out` (cleared first), which keeps its capacity.
  void CopyInSceneOrder(const Scene& scene, std::vector<T*>& out) {
    out.clear();
    for (Component* c : InSceneOrder(scene)) out.push_back(static_cast<T*>(c));
  }
};

}  // namespace snake::engine
