/*
 * Draws a scene's UI graphics one by one, in the order of the collected draw list, through a
 * single vertex array and one pair of buffers that each graphic refills. For each graphic, Draw
 * compares its rect with the last one seen, fetches its mesh, and asks LocalToClip for the matrix
 * from its own units to clip space. It then checks the mesh, picks material and shader, uploads
 * and draws. A graphic that fails a step is skipped, with a report for authoring faults, bad
 * meshes and failed uploads, and the rest are still drawn.
 */
#include "engine/render/detail/UiPass.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/graphics/Material.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/detail/RenderFrame.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/scene/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace snake::engine {
namespace {

// With a buffer bound, glVertexAttribPointer takes its pointer argument as a byte offset into that
// buffer.
void* Offset(std::size_t bytes) {
  return reinterpret_cast<void*>(bytes);
}

const Material& FallbackUiMaterial() {
  static const Material material("ui", "UIDefault");
  return material;
}

}  // namespace

Mat4 UiPass::LocalToClip(const Graphic& graphic, float& pixelsPerUnit) {
  // Up through each layout, as RectLayout places points: scaled about its pivot, then put at the
  // pivot in the parent, until a parent without a layout (the canvas).
  float sx = 1.0f;
  float sy = 1.0f;
  float tx = 0.0f;
  float ty = 0.0f;
  const RectLayout& own = graphic.rectLayout();
  // Each step applies p * scale + pivot to what has been gathered so far. With scale 2 and pivot
  // 10 inside scale 3 and pivot 100, sx goes 1, 2, 6 and tx goes 0, 10, 130, so a vertex at x = 1
  // lands at 136, the same as (1 * 2 + 10) * 3 + 100. Only scale and pivot are read; a layout's
  // rotation has no effect here.
  for (const RectLayout* layout = &own; layout;) {
    const Vec3 scale = layout->transform().localScale();
    const Vec2 pivot = layout->PivotInParent();
    sx *= scale.x;
    sy *= scale.y;
    tx = tx * scale.x + pivot.x;
    ty = ty * scale.y + pivot.y;
    const Transform* parent = layout->transform().parent();
    layout = parent ? parent->object().GetComponent<RectLayout>() : nullptr;
  }
  const Canvas* canvas = own.FindCanvas();
  const float canvasScale = canvas ? canvas->ScaleFactor() : 1.0f;
  // At least 1, so that a screen of size zero does not divide by zero below.
  const float w = static_cast<float>(std::max(services.screen.width, 1));
  const float h = static_cast<float>(std::max(services.screen.height, 1));
  pixelsPerUnit = canvasScale * sx;
  // Canvas units -> screen pixels -> clip space; clip z is 0 whatever the vertex z carries.
  const float kx = 2.0f * canvasScale / w;
  const float ky = 2.0f * canvasScale / h;
  Mat4 m;
  m.m.fill(0.0f);
  m.At(0, 0) = kx * sx;
  m.At(1, 1) = ky * sy;
  // On a screen 800 pixels wide with a canvas scale of 2, kx is 0.005: canvas x 0 lands at -1, 200
  // at 0 and 400 at 1.
  m.At(0, 3) = kx * tx - 1.0f;
  m.At(1, 3) = ky * ty - 1.0f;
  m.At(3, 3) = 1.0f;
  return m;
}

UiPass::UiPass() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array remembers this index buffer, so Draw gets it back by binding the array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(UIVertex));
  struct Attribute {
    GLint size;
    GLenum type;
    GLboolean normalized;
    std::size_t offset;
  };
  // An entry's place in this list is its attribute location, so the order must match the inputs of
  // the UI shaders. Colour bytes are normalized: 255 reaches the shader as 1.0.
  const Attribute attributes[] = {
      {3, GL_FLOAT, GL_FALSE, offsetof(UIVertex, position)}, {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UIVertex, color)},
      {2, GL_FLOAT, GL_FALSE, offsetof(UIVertex, uv0)},      {2, GL_FLOAT, GL_FALSE, offsetof(UIVertex, uv1)},
      {2, GL_FLOAT, GL_FALSE, offsetof(UIVertex, uv2)},      {2, GL_FLOAT, GL_FALSE, offsetof(UIVertex, uv3)},
      {3, GL_FLOAT, GL_FALSE, offsetof(UIVertex, normal)},   {4, GL_FLOAT, GL_FALSE, offsetof(UIVertex, tangent)},
  };
  for (GLuint i = 0; i < std::size(attributes); ++i) {
    const Attribute& a = attributes[i];
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, a.size, a.type, a.normalized, kStride, Offset(a.offset));
  }
  glBindVertexArray(0);
}

UiPass::~UiPass() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vao_);
}

