#pragma once
// Which material an effect may colour on a scene object that is not a UI graphic. Renderers live in
// engine/render, which fx does not include: the render side adds a finder that answers with the
// renderer's own material instance, so colouring one object never changes another.

#include <functional>

namespace engine {

class Material;
class SceneObject;

// nullptr when the finder does not know the object.
using MaterialFinder = std::function<Material*(SceneObject&)>;

// Adds a finder; finders are asked in the order they were added (once per kind is enough).
void AddMaterialFinder(MaterialFinder finder);
// The first material a finder gives for the object, or nullptr.
Material* FindTargetMaterial(SceneObject& object);
// Forgets every finder (a test starting clean).
void ClearMaterialFinders();

}  // namespace engine
