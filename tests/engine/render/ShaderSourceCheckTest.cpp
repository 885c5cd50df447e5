/*
 * Feeds generated shader sources to CheckShaderSource, which has to refuse text whose macros nest
 * too deep, expand too far or paste tokens, and to pass harmless text. Small builders write the
 * macro chains, a table pairs each source with the words its refusal must contain, and one
 * parameterised test runs them all. No GL context is needed, since nothing is compiled.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/detail/ShaderSourceCheck.h"

using namespace snake;

namespace {

// `levels` macros, each naming the one before `uses` times: the text grows by `uses` a level.
std::string Doubling(int levels, int uses = 2) {
  // Doubling(3) defines M0 to M2 and uses M2, which expands to four x. Levels must be at least 1,
  // as the last line names M(levels - 1).
  std::string text = "#define M0 x\n";
  for (int i = 1; i < levels; ++i) {
    text += "#define M" + std::to_string(i);
    for (int k = 0; k < uses; ++k) text += " M" + std::to_string(i - 1);
    text += "\n";
  }
  return text + "float f = M" + std::to_string(levels - 1) + ";\n";
}

// SQ(SQ(...SQ(a)...)) `depth` deep: each level doubles its argument.
std::string Nested(const std::string& name, int depth) {
  // SQ is a single macro, so only the size limit can stop it: depth 3 gives 8 copies of a, depth
  // 20 gives 1048576. ALIAS has no parameters and becomes a call only once its SQ meets the
  // parenthesis that follows.
  std::string text = "#define SQ(x) ((x) * (x))\n#define ALIAS SQ\nfloat f = ";
  for (int i = 0; i < depth; ++i) text += name + "(";
  text += "a";
  for (int i = 0; i < depth; ++i) text += ")";
  return text + ";\n";
}

// Each level adds just a pair of parentheses, so the text stays short and the depth limit is
// tested alone.
std::string Chain(int length) {
  std::string text = "#define C1 1.0\n";
  for (int i = 2; i <= length; ++i) text += "#define C" + std::to_string(i) + " (C" + std::to_string(i - 1) + ")\n";
  return text + "float f = C" + std::to_string(length) + ";\n";
}

struct SourceCase {
  const char* name;
  std::string source;
  const char* said;  // "" when it may be compiled
};

class ShaderSource : public testing::TestWithParam<SourceCase> {};

TEST_P(ShaderSource, IsPassedOrRefusedWithItsReason) {
  const snake::Result<void> checked = engine::CheckShaderSource(GetParam().source);
  // Looks at the first character because comparing the pointer with "" would compare addresses.
  if (*GetParam().said == '\0') {
    EXPECT_TRUE(checked) << checked.error().reason;
  } else {
    ASSERT_FALSE(checked);
    const std::string& why = checked.error().reason;
    EXPECT_NE(std::string::npos, why.find(GetParam().said)) << why;
  }
}

// Several rows sit on either side of a limit: 32 and 33 macros deep, or the largest source and one
// byte more. Doubling(30) is within the depth limit but makes 2^29 copies of x, while Doubling(10)
// makes only 512. The #if row cuts off the final float line, leaving the condition as the only use
// of M29.
const SourceCase kSources[] = {
    {"forty doublings", Doubling(40), "its macros nest more than 32 deep"},
    {"thirty doublings", Doubling(30), "its macros expand to more than 1048576 bytes"},
    {"twenty doublings", Doubling(20), "expand to more than"},
    {"ten doublings", Doubling(10), ""},
    {"a macro used many times in the code", "#define K 1.0\n" + std::string(20000, ' ') + "float f = K + K + K;\n", ""},
    {"an argument doubled twenty times", Nested("SQ", 20), "expand to more than"},
    {"an argument doubled three times", Nested("SQ", 3), ""},
    {"doubling through an alias of the macro", Nested("ALIAS", 20), "expand to more than"},
    {"doubling through a macro named as an argument",
     [] {
       // SQ is passed as a bare name and turns into a call only after AP is expanded, so the check
       // has to rescan the result to see the growth.
       std::string text = "#define AP(f, x) f(x)\n#define SQ(x) ((x) * (x))\nfloat g = ";
       for (int i = 0; i < 20; ++i) text += "AP(SQ, ";
       return text + "a" + std::string(20, ')') + ";\n";
     }(),
     "expand to more than"},
    {"pasted tokens", "#define CAT(a, b) a ## b\nfloat f = CAT(x, y);\n", "pastes tokens"},
    {"thirty-two macros deep", Chain(32), ""},
    {"thirty-three macros deep", Chain(33), "nest more than 32 deep"},
    {"macros that name themselves or each other", "#define x x\n#define A B\n#define B A\nfloat f = x + A;\n", ""},
    {"doublings in a comment", "/*\n" + Doubling(40) + "*/\n// #define Q Q Q\nvoid main() {}\n", ""},
    {"a definition continued over lines", "#define D2 x \\\n x\n#define D4 D2 \\\n D2\n" + Doubling(30),
     "expand to more than"},
    {"a condition that expands", Doubling(30).substr(0, Doubling(30).rfind("float")) + "#if M29 > 0\n#endif\n",
     "expand to more than"},
    {"the largest source", std::string(engine::kMaxShaderSourceBytes, ' '), ""},
    {"one byte more", std::string(engine::kMaxShaderSourceBytes + 1, ' '), "bytes, more than 262144"},
};

INSTANTIATE_TEST_SUITE_P(Macros, ShaderSource, testing::ValuesIn(kSources), [](const auto& param) {
  std::string name;
  // GoogleTest names can't hold spaces or hyphens, so "one byte more" becomes one_byte_more; the
  // results must stay unique. The cast matters because isalnum is undefined for negative char
  // values.
  for (const char* c = param.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

}  // namespace
