#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/graphics/Bitmap.h"
#include "engine/io/SceneFileError.h"
#include "engine/scene/AuthoringFault.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using engine::TextAlignment;
using engine::TextLabel;
using testing_support::SceneTestContext;

// A caption in a 600 x 200 rectangle on its own canvas. Its helpers read through Mesh(), so they
// bring the mesh up to date and clear the dirty mark.
struct Label {
  SceneTestContext ctx;
  TextLabel* label = nullptr;

  Label(const std::string& text, float size = 40.0f) {
    auto& canvas = ctx.Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& object = ctx.Create("Caption", &canvas);
    object.AddComponent<engine::RectLayout>().sizeDelta = {600, 200};
    label = &object.AddComponent<TextLabel>();
    label->SetText(text);
    label->SetFontSize(size);
  }
  int Quads() { return label->Mesh().vertexCount() / 4; }
  float MinX() {
    float x = 1e9f;
    for (const auto& v : label->Mesh().vertices()) x = std::min(x, v.position.x);
    return x;
  }
  float MaxX() {
    float x = -1e9f;
    for (const auto& v : label->Mesh().vertices()) x = std::max(x, v.position.x);
    return x;
  }
};

TEST(TextLabel, BuildsOneQuadPerVisibleGlyph) {
  struct Case {
    const char* text;
    int quads;
  };
  // Spaces and line breaks make no quad: "Level 12\nComplete" gives 5 + 2 + 8 = 15. The last text
  // is five bytes of UTF-8 but four characters, so bytes must not be counted as glyphs.
  const Case cases[] = {{"Hi!", 3}, {"A B", 2}, {"  ", 0}, {"", 0}, {"Level 12\nComplete", 15}, {"caf\xC3\xA9", 4}};
  for (const Case& c : cases) {
    Label l(c.text);
    EXPECT_EQ(c.quads, l.Quads()) << c.text;
    // Two triangles for each quad.
    EXPECT_EQ(c.quads * 6, l.label->Mesh().indexCount()) << c.text;
  }
}

TEST(TextLabel, GlyphQuadsSampleCoverageInTheSharedAtlas) {
  Label l("I");
  const std::shared_ptr<engine::Bitmap> atlas = l.label->mainTexture();
  ASSERT_NE(nullptr, atlas);
  l.label->Mesh();  // the text's glyphs are drawn into the atlas as it is laid out
  // White with the coverage in alpha, kept as the coverage alone.
  EXPECT_TRUE(atlas->coverageOnly());
  bool anyCoverage = false;
  for (int y = 0; y < atlas->height && !anyCoverage; ++y) {
    for (int x = 0; x < atlas->width; ++x) {
      const Rgba8 p = atlas->At(x, y);
      ASSERT_EQ(255, p.r);
      ASSERT_EQ(255, p.b);
      anyCoverage = anyCoverage || p.a > 0;
    }
  }
  EXPECT_TRUE(anyCoverage);

  // The middle of the I's quad is ink.
  const auto& v = l.label->Mesh().vertices();
  ASSERT_EQ(4u, v.size());
  const float u = (v[0].uv0.x + v[2].uv0.x) * 0.5f;
  const float t = (v[0].uv0.y + v[2].uv0.y) * 0.5f;
  const int x = static_cast<int>(u * static_cast<float>(atlas->width));
  const int y = static_cast<int>(t * static_cast<float>(atlas->height));
  EXPECT_GT(atlas->At(x, y).a, 128) << "at " << x << ", " << y;
  // Taller than wide, standing on the baseline inside the rectangle.
  EXPECT_GT(v[1].position.y - v[0].position.y, v[2].position.x - v[1].position.x);

  auto& other = l.ctx.Create("Other", l.ctx.scene().Find("Canvas"));
  other.AddComponent<engine::RectLayout>();
  auto& same = other.AddComponent<TextLabel>();
  same.SetFontSize(40.0f);
  same.SetText("Other words");
  EXPECT_EQ(atlas, same.mainTexture()) << "one atlas per font and size";
  same.SetBold(true);
  EXPECT_NE(atlas, same.mainTexture());
  same.SetBold(false);
  same.SetFontSize(20.0f);
  EXPECT_NE(atlas, same.mainTexture());
}

