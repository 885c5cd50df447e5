#pragma once
// A box collider: an axis-aligned box in its object's local space, centred on `center`.

#include "engine/physics/Collider.h"

namespace snake::engine {

class BoxCollider : public Collider {
 public:
  ColliderField<Vec3> size{*this, Vec3{1.0f, 1.0f, 1.0f}};  // full edge lengths in local units

  ColliderShape LocalShape() const override;
};

}  // namespace snake::engine
