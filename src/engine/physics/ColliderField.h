#pragma once
// An authored field of a collider (its trigger flag, centre, size, radius). It reads and is written
// like a plain value (`box.size = {4, 1, 4}`, `if (collider.isTrigger)`), and a write that changes
// it tells the physics world at once, which then takes it up at the next tick: the world never
// looks at a collider's fields to find out whether they changed.

namespace snake::engine {

class Collider;

// Tells the world (if the collider is in one) that a field changed; defined in Collider.cpp.
void NoteColliderFieldChanged(Collider& owner);

template <class T>
class ColliderField {
 public:
  ColliderField(Collider& owner, T value) : owner_(&owner), value_(value) {}
  ColliderField(const ColliderField&) = delete;

  ColliderField& operator=(const T& value) {
    if (!(value == value_)) {
      value_ = value;
      NoteColliderFieldChanged(*owner_);
    }
    return *this;
  }
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }

  operator const T&() const { return value_; }
  const T& get() const { return value_; }

 private:
  Collider* owner_;
  T value_;
};

}  // namespace snake::engine