TEST(TextLabel, AlignsItsLinesInTheRectangle) {
  Label l("Wide");
  l.label->SetAlignment(TextAlignment::Left);
  // The rectangle is centred on its pivot, so its sides are at -300 and 300. The tolerance leaves
  // room for the small gap between a glyph's ink and the start of its line.
  EXPECT_NEAR(-300.0f, l.MinX(), 5.0f);
  const float width = l.MaxX() - l.MinX();
  l.label->SetAlignment(TextAlignment::Right);
  EXPECT_NEAR(300.0f, l.MaxX(), 5.0f);
  l.label->SetAlignment(TextAlignment::Center);
  EXPECT_NEAR(0.0f, (l.MinX() + l.MaxX()) * 0.5f, 3.0f);
  // Alignment only shifts the line; it must not stretch it.
  EXPECT_NEAR(width, l.MaxX() - l.MinX(), 1e-3f);
}

TEST(TextLabel, SecondLinesSitBelowTheFirst) {
  Label l("A\nA");
  const auto& v = l.label->Mesh().vertices();
  ASSERT_EQ(8u, v.size());
  // Vertices 0 to 3 belong to the first A and 4 to 7 to the second, so these are the same corner
  // of the same glyph, one line apart.
  EXPECT_EQ(v[0].position.x, v[4].position.x);
  EXPECT_GT(v[0].position.y - v[4].position.y, 40.0f);
}

TEST(TextLabel, TextAndSizeChangesAskForARebuild) {
  Label l("Level 1");
  // Builds the mesh once, since a new label starts out dirty and the checks below would prove
  // nothing.
  l.label->Mesh();
  EXPECT_FALSE(l.label->verticesDirty());
  l.label->SetText("Level 1");
  EXPECT_FALSE(l.label->verticesDirty());
  l.label->SetText("Level 2");
  EXPECT_TRUE(l.label->verticesDirty());
  // Counting the quads also rebuilds the mesh, so the dirty mark checked after the size change can
  // come only from that change.
  EXPECT_EQ(6, l.Quads());
  l.label->SetFontSize(80.0f);
  EXPECT_TRUE(l.label->verticesDirty());
}

// The ink under the middle of each quad of the label's mesh, the smallest of them.
int LeastInkAtQuadMiddles(TextLabel& label) {
  const std::shared_ptr<engine::Bitmap> atlas = label.mainTexture();
  const auto& v = label.Mesh().vertices();
  int least = 256;
  for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
    const float u = (v[q].uv0.x + v[q + 2].uv0.x) * 0.5f;
    const float t = (v[q].uv0.y + v[q + 2].uv0.y) * 0.5f;
    const auto side = static_cast<float>(atlas->width);
    least = std::min(least, static_cast<int>(atlas->At(static_cast<int>(u * side), static_cast<int>(t * side)).a));
  }
  return least;
}

// A glyph no text used before is drawn when a label first shows it, in the atlas the GL already
// holds: the bitmap's version moves on so that its texture is sent again.
TEST(TextLabel, AGlyphShownForTheFirstTimeLaterIsDrawn) {
  Label l("I", 37.0f);
  EXPECT_GT(LeastInkAtQuadMiddles(*l.label), 128);
  const std::shared_ptr<engine::Bitmap> atlas = l.label->mainTexture();
  const std::uint64_t before = atlas->version;
  l.label->SetText("HIT");
  EXPECT_GT(LeastInkAtQuadMiddles(*l.label), 128);
  EXPECT_EQ(atlas, l.label->mainTexture());
  EXPECT_GT(atlas->version, before);
  const std::uint64_t drawn = atlas->version;
  l.label->SetText("TIH");
  l.label->Mesh();
  EXPECT_EQ(drawn, atlas->version) << "glyphs drawn before are not drawn again";
}

TEST(TextLabel, LargerTextScalesTheLargestAtlas) {
  float w64 = 0.0f;
  {
    // The inner block ends this label's context before the next one is made.
    Label small("M", 64.0f);
    w64 = small.MaxX() - small.MinX();
  }
  Label big("M", 256.0f);
  EXPECT_NEAR(4.0f * w64, big.MaxX() - big.MinX(), 0.05f * 4.0f * w64);
  // A request for 1000 pixels gets the largest atlas, not one of that size. Larger text is that
  // atlas drawn bigger.
  EXPECT_EQ(engine::FontAtlas::kMaxPixelSize, engine::FontAtlas::Get(engine::FontFace::Regular, 1000)->pixelSize());
}

