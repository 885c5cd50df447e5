#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/fx/Gradient.h"
#include "engine/fx/GradientCodec.h"
#include "engine/io/Content.h"
#include "engine/services/Services.h"

using namespace snake;

namespace {
using engine::Gradient;

void ExpectColor(ColorF expected, ColorF actual, const std::string& where) {
  EXPECT_NEAR(expected.r, actual.r, 1e-6f) << where;
  EXPECT_NEAR(expected.g, actual.g, 1e-6f) << where;
  EXPECT_NEAR(expected.b, actual.b, 1e-6f) << where;
  EXPECT_NEAR(expected.a, actual.a, 1e-6f) << where;
}

// Green at 0.2, red at 0.8; alpha keyed on its own times, so the two lists are seen to be separate.
Gradient GreenToRed() {
  return Gradient({{0.8f, 1, 0, 0}, {0.2f, 0, 1, 0}},  // out of order on purpose
                  {{0.0f, 1.0f}, {0.5f, 0.0f}});
}

TEST(Gradient, EvaluatesAtKeysBetweenThemAndBeyondTheEnds) {
  struct Case {
    float t;
    ColorF expected;
  };
  const Case cases[] = {
      {0.2f, {0, 1, 0, 0.6f}},  // at the first colour key
      {0.8f, {1, 0, 0, 0}},     // at the last colour key
      {0.5f, {0.5f, 0.5f, 0}},  // halfway between the colour keys, at the last alpha key
      {0.35f, {0.25f, 0.75f, 0, 0.3f}},
      {0.0f, {0, 1, 0, 1}},   // before the first colour key: held
      {1.0f, {1, 0, 0, 0}},   // after the last: held
      {-3.0f, {0, 1, 0, 1}},  // outside 0..1: clamped
      {7.0f, {1, 0, 0, 0}},
      {std::numeric_limits<float>::quiet_NaN(), {0, 1, 0, 1}},
  };
  const Gradient g = GreenToRed();
  for (const Case& c : cases) ExpectColor(c.expected, g.Evaluate(c.t), "t = " + std::to_string(c.t));
}

TEST(Gradient, WithoutKeysIsOpaqueWhite) {
  EXPECT_EQ(ColorF::White(), Gradient().Evaluate(0.3f));
  // Only alpha keys: the colour stays white.
  const Gradient fade({}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
  ExpectColor({1, 1, 1, 0.25f}, fade.Evaluate(0.75f), "alpha only");
  // Only colour keys: the alpha stays 1.
  const Gradient tint({{0.0f, 0, 0, 1}}, {});
  ExpectColor({0, 0, 1, 1}, tint.Evaluate(0.5f), "colour only");
}

TEST(Gradient, TwoKeysAtOneTimeStepToTheLaterOne) {
  const Gradient step({{0.0f, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.5f, 1, 1, 1}, {1.0f, 1, 1, 1}}, {});
  ExpectColor({0, 0, 0, 1}, step.Evaluate(0.49f), "before the step");
  ExpectColor({1, 1, 1, 1}, step.Evaluate(0.5f), "at the step");
}

engine::Gradient Read(const std::string& text) {
  engine::Content content;
  engine::LoadContext ctx(engine::SceneSettings{}, content, engine::services.types);
  Gradient g;
  engine::FieldCodec<Gradient>::Read(engine::Json::parse(text), g, ctx);
  return g;
}

TEST(GradientCodec, ReadsKeysAndWritesThemBack) {
  const Gradient g = Read(R"({"colorKeys": [[0.8, 1, 0, 0], [0.2, 0, 1, 0]], "alphaKeys": [[0, 1], [0.5, 0]]})");
  EXPECT_EQ(GreenToRed(), g);
  engine::Content content;
  engine::LoadContext ctx(engine::SceneSettings{}, content, engine::services.types);
  Gradient again;
  engine::FieldCodec<Gradient>::Read(engine::FieldCodec<Gradient>::Write(g), again, ctx);
  EXPECT_EQ(g, again);
}

TEST(GradientCodec, RefusesBadGradientsWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {R"([1, 2])", "expected an object"},
      {R"({"colourKeys": []})", "unknown key \"colourKeys\""},
      {R"({"colorKeys": [[0, 1, 0]]})", "colorKeys item 0"},
      {R"({"colorKeys": [[1.5, 1, 0, 0]]})", "outside [0, 1]"},
      {R"({"alphaKeys": [[0, "opaque"]]})", "alphaKeys item 0"},
      {R"({"alphaKeys": 3})", "alphaKeys: expected a list"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.json);
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const engine::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.json << ": " << e.what();
    }
  }
}

}  // namespace
