// Content written to hurt: prefab chains far deeper than any level, prefabs that multiply into
// hundreds of millions of objects, links that lead out of the content folder, paths holding a NUL,
// a load that runs out of memory. Each is refused before play with one printable line naming the
// file, the place and the reason; nothing crashes and nothing outside the folder is read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>

#include "LevelPlay.h"
#include "engine/io/Content.h"
#include "engine/io/SceneFileError.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace snake::robustness {
namespace {
namespace fs = std::filesystem;
using engine::services;
using testing_support::TempDir;

class HostileContent : public testing::Test {
 protected:
  void SetUp() override {
    services.content.SetRoot(dir_.path());
    services.content.AddFallbackRoot(SNAKE_CONTENT_DIR);
  }
  void TearDown() override {
    services.content.limits = {};
    services.content.SetRoot(testing_support::FixturesDir());
  }

  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((dir_.path() / path).parent_path());
    WriteFile(dir_.path() / path, text);
  }

  // What loading the scene said: empty when it was built.
  std::string Load(const std::string& scene) {
    try {
      ctx_.LoadSceneText(scene, "scene.json");
    } catch (const engine::SceneFileError& e) {
      return e.what();
    }
    return "";
  }

  // p/0.json instances p/1.json inside it, and so on, down to p/{count - 1}.json; each file
  // nests `depth` objects before the one that instances the next file.
  void WriteChain(int count, int depth = 1) {
    for (int i = 0; i < count; ++i) {
      std::string inner =
          i + 1 < count ? "{\"prefab\": \"p/" + std::to_string(i + 1) + ".json\"}" : "{\"name\": \"end\"}";
      for (int d = 0; d < depth; ++d) inner = "{\"name\": \"n\", \"children\": [" + inner + "]}";
      Write("p/" + std::to_string(i) + ".json", inner);
    }
  }

  // p/0.json holds `copies` copies of p/1.json, and so on for `files` files.
  void WriteBomb(int files, int copies) {
    for (int i = 0; i < files; ++i) {
      std::string children;
      for (int c = 0; c < copies && i + 1 < files; ++c) {
        children += std::string(c ? ", " : "") + "{\"prefab\": \"p/" + std::to_string(i + 1) + ".json\"}";
      }
      Write("p/" + std::to_string(i) + ".json", "{\"name\": \"b\", \"children\": [" + children + "]}");
    }
  }

  const fs::path& folder() const { return dir_.path(); }

 private:
  TempDir dir_;
  testing_support::SceneTestContext ctx_;
};

const char* const kChainScene = R"({"objects": [{"prefab": "p/0.json"}]})";

TEST_F(HostileContent, PrefabsNestedAsDeepAsAllowedAreBuilt) {
  WriteChain(services.content.limits.nesting);
  EXPECT_EQ(Load(kChainScene), "");
  EXPECT_NE(services.scenes.current()->Find("n"), nullptr);
}

TEST_F(HostileContent, OnePrefabDeeperIsRefusedWhereItIsInstanced) {
  WriteChain(services.content.limits.nesting + 1);
  EXPECT_EQ(Load(kChainScene), "scene p/63.json: /children/0/prefab: prefabs nested more than 64 deep");
}

TEST_F(HostileContent, AChainOfThousandsOfPrefabsIsRefusedNotAStackOverflow) {
  WriteChain(3800);
  EXPECT_NE(Load(kChainScene).find("prefabs nested more than 64 deep"), std::string::npos);
}

// Every file of the longest chain nested as deep as a data file may be: 64 x 31 objects deep,
// which would run the builder's recursion out of stack. The depth bound refuses it first.
TEST_F(HostileContent, TheDeepestTreeTheFilesAllowIsRefusedByItsDepth) {
  WriteChain(services.content.limits.nesting, engine::kMaxDataDepth / 2 - 1);
  EXPECT_NE(Load(kChainScene).find("objects nested more than 256 deep (through prefabs and templates too)"),
            std::string::npos);
}

TEST_F(HostileContent, ALongChainOfNestedPrefabsWithinBothBoundsIsBuilt) {
  WriteChain(services.content.limits.nesting, 3);  // 193 objects deep
  EXPECT_EQ(Load(kChainScene), "");
}

int DeepestObject(const engine::Transform& t) {
  int deepest = 0;
  for (int i = 0; i < t.childCount(); ++i) deepest = std::max(deepest, DeepestObject(t.GetChild(i)));
  return 1 + deepest;
}

TEST_F(HostileContent, TheObjectDepthCountsThroughEveryPrefab) {
  WriteChain(6, 3);
  ASSERT_EQ(Load(kChainScene), "");
  const int levels = DeepestObject(*services.scenes.current()->roots().front()) - 1;  // below the root
  services.content.limits.depth = levels;
  EXPECT_EQ(Load(kChainScene), "");
  services.content.limits.depth = levels - 1;
  EXPECT_NE(Load(kChainScene).find("objects nested more than"), std::string::npos);
}