TEST(TextLabel, IsAuthoredInSceneFilesWithItsTint) {
  SceneTestContext ctx;
  ctx.LoadSceneText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Score", "components": [{"type": "RectLayout", "sizeDelta": [300, 80]},
        {"type": "TextLabel", "text": "7", "fontSize": 50, "bold": true, "alignment": "Right",
         "verticalAlignment": "Top", "color": [1, 0, 0, 1]}]}]}]})");
  auto* label = ctx.scene().Find("Canvas/Score")->GetComponent<TextLabel>();
  ASSERT_NE(nullptr, label);
  EXPECT_EQ("7", label->text());
  EXPECT_TRUE(label->bold());
  EXPECT_EQ(TextAlignment::Right, label->alignment());
  ASSERT_EQ(4, label->Mesh().vertexCount());
  // The tint travels in the vertex colours.
  EXPECT_EQ((Rgba8{255, 0, 0, 255}), label->Mesh().vertices()[0].color);

  // An alignment name that is not known stops the load instead of falling back to a default.
  EXPECT_THROW(ctx.LoadSceneText(R"({"objects": [{"name": "L", "components": [
      {"type": "TextLabel", "alignment": "Justified"}]}]})"),
               engine::SceneFileError);
}

}  // namespace

namespace {
// A character is a third of a kilobyte of mesh: a text of megabytes took gigabytes. Code that sets
// one past the bound gets it cut at a character's start and one line; the bound itself is whole.
TEST(TextLabel, ATextPastTheBoundIsCutAtACharacterAndReportedOnce) {
  constexpr std::size_t kBound = TextLabel::kMaxTextBytes;
  Label whole(std::string(kBound, 'W'));
  EXPECT_EQ(kBound, whole.label->text().size());
  EXPECT_EQ(0, engine::services.faults.count());

  std::string accents;
  while (accents.size() < (1u << 20)) accents += "\u00e9W";  // 3 bytes: the bound falls inside an é
  Label cut("");
  testing::internal::CaptureStderr();
  cut.label->SetText(accents);
  cut.label->SetText(accents);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(kBound - 1, cut.label->text().size());
  EXPECT_TRUE(accents.compare(0, kBound - 1, cut.label->text()) == 0);
  EXPECT_EQ("authoring fault: TextLabel on 'Canvas/Caption': a text of 1048578 bytes is cut to its first 16383\n",
            said);
  EXPECT_LE(cut.Quads(), static_cast<int>(kBound));
}

TEST(TextLabel, AScenesTextPastTheBoundIsRefusedWithItsPlace) {
  SceneTestContext ctx;
  const auto scene = [](std::size_t bytes) {
    return R"({"objects": [{"name": "L", "components": [{"type": "TextLabel", "text": ")" + std::string(bytes, 'x') +
           R"("}]}]})";
  };
  EXPECT_NO_THROW(ctx.LoadSceneText(scene(TextLabel::kMaxTextBytes)));
  try {
    ctx.LoadSceneText(scene(TextLabel::kMaxTextBytes + 1));
    ADD_FAILURE() << "loaded";
  } catch (const engine::SceneFileError& e) {
    const std::string said = e.what();
    EXPECT_EQ(said.rfind("scene test.json: /objects/0/components/0/text: ", 0), 0u) << said;
    EXPECT_NE(said.find("a text of 16385 bytes, more than 16384"), std::string::npos) << said;
  }
}

}  // namespace

namespace {
// A phone has no system fonts: the content folder may carry its own, and then it is the one drawn.
TEST(FontAtlas, TakesTheFontTheContentFolderCarriesBeforeTheSystems) {
  SceneTestContext ctx;
  // Only the number is kept, for comparison after the caches are cleared.
  const float systemWidth = engine::FontAtlas::Get(engine::FontFace::Regular, 40)->Find('W').advance;

  testing_support::TempDir content;
  std::filesystem::create_directories(content.path() / "fonts");
  // Another face under the regular face's name, so which file was read shows in the glyphs.
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                             content.path() / "fonts" / "DejaVuSans.ttf");
  engine::services.content.SetRoot(content.path());
  // Without this, Get would hand back the regular atlas already built from the system's font.
  engine::services.caches.Clear();
  EXPECT_EQ(content.path() / "fonts" / "DejaVuSans.ttf", engine::FontAtlas::FontFile(engine::FontFace::Regular));
  EXPECT_EQ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", engine::FontAtlas::FontFile(engine::FontFace::Bold))
      << "a face the content lacks comes from the system";
  const auto packaged = engine::FontAtlas::Get(engine::FontFace::Regular, 40);
  ASSERT_NE(packaged, nullptr);
  EXPECT_NE(systemWidth, packaged->Find('W').advance);
  // W and i have equal advances only in a monospaced face.
  EXPECT_EQ(packaged->Find('W').advance, packaged->Find('i').advance) << "the monospaced face was read";
  // Back to the fixtures over the game's content, as every context here expects.
  engine::services.content.SetRoot(testing_support::FixturesDir());
  engine::services.content.AddFallbackRoot(SNAKE_CONTENT_DIR);
  // Drops the monospaced atlas too, or later tests would draw with it.
  engine::services.caches.Clear();
}
}  // namespace