void UiPass::Draw(Scene& scene, RenderFrame& frame) {
  CollectUiDrawList(scene, drawList_);
  const std::vector<Graphic*>& graphics = drawList_;
  // Entries of graphics that are gone only cost a rebuild if the address is reused; keep it small.
  if (builtRects_.size() > graphics.size() * 2 + 64) builtRects_.clear();
  if (graphics.empty()) return;
  // With no depth test, the list's order alone decides which graphic covers which.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array's state: bind ours for the uploads.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const std::shared_ptr<Material> uiDefault = LoadMaterial("UIDefault");
  for (Graphic* graphic : graphics) {
    const UIMeshBuilder* mesh = nullptr;
    Mat4 localToClip;
    float pixelsPerUnit = 1.0f;
    try {
      const RectF rect = graphic->PixelAdjustedRect();
      auto [built, added] = builtRects_.try_emplace(graphic, rect);
      // try_emplace leaves an existing entry as it was, so built still holds the earlier rect
      // here. The graphic is marked dirty before Mesh() is called, so that a changed rect can
      // reach this frame's vertices.
      if (!added && !(built->second == rect)) graphic->SetVerticesDirty();
      built->second = rect;
      mesh = &graphic->Mesh();
      localToClip = LocalToClip(*graphic, pixelsPerUnit);
    } catch (const AuthoringFault& fault) {
      graphic->scene().faults().Report("UI '" + graphic->object().Path() + "'", fault.what());
      continue;
    }
    if (mesh->indexCount() == 0 || mesh->vertexCount() == 0) continue;
    if (mesh->vertexCount() > kMaxMeshVertices || mesh->indexCount() > 2 * kMaxMeshVertices) {
      graphic->scene().faults().Report("UI '" + graphic->object().Path() + "'",
                                       "its mesh of " + std::to_string(mesh->vertexCount()) +
                                           " vertices is more than " + std::to_string(kMaxMeshVertices));
      continue;
    }
    // Indices outside the vertices would read past the buffer on some drivers.
    const auto vertexCount = static_cast<std::int32_t>(mesh->vertexCount());
    // With 4 vertices, 0 to 3 pass. The draw reads indices as unsigned, so a -1 would become
    // 4294967295.
    if (std::any_of(mesh->indices().begin(), mesh->indices().end(),
                    [vertexCount](std::int32_t i) { return i < 0 || i >= vertexCount; })) {
      graphic->scene().faults().Report("UI '" + graphic->object().Path() + "'",
                                       "mesh has triangle indices outside its vertices");
      continue;
    }
    // The graphic's own material comes first, then the loaded default, and the built-in one only
    // if that did not load.
    const Material& material =
        graphic->material() ? *graphic->material() : (uiDefault ? *uiDefault : FallbackUiMaterial());
    Shader* shader = frame.shaders.Get(material.shader());
    if (!shader) continue;
    shader->Use();
    shader->Set("uLocalToClip", localToClip);
    shader->Set("uPixelsPerUnit", pixelsPerUnit);
    shader->SetMaterialProperties(material);
    const std::shared_ptr<Bitmap>& texture = graphic->mainTexture();
    frame.textures.BindMainTexture(*shader, texture);
    // Tells a graphic without a texture from one whose bitmap is merely empty: both are bound to
    // white, but only the first sets 0 here.
    shader->Set("uHasTexture", texture ? 1 : 0);
    const std::size_t vertexBytes = mesh->vertices().size() * sizeof(UIVertex);
    const std::size_t indexBytes = mesh->indices().size() * sizeof(std::int32_t);
    // glGetError can stall the driver, so it is asked only when a buffer outgrows the largest size
    // accepted so far: after 1000 vertex bytes, 800 go unchecked and 1200 are checked.
    const bool larger = vertexBytes > vertexBytes_ || indexBytes > indexBytes_;
    if (larger) {
      // Older errors are drained first, so that one found after the uploads belongs to them.
      while (glGetError() != GL_NO_ERROR) {
      }
    }
    // Each upload replaces the whole store; draws already issued still use the data they were
    // given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), mesh->vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), mesh->indices().data(), GL_STREAM_DRAW);
    if (larger) {
      if (glGetError() != GL_NO_ERROR) {
        graphic->scene().faults().Report(
            "UI '" + graphic->object().Path() + "'",
            "the GL cannot hold its mesh of " + std::to_string(mesh->vertexCount()) + " vertices");
        // Forgetting the accepted sizes makes the next upload, however small, be checked again.
        vertexBytes_ = 0;
        indexBytes_ = 0;
        continue;
      }
      vertexBytes_ = std::max(vertexBytes_, vertexBytes);
      indexBytes_ = std::max(indexBytes_, indexBytes);
    }
    glDrawElements(GL_TRIANGLES, mesh->indexCount(), GL_UNSIGNED_INT, nullptr);
    ++frame.stats.drawCalls;
    ++frame.stats.uiGraphics;
  }
  glBindVertexArray(0);
  // glClear obeys the depth mask, so leaving it off would turn a later depth clear into nothing.
  glDepthMask(GL_TRUE);
}

}  // namespace snake::engine
