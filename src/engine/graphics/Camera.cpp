/*
 * Turns a camera's pose and lens settings into view and projection matrices, and keeps the camera
 * in the scene's list of cameras from creation to destruction. WorldToScreenPoint goes through the
 * same two matrices.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/DrawLists.h"
#include "engine/scene/Transform.h"

namespace snake::engine {

Camera::~Camera() {
  drawn_.Leave(*this);
}

void Camera::Created() {
  drawn_.Join(DrawLists::ListOf(scene(), &DrawLists::cameras), *this);
  WatchChanges();
}

void Camera::HierarchyChanged() {
  drawn_.Refresh(*this);
}

Mat4 Camera::ViewMatrix() const {
  return Mat4::View(transform().position(), transform().rotation());
}

float Camera::VerticalFieldOfView(float aspect) const {
  // Authored values may be nonsense; keep the matrix finite rather than dividing by zero.
  const float authored = std::clamp(fieldOfView, 1.0f, 179.0f);
  // Written as a negation so that a NaN aspect also takes the authored angle.
  if (!(aspect > 0.0f && aspect < keepWidthBelowAspect)) return authored;
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  // Width seen is tanHalf times aspect, so this holds it constant. With 60 degrees, 9:16 kept and
  // a 9:21 screen, 0.577 * 0.5625 / 0.4286 = 0.758, about 74.3 degrees.
  const float tanHalf = std::tan(authored * 0.5f * kDegToRad) * keepWidthBelowAspect / aspect;
  return std::min(2.0f * std::atan(tanHalf) / kDegToRad, 179.0f);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  aspect = aspect > 0.0f ? aspect : 1.0f;
  const float fov = VerticalFieldOfView(aspect);
  const float nearPlane = std::max(nearClip, 1e-4f);
  // Keeps far beyond near, as the perspective depth terms divide by their difference.
  const float farPlane = std::max(farClip, nearPlane * 1.001f);
  return Mat4::Perspective(fov, aspect, nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const {
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  const Vec3 eye = ViewMatrix().TransformPoint(world);
  const Vec3 ndc = ProjectionMatrix(w / h).TransformPoint(eye);
  return {(ndc.x + 1.0f) * 0.5f * w, (ndc.y + 1.0f) * 0.5f * h, eye.z};
}

}  // namespace snake::engine
