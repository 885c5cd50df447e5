#include <gtest/gtest.h>

#include "engine/graphics/Material.h"

using namespace snake;

namespace {
using engine::Material;

constexpr ColorF kBlue{0.2f, 0.4f, 0.9f, 1.0f};
constexpr ColorF kRed{1, 0, 0, 1};
constexpr ColorF kGreen{0, 1, 0, 1};

// The main colour is kept apart from the look-up by name: both ways in must reach the one entry
// the renderer reads, and a copy's entry must be its own.
TEST(Material, TheMainColourSetEitherWayIsTheOneEntryReadByName) {
  Material m;
  m.SetColor(kBlue);
  m.SetColor("_Color", kRed);
  EXPECT_EQ(m.color(), kRed);
  ASSERT_EQ(m.colors().size(), 1u);
  EXPECT_EQ(m.colors().at("_Color"), kRed);
  m.SetColor(kGreen);
  EXPECT_EQ(m.GetColor("_Color"), kGreen);
  const std::uint64_t before = m.version();
  m.SetColor(kBlue);
  EXPECT_GT(m.version(), before) << "the renderer is told of every change";
}

TEST(Material, ACopyOrAnAssignedMaterialRecoloursOnlyItself) {
  Material original;
  original.SetColor(kBlue);
  original.SetColor("_Rim", kGreen);
  Material copied(original);
  Material assigned;
  assigned.SetColor(kGreen);
  assigned = original;
  auto clone = original.Clone();

  copied.SetColor(kRed);
  assigned.SetColor(kRed);
  clone->SetColor(kRed);

  EXPECT_EQ(original.color(), kBlue);
  for (const Material* m : {&copied, &assigned, clone.get()}) {
    EXPECT_EQ(m->color(), kRed);
    EXPECT_EQ(m->GetColor("_Rim"), kGreen);
  }
  original.SetColor(kGreen);
  EXPECT_EQ(copied.color(), kRed) << "the original's entry is not the copy's";
}

}  // namespace
