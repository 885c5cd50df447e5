#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "RenderTest.h"
#include "engine/render/detail/Shader.h"

using namespace snake;

namespace snake::render_test {
namespace {

// Runs on both APIs (see CMakeLists.txt): a shader that only one of them takes fails here.
TEST_F(RenderTest, EveryShaderOfTheContentBuilds) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SNAKE_CONTENT_DIR "/shaders")) {
    names.insert(entry.path().stem().string());
  }
  ASSERT_GE(names.size(), 6u);
  for (const std::string& name : names) {
    const auto shader = engine::Shader::Load(name);
    EXPECT_TRUE(shader) << shader.error().Message();
  }
}

TEST_F(RenderTest, CompilerMessagesGiveTheLineOfTheFile) {
  const std::string vertex = "void main() { gl_Position = vec4(0.0); }\n";
  const std::string fragment =
      "out vec4 fragColor;\n"
      "void main() {\n"
      "  fragColor = vec4(undeclaredName);\n"
      "}\n";
  const auto shader = engine::Shader::FromSource("broken", vertex, fragment);
  ASSERT_FALSE(shader);
  const std::string error = shader.error().Message();
  EXPECT_NE(error.find("broken.frag"), std::string::npos) << error;
  EXPECT_NE(error.find(":3("), std::string::npos) << "the fault is on line 3 of the file: " << error;
}

TEST_F(RenderTest, ASourceThatNamesItsOwnVersionIsRefused) {
  const std::string fragment = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";
  for (const std::string vertex :
       {"#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n",
        "// a comment first\n  #  version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n"}) {
    const auto shader = engine::Shader::FromSource("versioned", vertex, fragment);
    ASSERT_FALSE(shader) << vertex;
    EXPECT_NE(shader.error().reason.find("#version"), std::string::npos) << shader.error().reason;
  }
  // A word that only looks like it, in a comment, is not a directive.
  const auto plain =
      engine::Shader::FromSource("plain", "// no #version here\nvoid main() { gl_Position = vec4(0.0); }\n", fragment);
  EXPECT_TRUE(plain) << plain.error().Message();
}

// Forty macros, each naming the last twice: a kilobyte and a half of source the driver would
// expand to gigabytes. It never reaches the compiler.
TEST_F(RenderTest, ASourceWhoseMacrosExplodeIsRefusedBeforeTheCompiler) {
  std::string fragment = "out vec4 fragColor;\n#define M0 1.0\n";
  for (int i = 1; i < 40; ++i)
    fragment += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + "+M" + std::to_string(i - 1) + "\n";
  fragment += "void main() { fragColor = vec4(M39); }\n";
  ASSERT_LT(fragment.size(), 1400u);
  const auto shader = engine::Shader::FromSource("bomb", "void main() { gl_Position = vec4(0.0); }\n", fragment);
  ASSERT_FALSE(shader);
  EXPECT_EQ("bomb.frag: its macros nest more than 32 deep", shader.error().Message());
}

}  // namespace
}  // namespace snake::render_test
