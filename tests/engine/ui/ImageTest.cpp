/*
 * Checks how a filled image keeps its fill amount in range, cuts its quad to match and reports
 * that its mesh is out of date. Each test builds its own Bar, an image with a 400 x 40 layout
 * under a canvas. Reading the right edge builds the mesh and so clears the dirty flag, which is
 * why the flag is checked before the edge is read.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::Image;
using testing_support::SceneTestContext;

struct Bar {
  SceneTestContext ctx;
  Image* image = nullptr;
  engine::RectLayout* layout = nullptr;

  Bar() {
    auto& canvas = ctx.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& bar = ctx.Create("Bar", &canvas);
    layout = &bar.AddComponent<engine::RectLayout>();
    layout->sizeDelta = {400, 40};
    image = &bar.AddComponent<Image>();
    image->filled = true;
  }
  float RightEdge() {
    float right = -1e9f;
    for (const auto& v : image->Mesh().vertices()) right = std::max(right, v.position.x);
    return right;
  }
};

TEST(Image, FillAmountIsClampedToZeroOne) {
  struct Case {
    float given;
    float kept;
  };
  const Case cases[] = {{0.3f, 0.3f},
                        {-0.5f, 0.0f},
                        {1.7f, 1.0f},
                        {0.0f, 0.0f},
                        {1.0f, 1.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {std::numeric_limits<float>::infinity(), 1.0f}};
  Bar bar;
  for (const Case& c : cases) {
    // Starting again from 0.5 exposes an ignored call: NaN has to end at 0, not stay at 0.5.
    bar.image->SetFillAmount(0.5f);
    bar.image->SetFillAmount(c.given);
    EXPECT_EQ(c.kept, bar.image->fillAmount()) << c.given;
  }
}

TEST(Image, AChangedFillAsksForARebuildAndCutsTheQuad) {
  Bar bar;
  bar.image->SetFillAmount(0.25f);
  EXPECT_TRUE(bar.image->verticesDirty());
  // The rectangle runs from -200 to 200 about its pivot, so a quarter of 400 ends at -100.
  EXPECT_EQ(-200.0f + 100.0f, bar.RightEdge());
  EXPECT_FALSE(bar.image->verticesDirty());

  bar.image->SetFillAmount(0.25f);
  EXPECT_FALSE(bar.image->verticesDirty()) << "the same value is no change";
  bar.image->SetFillAmount(3.0f);
  EXPECT_TRUE(bar.image->verticesDirty());
  EXPECT_EQ(200.0f, bar.RightEdge());
  bar.image->SetFillAmount(1.0f);
  EXPECT_FALSE(bar.image->verticesDirty()) << "already clamped to 1";
}

TEST(Image, AMovedLayoutRebuildsTheMeshBeforeItIsDrawn) {
  Bar bar;
  EXPECT_EQ(200.0f, bar.RightEdge());
  bar.layout->sizeDelta = {600, 40};
  bar.ctx.RunFrame();
  // The frame has seen the new width, but the mesh is rebuilt only by the read below.
  EXPECT_TRUE(bar.image->verticesDirty());
  EXPECT_EQ(300.0f, bar.RightEdge());
  bar.ctx.RunFrame();
  EXPECT_FALSE(bar.image->verticesDirty()) << "nothing moved since";
}

}  // namespace
