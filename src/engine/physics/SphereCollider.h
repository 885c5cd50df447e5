#pragma once
// A sphere collider centred on `center`; the largest axis of the object's world scale scales it.

#include "engine/physics/Collider.h"

namespace snake::engine {

class SphereCollider : public Collider {
 public:
  ColliderField<float> radius{*this, 0.5f};  // local units

  ColliderShape LocalShape() const override;
};

}  // namespace snake::engine
