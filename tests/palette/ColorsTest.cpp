/*
 * Checks the colour palette from two sides: as C++ members of a default-made Colors, and as the
 * named fields that the component registry offers to scene files. The names and their order are
 * compared with a list read from the test data, and chosen rows tie an index, a name and a member
 * to one value. Values reached through the registry go through a field's JSON writer, so a name
 * bound to the wrong member shows up as a wrong colour. The last tests load scene text to see that
 * accented names are matched as written and that an unknown name is reported with its place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneTestContext.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/SceneFileError.h"
#include "palette/detail/Colors.h"

using namespace snake;

namespace {

using engine::ComponentRegistry;
using engine::ComponentType;
using game::Colors;
using testing_support::SceneTestContext;

// The harness registers every component type; each test reads the palette's entry from there.
class ColorsTest : public ::testing::Test {
 protected:
  const ComponentType& ColorsType() const {
    // A missing entry is thrown rather than asserted, because GoogleTest's fatal assertions work
    // only in functions that return void, and this one has to return a reference.
    const ComponentType* type = engine::services.types.Find("Colors");
    if (!type) throw std::logic_error("Colors is not registered");
    return *type;
  }

  SceneTestContext ctx;
};

// Goes through the field's own writer instead of the member, so it tests what the registry entry
// is bound to. The JSON is an array in the order r, g, b, a.
ColorF ReadBack(const engine::FieldInfo& field, const Colors& colors) {
  const engine::Json v = field.write(colors);
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

std::vector<std::string> ExpectedNames() {
  // A file that can't be opened gives an empty list and no error here; the size check in the test
  // that uses the list reports it.
  std::ifstream in(PALETTE_TEST_DATA "/ColorNames.txt");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    // Blank lines are skipped, so an empty line at the end of the file does not add a name.
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

TEST_F(ColorsTest, RegistryListsExactlyThePaletteNamesInOrder) {
  const std::vector<std::string> expected = ExpectedNames();
  ASSERT_EQ(expected.size(), 1333u) << "the expected name list did not load";
  const auto& fields = ColorsType().fields;
  // Both sizes are asserted before the loop: an empty list would otherwise pass without comparing
  // anything, and a shorter field list would be read past its end.
  ASSERT_EQ(fields.size(), 1333u);
  EXPECT_EQ(fields.front().name, "AbsoluteZero");
  EXPECT_EQ(fields.back().name, "Zomp");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(fields[i].name, expected[i]) << "at index " << i;
  }
}

// The runs are places where the order is not alphabetical, such as Blackberry between BlackOlive
// and BlackShadows, or BlueBell after BlueRYB. Sorting the fields would break them.
TEST_F(ColorsTest, NeighboursKeepTheirListedOrder) {
  struct Run {
    std::vector<std::string> names;
  };
  const Run runs[] = {
      {{"BlackLeatherJacket", "BlackOlive", "Blackberry", "BlackShadows", "BlanchedAlmond"}},
      {{"Blue", "BlueCrayola", "BlueMunsell", "BlueNCS", "BluePantone", "BluePigment", "BlueRYB", "BlueBell"}},
      {{"Bronze", "Bronze2", "BronzeMetallic"}},
      {{"StPatricksBlue", "SalemColor", "Salmon"}},
      {{"GrayHTMLCSSGray", "GrayX11Gray", "GrayAsparagus", "Green"}},
  };
  const auto& fields = ColorsType().fields;
  for (const Run& run : runs) {
    const engine::FieldInfo* first = ColorsType().FindField(run.names[0]);
    ASSERT_NE(first, nullptr) << run.names[0];
    // FindField points into the same fields vector, so the pointer difference is the index of the
    // run's first name.
    const std::size_t start = static_cast<std::size_t>(first - fields.data());
    for (std::size_t k = 0; k < run.names.size(); ++k) {
      ASSERT_LT(start + k, fields.size());
      EXPECT_EQ(fields[start + k].name, run.names[k]) << "after " << run.names[0];
    }
  }
}

// One palette entry seen from each side: its index and name in the registry, its C++ member, and
// its channels as whole numbers from 0 to 255.
struct TellingRow {
  std::size_t index;
  const char* name;
  ColorF Colors::*member;
  int r, g, b;
};

// Holds both ends of the list (0 and 1332), the accented names, and the neighbours 545 and 546,
// whose greys of 128 and 190 would give away a swap.
const TellingRow kTellingRows[] = {
    {0, "AbsoluteZero", &Colors::AbsoluteZero, 0, 72, 186},
    {1, "Acajou", &Colors::Acajou, 76, 47, 39},
    {2, "AcidGreen", &Colors::AcidGreen, 176, 191, 26},
    {98, "Black", &Colors::Black, 0, 0, 0},
    {114, "Blue", &Colors::Blue, 0, 0, 255},
    {194, "CaféAuLait", &Colors::CaféAuLait, 166, 123, 91},
    {195, "CaféNoir", &Colors::CaféNoir, 75, 54, 33},
    {545, "GrayHTMLCSSGray", &Colors::GrayHTMLCSSGray, 128, 128, 128},
    {546, "GrayX11Gray", &Colors::GrayX11Gray, 190, 190, 190},
    {548, "Green", &Colors::Green, 0, 128, 1},
    {563, "HalayàÚbe", &Colors::HalayàÚbe, 102, 55, 84},
    {1029, "Red", &Colors::Red, 255, 0, 0},
    {1208, "TennéTawny", &Colors::TennéTawny, 205, 87, 0},
    {1306, "White", &Colors::White, 255, 255, 255},
    {1322, "Yellow", &Colors::Yellow, 255, 255, 0},
    {1332, "Zomp", &Colors::Zomp, 57, 167, 142},
};

TEST_F(ColorsTest, TellingRowsHaveTheirPlaceAndValue) {
  const auto& fields = ColorsType().fields;
  const Colors colors;
  for (const TellingRow& row : kTellingRows) {
    SCOPED_TRACE(row.name);
    ASSERT_LT(row.index, fields.size());
    EXPECT_EQ(fields[row.index].name, row.name);
    // The comparison is exact, so the palette's floats must equal this same division: the 72 of
    // AbsoluteZero has to be the float 72/255, not a shortened 0.282.
    const ColorF expected{static_cast<float>(row.r) / 255.0f, static_cast<float>(row.g) / 255.0f,
                          static_cast<float>(row.b) / 255.0f, 1.0f};
    EXPECT_EQ(colors.*row.member, expected);
    // The registry entry under that name must reach that very member.
    EXPECT_EQ(ReadBack(fields[row.index], colors), expected);
  }
}

TEST_F(ColorsTest, EveryFieldIsOpaqueWithWholeEightBitChannels) {
  const Colors colors;
  for (const engine::FieldInfo& field : ColorsType().fields) {
    const ColorF c = ReadBack(field, colors);
    EXPECT_EQ(c.a, 1.0f) << field.name;
    for (float channel : {c.r, c.g, c.b}) {
      // Finds the nearest whole channel value and divides back. A stored 128/255 gives k = 128 and
      // matches exactly; a stored 0.5 gives 127.5, rounds to 128 and fails, because 128/255 is not
      // 0.5.
      const float k = std::round(channel * 255.0f);
      EXPECT_TRUE(k >= 0.0f && k <= 255.0f) << field.name << " channel " << channel;
      EXPECT_EQ(channel, k / 255.0f) << field.name << " channel " << channel << " is not k/255";
    }
  }
}

TEST_F(ColorsTest, GreenIsNotPureAndWhiteAndBlackAreExact) {
  const Colors colors;
  EXPECT_EQ(colors.Green.r, 0.0f);
  EXPECT_EQ(colors.Green.g, 128.0f / 255.0f);
  EXPECT_EQ(colors.Green.b, 1.0f / 255.0f);
  // The six-digit decimals are rounded forms of 128/255 and 1/255, less than 1e-6 away, so they
  // need a tolerance where the fractions above do not.
  EXPECT_NEAR(colors.Green.g, 0.501961f, 1e-6f);
  EXPECT_NEAR(colors.Green.b, 0.003922f, 1e-6f);
  EXPECT_EQ(colors.Green.a, 1.0f);
  EXPECT_EQ(colors.White, (ColorF{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(colors.Black, (ColorF{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(ColorsTest, SceneAuthorsFieldsByNameAccentsIncluded) {
  ctx.LoadSceneText(R"({"objects": [{"name": "Palette", "components": [
      {"type": "Colors", "HalayàÚbe": [0.1, 0.2, 0.3, 1], "CaféNoir": "#10203040"}]}]})");
  engine::SceneObject* palette = ctx.scene().Find("Palette");
  ASSERT_NE(palette, nullptr);
  const Colors* colors = palette->GetComponent<Colors>();
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(colors->HalayàÚbe, (ColorF{0.1f, 0.2f, 0.3f, 1.0f}));
  // The hex digits are read in pairs as r, g, b, a, so the last pair, 40, becomes the alpha.
  EXPECT_EQ(colors->CaféNoir, ColorF::FromRgba8({0x10, 0x20, 0x30, 0x40}));
  // Fields the scene leaves alone keep the palette's own colour.
  EXPECT_EQ(colors->TennéTawny, ColorF::FromRgba8({205, 87, 0, 255}));
  EXPECT_EQ(colors->CaféAuLait, ColorF::FromRgba8({166, 123, 91, 255}));
}

TEST_F(ColorsTest, NameWithoutItsAccentsIsRefusedWithItsPlace) {
  // Caught by hand because the test looks inside the error: the file name passed to the loader,
  // the path to the component and the offending name.
  try {
    ctx.LoadSceneText(R"({"objects": [{"name": "Palette", "components": [
        {"type": "Colors", "HalayaUbe": [0.1, 0.2, 0.3, 1]}]}]})",
                      "palette.json");
    FAIL() << "an unaccented name was accepted";
  } catch (const engine::SceneFileError& e) {
    EXPECT_EQ(e.file(), "palette.json");
    // Looked for as a part of the path, so the error may also point deeper, to the field itself.
    EXPECT_NE(e.jsonPath().find("/objects/0/components/0"), std::string::npos) << e.jsonPath();
    EXPECT_NE(e.reason().find("HalayaUbe"), std::string::npos) << e.reason();
  }
}

}  // namespace
