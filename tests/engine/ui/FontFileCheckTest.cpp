/*
 * Checks that font files are examined before the rasteriser reads them. Real fonts must pass, with
 * a kerning table equal to the rasteriser's own. Each entry of a fault table then damages a copy
 * of a real font through big-endian read and write helpers, and both the check and the atlas must
 * refuse it for the same reason. A last test puts an unusable font in the content folder and
 * expects the system's font in its place, with one line on stderr. The tests need the DejaVu fonts
 * at their system paths.
 */
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/services/Services.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/FontFileCheck.h"
#include "support/ReadWholeFile.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
using testing_support::ReadFileBytes;
using Bytes = std::vector<unsigned char>;
const char* const kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Font files store numbers high byte first, so they are put together byte by byte, whatever the
// machine's own order. The caller must keep the offset inside the file.
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
std::uint16_t U16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]);
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<unsigned char>(v >> 8);
  b[at + 1] = static_cast<unsigned char>(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, static_cast<std::uint16_t>(v >> 16));
  Put16(b, at + 2, static_cast<std::uint16_t>(v));
}

// Where a table's record and its bytes are.
struct TableAt {
  // The offset of the table's 16-byte entry in the directory, which a fault edits to move the
  // table.
  std::size_t record = 0;
  std::size_t offset = 0;
};
TableAt Find(const Bytes& font, const char* tag) {
  // The table count is at byte 4 and the entries follow the 12-byte header, each with its tag
  // first and the table's offset 8 bytes in.
  for (std::size_t i = 0; i < U16(font, 4); ++i) {
    const std::size_t record = 12 + 16 * i;
    if (std::memcmp(font.data() + record, tag, 4) == 0) return {record, U32(font, record + 8)};
  }
  ADD_FAILURE() << "no table " << tag;
  // The failure is recorded but the caller goes on, with both offsets at 0.
  return {};
}

// Byte offset of a glyph's outline in the file (DejaVu has long glyph offsets).
std::size_t GlyphOffset(const Bytes& font, int glyph) {
  // A 1 here means 4-byte entries in the glyph offset table, which the factor 4 below relies on.
  EXPECT_EQ(1, U16(font, Find(font, "head").offset + 50));
  return Find(font, "glyf").offset + U32(font, Find(font, "loca").offset + 4 * static_cast<std::size_t>(glyph));
}

int GlyphOf(const Bytes& font, int codepoint) {
  stbtt_fontinfo info;
  // Used on fonts that are still whole when a fault looks up its glyph, since the rasteriser does
  // no checking of its own.
  EXPECT_TRUE(stbtt_InitFont(&info, font.data(), 0));
  return stbtt_FindGlyphIndex(&info, codepoint);
}

TEST(FontFileCheck, TrustsTheRealFontsAndKernsTheirPairsAsTheRasteriserDoes) {
  for (const char* file : {kRegular, kBold}) {
    Bytes font = ReadFileBytes(file);
    const auto checked = engine::CheckFontFile(font);
    ASSERT_TRUE(checked) << file << ": " << checked.error().reason;
    const engine::FontFileCheck& check = *checked;
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, font.data(), 0));
    int kerned = 0;
    // The printable ASCII range, 95 by 95 pairs; the kerning table is indexed from the space, so
    // 'A' is row 33.
    for (int a = 32; a <= 126; ++a) {
      for (int b = 32; b <= 126; ++b) {
        const int expected = stbtt_GetCodepointKernAdvance(&info, a, b);
        ASSERT_EQ(expected, check.kerning[a - 32][b - 32]) << file << " '" << char(a) << char(b) << "'";
        kerned += expected != 0;
      }
    }
    EXPECT_GT(kerned, 100) << "the font kerns: the comparison compared something";
  }
}

struct Fault {
  const char* name;
  // Edits the font's bytes in place, and may also shorten them.
  std::function<void(Bytes&)> damage;
  // A piece of the reason the check must give, so that a font refused for some other fault does
  // not pass the test.
  const char* said;
};