TEST_F(HostileContent, TemplatesNamingTemplatesAreBoundLikePrefabs) {
  const int count = services.content.limits.nesting + 2;
  for (int i = 0; i < count; ++i) {
    const std::string next = i + 1 < count ? "\"t/" + std::to_string(i + 1) + ".json\"" : "null";
    Write("t/" + std::to_string(i) + ".json",
          R"({"name": "t", "components": [{"type": "PlayerController", "bodySphere": )" + next + "}]}");
  }
  const std::string said =
      Load(R"({"objects": [{"components": [{"type": "PlayerController", "bodySphere": "t/0.json"}]}]})");
  EXPECT_NE(said.find("prefabs nested more than 64 deep"), std::string::npos) << said;
}

// Five files, each holding a hundred copies of the next: 10^8 objects asked for.
TEST_F(HostileContent, APrefabBombIsRefusedBeforeItTakesTheMemory) {
  WriteBomb(5, 100);
  EXPECT_EQ(Load(kChainScene),
            "scene scene.json: /objects/0: the scene would hold more than 1000000 objects and components");
}

struct Ceiling {
  const char* name;
  std::size_t parts;
  bool built;
};

class ObjectCeiling : public HostileContent, public testing::WithParamInterface<Ceiling> {};

// Three files, ten copies each: 1 + 10 * (1 + 10) = 111 objects, then an object with one component:
// 113 parts.
TEST_P(ObjectCeiling, CountsEveryObjectAndComponent) {
  WriteBomb(3, 10);
  services.content.limits.parts = GetParam().parts;
  const std::string said = Load(R"({"objects": [{"prefab": "p/0.json"}, {"components": [{"type": "Camera"}]}]})");
  EXPECT_EQ(said.empty(), GetParam().built) << said;
}

INSTANTIATE_TEST_SUITE_P(Limits, ObjectCeiling,
                         testing::Values(Ceiling{"AtTheCeiling", 113, true}, Ceiling{"OneUnder", 112, false},
                                         Ceiling{"FarUnder", 10, false}),
                         [](const testing::TestParamInfo<Ceiling>& param) { return std::string(param.param.name); });

// Stands for anything whose making runs out of memory.
struct Greedy : engine::Component {
  void Created() override { throw std::bad_alloc(); }
};

TEST_F(HostileContent, RunningOutOfMemoryWhileLoadingIsTheOneLineRefusal) {
  services.types.Register<Greedy>("Greedy");
  EXPECT_EQ(Load(R"({"objects": [{"name": "a"}, {"components": [{"type": "Greedy"}]}]})"),
            "scene scene.json: /: not enough memory to load it");
}

TEST_F(HostileContent, ALinkOutOfTheContentFolderIsNeverFollowed) {
  Write("outside/secret.json", R"({"name": "secret"})");
  fs::create_directories(folder() / "content/prefabs");
  fs::create_symlink(folder() / "outside/secret.json", folder() / "content/prefabs/evil.json");
  fs::create_symlink(folder() / "outside", folder() / "content/away");
  services.content.SetRoot(folder() / "content");
  EXPECT_EQ(Load(R"({"objects": [{"prefab": "prefabs/evil.json"}]})"),
            "scene scene.json: /objects/0/prefab: content path \"prefabs/evil.json\" leads out of the content folder "
            "through a link");
  EXPECT_NE(Load(R"({"objects": [{"prefab": "away/secret.json"}]})").find("leads out of the content folder"),
            std::string::npos);
}

TEST_F(HostileContent, ALinkThatStaysInsideTheFolderIsFollowed) {
  Write("prefabs/real.json", R"({"name": "real"})");
  fs::create_symlink("real.json", folder() / "prefabs/alias.json");
  EXPECT_EQ(Load(R"({"objects": [{"prefab": "prefabs/alias.json"}]})"), "");
}

TEST_F(HostileContent, APathHoldingANulIsRefusedInFull) {
  Write("prefabs/a", R"({"name": "a"})");  // what the path would name if it were cut at the NUL
  const std::string said = Load(R"({"objects": [{"prefab": "prefabs/a\u0000b.json"}]})");
  EXPECT_EQ(said, "scene scene.json: /objects/0/prefab: content path \"prefabs/a\\u0000b.json\" holds a NUL character");
}

TEST_F(HostileContent, ControlCharactersInAMessageCannotBreakItsLine) {
  const std::string said = Load("{\"objects\": [{\"name\\nx\": 1}]}");
  EXPECT_EQ(said, "scene scene.json: /objects/0/name\\nx: unknown key in an object");
}

TEST_F(HostileContent, APipeInAPrefabsPlaceIsRefusedWithoutWaitingOnIt) {
  fs::create_directories(folder() / "prefabs");
  ASSERT_EQ(::mkfifo((folder() / "prefabs/pipe.json").c_str(), 0644), 0);
  EXPECT_EQ(
      Load(R"({"objects": [{"prefab": "prefabs/pipe.json"}]})"),
      "scene scene.json: /objects/0/prefab: cannot read \"prefabs/pipe.json\" (not a regular file (a named pipe))");
}

}  // namespace
}  // namespace snake::robustness
