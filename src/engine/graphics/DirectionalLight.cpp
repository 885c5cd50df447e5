/*
 * Keeps the light in the scene's list of lights: joined on creation, refreshed when the hierarchy
 * changes, left on destruction.
 */
#include "engine/graphics/DirectionalLight.h"

#include "engine/graphics/DrawLists.h"

namespace snake::engine {

DirectionalLight::~DirectionalLight() {
  drawn_.Leave(*this);
}

void DirectionalLight::Created() {
  drawn_.Join(DrawLists::ListOf(scene(), &DrawLists::lights), *this);
  WatchChanges();
}

void DirectionalLight::HierarchyChanged() {
  drawn_.Refresh(*this);
}

}  // namespace snake::engine
