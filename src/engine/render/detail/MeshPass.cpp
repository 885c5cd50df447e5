/*
 * Turns the frame's mesh renderers into as few instanced draw calls as their materials allow.
 * Build must run first: it sorts renderers into opaque batches and a depth-sorted translucent
 * list, which the depth, opaque and translucent draws then read. Batches keep pointers to
 * materials and shaders, so those must stay alive and unchanged until the draws are done. The main
 * colour travels with each instance and is left out of batch matching, so objects that differ only
 * in colour share a call.
 */
#include "engine/render/detail/MeshPass.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/RenderFrame.h"
#include "engine/scene/SceneObject.h"

namespace snake::engine {
namespace {

// Serves renderers whose drawnMaterial() is null. Being static, it keeps one address, so batches
// can point to it and all such renderers match by identity.
const Material& DefaultMaterial() {
  static const Material material = [] {
    Material m("lit", "Default");
    m.SetColor(ColorF::White());
    return m;
  }();
  return material;
}

void Mix(std::uint64_t& h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

std::uint64_t Bits(float f) {
  std::uint32_t u = 0;
  static_assert(sizeof u == sizeof f);
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Hash of everything SameBatchState compares.
std::uint64_t StateHash(PrimitiveMesh mesh, const Material& m) {
  std::uint64_t h = static_cast<std::uint64_t>(mesh);
  Mix(h, std::hash<std::string>{}(m.shader()));
  Mix(h, std::hash<const void*>{}(m.texture().get()));
  for (const auto& [name, c] : m.colors()) {
    // Hashing the main colour would split otherwise equal red and blue materials into separate
    // batches.
    if (name == Material::kMainColor) continue;
    Mix(h, std::hash<std::string>{}(name));
    Mix(h, Bits(c.r) ^ (Bits(c.g) << 1) ^ (Bits(c.b) << 2) ^ (Bits(c.a) << 3));
  }
  for (const auto& [name, f] : m.floats()) {
    Mix(h, std::hash<std::string>{}(name));
    Mix(h, Bits(f));
  }
  return h;
}

// Whatever is tested here must also be part of the batch state, because a batch keeps the shader
// chosen for its first material. Specular and texture both are.
unsigned Features(const Material& m, unsigned frameFeatures) {
  unsigned features = frameFeatures;
  if (m.GetFloat(Material::kSpecular, 0.0f) > 0.0f) features |= kShaderGlossy;
  if (m.texture()) features |= kShaderTextured;
  return features;
}

ColorF MainColor(const Material& m) {
  return m.HasColor(Material::kMainColor) ? m.color() : ColorF::White();
}

}  // namespace

// Walks both colour lists in step, which relies on equal names coming in the same order. The main
// colour is stepped over on either side, so a list holding it plus one other colour equals a list
// holding just that other colour. If one list ends first, the materials differ.
bool MeshPass::SameBatchState(const Material& a, const Material& b) {
  if (&a == &b) return true;
  if (a.shader() != b.shader() || a.texture() != b.texture() || a.floats() != b.floats()) return false;
  auto ca = a.colors().begin();
  auto cb = b.colors().begin();
  const auto skipMain = [](auto& it, auto end) {
    if (it != end && it->first == Material::kMainColor) ++it;
  };
  for (;;) {
    skipMain(ca, a.colors().end());
    skipMain(cb, b.colors().end());
    const bool endA = ca == a.colors().end();
    const bool endB = cb == b.colors().end();
    if (endA || endB) return endA && endB;
    if (ca->first != cb->first || !(ca->second == cb->second)) return false;
    ++ca;
    ++cb;
  }
}

// The hash only rejects quickly; the full comparison decides, so a collision cannot merge
// different materials. It returns an index because push_back may move the batches, while appending
// never changes an earlier index.
std::size_t MeshPass::FindOrAddBatch(std::vector<Batch>& batches, PrimitiveMesh mesh, const Material& material,
                                     Shader* shader) {
  const std::uint64_t hash = StateHash(mesh, material);
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const Batch& b = batches[i];
    if (b.stateHash == hash && b.mesh == mesh && SameBatchState(*b.material, material)) return i;
  }
  batches.push_back(Batch{mesh, &material, shader, hash, {}});
  return batches.size() - 1;
}

void MeshPass::Build(const std::vector<MeshRenderer*>& renderers, const RenderFrame& frame) {
  opaque_.clear();
  translucentKinds_.clear();
  translucent_.clear();
  casterBounds_.clear();
  for (MeshRenderer* renderer : renderers) {
    const Material* drawn = renderer->drawnMaterial();
    const Material& material = drawn ? *drawn : DefaultMaterial();
    Shader* shader = frame.shaders.Get(material.shader(), Features(material, frame.features));
    // A renderer without a usable shader is left out of every draw here, the depth one included.
    if (!shader) continue;
    const Transform& t = renderer->transform();
    const MeshInstance instance{Mat4::TRS(t.position(), t.rotation(), t.lossyScale()), MainColor(material)};
    // Alpha decides the path: 1 is opaque, while 0.99 is blended and adds neither depth nor caster
    // bounds.
    if (instance.color.a >= 1.0f) {
      opaque_[FindOrAddBatch(opaque_, renderer->mesh, material, shader)].instances.push_back(instance);
      casterBounds_.push_back(Bounds::OfUnitCube(instance.model));
    } else {
      const float depth = frame.view.TransformPoint(t.position()).z;
      translucent_.push_back({depth, FindOrAddBatch(translucentKinds_, renderer->mesh, material, shader), instance});
    }
  }
  // Larger depths come first, so 3, 9, 5 is drawn as 9, 5, 3. Depth is measured at the object's
  // position, not per triangle. The stable sort keeps ties in the order the renderers were given.
  std::stable_sort(translucent_.begin(), translucent_.end(),
                   [](const Translucent& a, const Translucent& b) { return a.depth > b.depth; });
}

void MeshPass::DrawBatch(RenderFrame& frame, const Batch& batch, const MeshInstance* instances, std::size_t count) {
  const Shader& shader = *batch.shader;
  shader.Use();
  frame.SetCameraAndLight(shader);
  // A property a material leaves out must not keep the value the last batch gave the program.
  shader.Set(Material::kSpecular, batch.material->GetFloat(Material::kSpecular, 0.0f));
  shader.Set(Material::kShininess, batch.material->GetFloat(Material::kShininess, 16.0f));
  shader.SetMaterialProperties(*batch.material);
  frame.textures.BindMainTexture(shader, batch.material->texture());
  frame.meshes.Get(batch.mesh).DrawInstances(instances, count);
  ++frame.stats.drawCalls;
  ++frame.stats.meshDrawCalls;
  frame.stats.meshInstances += static_cast<int>(count);
}

// Sets no program or render state, so the caller must have both ready. The loop counts on Quad
// being the last primitive; one added after it would be missing from the depth pass.
void MeshPass::DrawDepth(RenderFrame& frame) const {
  // Depth needs only the shape: batches of one mesh go in one call, whatever their materials.
  for (int kind = 0; kind <= static_cast<int>(PrimitiveMesh::Quad); ++kind) {
    const auto mesh = static_cast<PrimitiveMesh>(kind);
    depthRun_.clear();
    for (const Batch& batch : opaque_) {
      if (batch.mesh == mesh) depthRun_.insert(depthRun_.end(), batch.instances.begin(), batch.instances.end());
    }
    if (depthRun_.empty()) continue;
    frame.meshes.Get(mesh).DrawInstances(depthRun_.data(), depthRun_.size());
    ++frame.stats.drawCalls;
  }
}

// Runs before DrawTranslucent, which tests against the depth written here.
void MeshPass::DrawOpaque(RenderFrame& frame) {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  for (const Batch& batch : opaque_) DrawBatch(frame, batch, batch.instances.data(), batch.instances.size());
}

void MeshPass::DrawTranslucent(RenderFrame& frame) {
  if (translucent_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  // Testing without writing lets opaque objects hide translucent ones, while translucent ones
  // never hide each other. The blend function is left as the caller set it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  // Back to front; neighbours of the same kind still share a call.
  for (std::size_t i = 0; i < translucent_.size();) {
    const std::size_t kind = translucent_[i].batch;
    run_.clear();
    // Only adjacent entries are merged, since joining distant ones would break the order: kinds A,
    // A, B, A take three calls.
    for (; i < translucent_.size() && translucent_[i].batch == kind; ++i) run_.push_back(translucent_[i].instance);
    DrawBatch(frame, translucentKinds_[kind], run_.data(), run_.size());
  }
  // Depth clears obey this mask as well, so leaving it off would make a later clear do nothing.
  glDepthMask(GL_TRUE);
}

}  // namespace snake::engine
