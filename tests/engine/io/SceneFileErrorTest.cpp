/*
 * Feeds the scene loader one faulty scene per case and checks the message of the SceneFileError it
 * throws. Each case carries the scene text and the place and reason to look for; the test loads
 * the text under a fixed file name and searches the one-line message for them. The cases range
 * from broken syntax through unknown names and wrong value types to faults in templates.
 */
#include <gtest/gtest.h>

#include <string>

#include "FieldProbe.h"
#include "SceneTestContext.h"
#include "engine/io/SceneFileError.h"

using namespace snake;

namespace {
using testing_support::SceneTestContext;

struct BadScene {
  const char* name;
  std::string text;
  std::string place;                     // JSON path, or "line N" for syntax
  std::string reason;                    // a part of the reason
  // Defaults to the name the test loads the text under. The template cycle case overrides it,
  // because there the fault is reported against the template's own file.
  std::string file = "levels/bad.json";  // the file at fault
};

class SceneFileErrors : public testing::TestWithParam<BadScene> {};

TEST_P(SceneFileErrors, NameFilePlaceAndReason) {
  // Some cases name templates by relative path, such as prefabs/self_template.json, which are
  // looked up under this root.
  engine::services.content.SetRoot(testing_support::FixturesDir());
  SceneTestContext ctx;
  // Without this, "FieldProbe" would itself be an unknown component type and hide the fault a case
  // is about.
  io_test::RegisterFieldProbe();
  const BadScene& c = GetParam();
  try {
    ctx.LoadSceneText(c.text, "levels/bad.json");
    // Reached when the load throws nothing; FAIL then ends the test, so an accepted scene cannot
    // pass unnoticed.
    FAIL() << "accepted: " << c.name;
  } catch (const engine::SceneFileError& e) {
    const std::string what = e.what();
    // A result of 0 pins the file name to the start of the message, while place and reason may
    // stand anywhere after it.
    EXPECT_EQ(what.find("scene " + c.file + ": "), 0u) << what;
    EXPECT_NE(what.find(c.place), std::string::npos) << what;
    EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << "one line: " << what;
  }
}

// The brackets balance, so the text is valid JSON and its depth of 100, past the limit of 64, is
// the fault.
const std::string kDeep = std::string(100, '[') + std::string(100, ']');

// Places are JSON pointers counted from 0: /objects/0/components/0/sped is the key "sped" in the
// first component of the first object. Text that does not parse has no such tree, so the syntax
// case expects a line number. The count 4294967296 is 2^32, too large for 32 bits even unsigned.
// In the bad list, "item 1" is the second entry, the number 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    testing::Values(
        BadScene{"syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2", "syntax error"},
        BadScene{"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "/objects/0/components/0/type", "unknown component type \"Nope\""},
        BadScene{"unknown field", R"({"objects": [{"components": [{"type": "FieldProbe", "sped": 1}]}]})",
                 "/objects/0/components/0/sped", "unknown field \"sped\" in FieldProbe"},
        BadScene{"wrong type", R"({"objects": [{"components": [{"type": "FieldProbe", "speed": "fast"}]}]})",
                 "/objects/0/components/0/speed", "expected a number, found a string"},
        BadScene{"int range", R"({"objects": [{"components": [{"type": "FieldProbe", "count": 4294967296}]}]})",
                 "/objects/0/components/0/count", "32-bit"},
        BadScene{"dangling", R"({"objects": [{"components": [{"type": "FieldProbe", "self": "Missing/Thing"}]}]})",
                 "/objects/0/components/0/self", "no object at \"Missing/Thing\""},
        BadScene{"wrong component",
                 R"({"objects": [{"name": "A", "components": [{"type": "FieldProbe", "recorder": "A"}]}]})",
                 "/objects/0/components/0/recorder", "'A' has no HookRecorder"},
        BadScene{"bad list item", R"({"objects": [{"components": [{"type": "FieldProbe", "levels": ["A", 3]}]}]})",
                 "/objects/0/components/0/levels", "item 1"},
        BadScene{"enum", R"({"objects": [{"components": [{"type": "FieldProbe", "mode": "Warp"}]}]})",
                 "/objects/0/components/0/mode", "unknown value \"Warp\""},
        BadScene{"layer", R"({"objects": [{"layer": "Nowhere"}]})", "/objects/0/layer", "unknown layer"},
        BadScene{"object key", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae", "unknown key"},
        BadScene{"top key", R"({"objects": [], "extra": 1})", "/extra", "unknown key"},
        BadScene{"template missing",
                 R"({"objects": [{"components": [{"type": "FieldProbe", "spawn": "prefabs/none.json"}]}]})",
                 "/objects/0/components/0/spawn", "cannot read \"prefabs/none.json\""},
        BadScene{"template escapes",
                 R"({"objects": [{"components": [{"type": "FieldProbe", "spawn": "../../../etc/passwd"}]}]})",
                 "/objects/0/components/0/spawn", "leaves the content folder"},
        BadScene{"template absolute", R"({"objects": [{"prefab": "/etc/passwd"}]})", "/objects/0/prefab",
                 "must be relative"},
        BadScene{"template cycle",
                 R"({"objects": [{"components": [{"type": "FieldProbe", "spawn": "prefabs/self_template.json"}]}]})",
                 "/components/0/spawn", "refers to itself", "prefabs/self_template.json"},
        BadScene{"deep nesting", "{\"objects\": " + kDeep + "}", "/", "nested deeper than 64"},
        BadScene{"colour", R"({"objects": [{"components": [{"type": "FieldProbe", "tint": "#12"}]}]})",
                 "/objects/0/components/0/tint", "bad colour"}),
    [](const testing::TestParamInfo<BadScene>& param) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "template
      // cycle" becomes template_cycle. Case names must therefore still differ after the
      // replacement.
      std::string n = param.param.name;
      // The cast matters because std::isalnum is undefined for negative values, which a plain char
      // can hold.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

}  // namespace