// Each is one thing a hostile font gets wrong, made from the real one.
const Fault kFaults[] = {
    {"its table directory is longer than the file", [](Bytes& f) { f.resize(100); }, "table directory"},
    {"a table lies beyond the end", [](Bytes& f) { Put32(f, Find(f, "hmtx").record + 8, 0x7ff00000u); }, "'hmtx'"},
    {"the file is cut short", [](Bytes& f) { f.resize(200'000); }, "lies outside the file"},
    {"a glyph lies beyond its table",
     [](Bytes& f) {
       // A glyph ends where the next one begins, so the entry after that of 'A' is the end of 'A'.
       const std::size_t loca = Find(f, "loca").offset + 4 * static_cast<std::size_t>(GlyphOf(f, 'A'));
       Put32(f, loca + 4, 0x00ffffffu);
     },
     "lies outside the glyph table"},
    {"a glyph's points run past its end",
     [](Bytes& f) {
       const std::size_t at = GlyphOffset(f, GlyphOf(f, 'l'));
       ASSERT_EQ(1, U16(f, at));  // one contour: its end is the glyph's last point
       // The contour end list follows the glyph's 10-byte header. A last point of 0x7000 claims
       // 28673 points, far more than the glyph's bytes hold.
       Put16(f, at + 10, 0x7000);
     },
     "reads past its end"},
    {"a composite glyph is made of itself",
     [](Bytes& f) {
       // Regular DejaVu's 'i' is simple; turn it into a composite of one part: itself.
       const int glyph = GlyphOf(f, 'i');
       const std::size_t at = GlyphOffset(f, glyph);
       // A contour count of -1 marks a composite. Its first part then starts at byte 10, with
       // flags first and the part's glyph index after them.
       Put16(f, at, 0xFFFF);
       // The flags say that the placement is an offset, so the self-reference is the fault that
       // gets reported and not placement by points.
       Put16(f, at + 10, 0x0002);
       Put16(f, at + 12, static_cast<std::uint16_t>(glyph));
     },
     "made of itself"},
    {"a composite glyph places a part by points",
     [](Bytes& f) {
       const std::size_t at = GlyphOffset(f, GlyphOf(f, 'i'));
       Put16(f, at, 0xFFFF);
       // With no flag set, the two placement arguments are point numbers to be matched, not
       // offsets.
       Put16(f, at + 10, 0x0000);
       Put16(f, at + 12, 3);
     },
     "matching points"},
    {"a composite glyph places its part past 16-bit coordinates",
     [](Bytes& f) {
       const std::size_t at = GlyphOffset(f, GlyphOf(f, 'i'));
       Put16(f, at, 0xFFFF);
       Put16(f, at + 10, 0x0003);  // offsets as words, placed by them
       Put16(f, at + 12, static_cast<std::uint16_t>(GlyphOf(f, 'l')));
       // Signed 16-bit coordinates end at 32767, which leaves 167 units, less than the 'l' needs.
       Put16(f, at + 14, 32600);  // the part reaches x = 32600 plus its own width
       Put16(f, at + 16, 0);
     },
     "places a part past the coordinates a glyph can have"},
    {"its character map is of an unread format",
     [](Bytes& f) {
       const std::size_t cmap = Find(f, "cmap").offset;
       // Every subtable is changed, so no readable one is left to choose. Each 8-byte record holds
       // its subtable's offset in its second half, counted from the start of the map.
       for (std::size_t i = 0; i < U16(f, cmap + 2); ++i) Put16(f, cmap + U32(f, cmap + 4 + 8 * i + 4), 2);
     },
     "format 2"},
    {"its character map searches past itself",
     [](Bytes& f) {
       const std::size_t cmap = Find(f, "cmap").offset;
       for (std::size_t i = 0; i < U16(f, cmap + 2); ++i) {
         const std::size_t sub = cmap + U32(f, cmap + 4 + 8 * i + 4);
         // Only the format 12 subtable has its group count at this place; a count this large
         // reaches far beyond the table.
         if (U16(f, sub) == 12) Put32(f, sub + 12, 0x00ffffffu);  // groups
       }
     },
     "reads past its end"},
    {"no horizontal metrics", [](Bytes& f) { Put16(f, Find(f, "hhea").offset + 34, 0); }, "no horizontal metrics"},
    {"an em of no units", [](Bytes& f) { Put16(f, Find(f, "head").offset + 18, 0); }, "its em is 0 units"},
    {"its kerning reaches past its table", [](Bytes& f) { Put16(f, Find(f, "GPOS").offset + 8, 0xFFF0); },
     "GPOS reads past its end"},
};

class FontFault : public testing::TestWithParam<Fault> {};

TEST_P(FontFault, IsRefusedWithItsReasonAndNeverReachesTheRasteriser) {
  Bytes font = ReadFileBytes(kRegular);
  GetParam().damage(font);
  // The check is called directly first, to get its reason for the comparison with the atlas's.
  const auto check = engine::CheckFontFile(font);
  ASSERT_FALSE(check);
  EXPECT_NE(std::string::npos, check.error().reason.find(GetParam().said)) << check.error().reason;
  const auto atlas = engine::FontAtlas::FromFontData(font, 40);
  ASSERT_FALSE(atlas);
  // The same words from both calls show that the atlas is refused by this check and not by a later
  // step.
  EXPECT_EQ(check.error().reason, atlas.error().reason);
}

INSTANTIATE_TEST_SUITE_P(Damaged, FontFault, testing::ValuesIn(kFaults), [](const auto& param) {
  std::string name;
  // Test names may hold only letters, digits and underscores, so "an em of no units" becomes
  // an_em_of_no_units. The cast is needed because isalnum is undefined for negative char values.
  for (const char* c = param.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

// A 188-byte font: the directory of a font, every table of it far beyond the file.
Bytes FarTables() {
  const char* tags[] = {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post", "kern", "GPOS"};
  // Eleven entries of 16 bytes after the 12-byte header make the 188 bytes; the rest of each entry
  // stays zero.
  Bytes font(12 + 16 * std::size(tags), 0);
  Put32(font, 0, 0x00010000u);
  Put16(font, 4, static_cast<std::uint16_t>(std::size(tags)));
  for (std::size_t i = 0; i < std::size(tags); ++i) {
    std::memcpy(font.data() + 12 + 16 * i, tags[i], 4);
    // The offsets step by each table's length of 0x1000, so the tables do not overlap and lying
    // outside the file is their only fault here. The first is at 2146435072, the number in the
    // expected message.
    Put32(font, 12 + 16 * i + 8, 0x7ff00000u + 0x1000u * static_cast<std::uint32_t>(i));
    Put32(font, 12 + 16 * i + 12, 0x1000u);
  }
  return font;
}

TEST(FontAtlas, APackagedFontThatCannotBeTrustedGivesWayToTheSystemsWithOneLine) {
  testing_support::SceneTestContext ctx;
  // Measured before the content root changes, to have the system font's width for comparison.
  const float systemWidth = engine::FontAtlas::Get(engine::FontFace::Regular, 40)->Find('W').advance;
  testing_support::TempDir content;
  std::filesystem::create_directories(content.path() / "fonts");
  const Bytes far = FarTables();
  ASSERT_EQ(188u, far.size());
  std::ofstream(content.path() / "fonts/DejaVuSans.ttf", std::ios::binary)
      .write(reinterpret_cast<const char*>(far.data()), static_cast<std::streamsize>(far.size()));
  engine::services.content.SetRoot(content.path());
  // The regular face at size 40 was loaded above; without this the cached atlas would come back
  // and the packaged file would never be opened.
  engine::services.caches.Clear();

  testing::internal::CaptureStderr();
  const auto atlas = engine::FontAtlas::Get(engine::FontFace::Regular, 40);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(nullptr, atlas);
  // An equal advance for a wide letter shows that the atlas was made from the system's font.
  EXPECT_EQ(systemWidth, atlas->Find('W').advance);
  // The whole of stderr is compared, so a second line or a repeated report would fail. Of the
  // eleven bad tables only 'cmap' is named.
  EXPECT_EQ("text: the font " + (content.path() / "fonts/DejaVuSans.ttf").string() +
                " cannot be used (its table 'cmap' (4096 bytes at 2146435072) lies outside the file of 188 bytes); "
                "using " +
                kRegular + "\n",
            said);

  // The services are shared by the whole test program, so the content roots are set again and the
  // cached fallback atlas is dropped before other tests run.
  engine::services.content.SetRoot(testing_support::FixturesDir());
  engine::services.content.AddFallbackRoot(SNAKE_CONTENT_DIR);
  engine::services.caches.Clear();
}

}  // namespace
