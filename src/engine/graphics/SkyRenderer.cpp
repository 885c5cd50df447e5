/*
 * Keeps a sky listed in its scene from creation to destruction, refreshing the entry whenever the
 * hierarchy changes.
 */
#include "engine/graphics/SkyRenderer.h"

#include "engine/graphics/DrawLists.h"

namespace snake::engine {

SkyRenderer::~SkyRenderer() {
  drawn_.Leave(*this);
}

void SkyRenderer::Created() {
  drawn_.Join(DrawLists::ListOf(scene(), &DrawLists::skies), *this);
  WatchChanges();
}

void SkyRenderer::HierarchyChanged() {
  drawn_.Refresh(*this);
}

}  // namespace snake::engine
