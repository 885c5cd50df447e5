#pragma once
// Conversions between our math types and Bullet's. Internal to engine/physics: only its .cpp
// files include this, so Bullet never shows in a public header.

#include <btBulletDynamicsCommon.h>

#include "common/Quat.h"
#include "common/Vec.h"

namespace snake::engine::bullet {

inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vec3 position, Quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline Quat RotationOf(const btTransform& t) {
  return FromBt(t.getRotation());
}

inline bool IsFinite(const btTransform& t) {
  const btMatrix3x3& b = t.getBasis();
  return FromBt(t.getOrigin()).IsFinite() && FromBt(b[0]).IsFinite() && FromBt(b[1]).IsFinite() &&
         FromBt(b[2]).IsFinite();
}

}  // namespace snake::engine::bullet
