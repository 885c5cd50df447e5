#include "engine/graphics/DrawLists.h"

#include "engine/scene/Scene.h"

namespace engine {

DrawLists* DrawLists::Of(const Scene& scene) { return scene.FindSystem<DrawLists>(); }

}  // namespace engine
