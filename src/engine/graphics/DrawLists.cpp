/*
 * Finds a scene's draw lists among its systems, by type.
 */
#include "engine/graphics/DrawLists.h"

#include "engine/scene/Scene.h"

namespace snake::engine {

DrawLists* DrawLists::Of(const Scene& scene) {
  return scene.FindSystem<DrawLists>();
}

}  // namespace snake::engine
