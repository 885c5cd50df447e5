// Starting the engine: what a start sets, in which order, and what its end puts back, so that a
// run, a tool or a test starts clean however many came before it in the process.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/io/ComponentRegistry.h"
#include "engine/loop/EngineStart.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/Services.h"
#include "engine/time/Random.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
namespace fs = std::filesystem;
using engine::EngineRun;
using engine::EngineStart;
using engine::services;
using testing_support::TempDir;

// Has no field of its own and registers none, so its field count has to equal BoxCollider's once
// Inherits has brought those over.
class Extra : public engine::BoxCollider {};

TEST(EngineStart, RegistersTheEngineTypesThenTheProgramsAndForgetsThoseOfAnEarlierStart) {
  bool engineTypesFirst = false;
  EngineStart withExtra;
  // Called while EngineRun is being constructed, which is why a local flag captured by reference
  // can be read on the first line of the scope below.
  withExtra.registerTypes = [&](engine::ComponentRegistry& types) {
    engineTypesFirst = types.Find("BoxCollider") != nullptr;
    types.Register<Extra>("Extra").Inherits<engine::BoxCollider>();
  };
  {
    const EngineRun run(withExtra);
    EXPECT_TRUE(engineTypesFirst) << "the program's types may take over the engine's fields";
    ASSERT_NE(services.types.Find("Extra"), nullptr);
    EXPECT_EQ(services.types.Find("Extra")->fields.size(), services.types.Find("BoxCollider")->fields.size());
  }
  // The braces matter: written as EngineStart() this line would declare a function, and no run
  // would start. The first run has ended by here, so the lookup below sees the types of this start
  // alone.
  const EngineRun plain(EngineStart{});
  EXPECT_EQ(services.types.Find("Extra"), nullptr);
  EXPECT_NE(services.types.Find("BoxCollider"), nullptr);
}

TEST(EngineStart, ContentFoldersAreSearchedInOrderAndNoneGivenKeepsTheContent) {
  TempDir first;
  TempDir second;
  std::ofstream(first.path() / "both.json") << "1";
  std::ofstream(second.path() / "both.json") << "2";
  std::ofstream(second.path() / "second.json") << "2";
  // A mark left in the shared content: a start that names folders has to replace it with the
  // BuildLimits default.
  services.content.limits.parts = 5;
  EngineStart start;
  // both.json lies in both folders, so the earlier one has to win; second.json is only in the
  // later one, so the search has to go on past the first.
  start.content = {first.path(), second.path()};
  {
    const EngineRun run(start);
    EXPECT_EQ(services.content.Resolve("both.json"), first.path() / "both.json");
    EXPECT_EQ(services.content.Resolve("second.json"), second.path() / "second.json");
    EXPECT_EQ(services.content.limits.parts, engine::BuildLimits{}.parts) << "the content is set afresh";
  }
  // The same mark again, but this start names no folders, so the mark, the root and the second
  // folder all have to survive.
  services.content.limits.parts = 5;
  const EngineRun keeping(EngineStart{});
  EXPECT_EQ(services.content.root(), first.path());
  EXPECT_EQ(services.content.Resolve("second.json"), second.path() / "second.json");
  EXPECT_EQ(services.content.limits.parts, 5u);
  // A start without content keeps what it finds, so the mark of 5 and the two temporary folders
  // would reach later tests unless they are put back by hand.
  services.content.limits = {};
  services.content.SetRoot(testing_support::FixturesDir());  // as the next test's context expects
}

// The program bounds what its store may hold before the store reads the data folder; a start
// without those bounds takes any value again.
TEST(EngineStart, TheProgramBoundsTheStoreBeforeItOpensAndTheNextStartForgetsTheBounds) {
  EngineStart bounded;
  // The stored level of 0 is below the minimum of 1, so the bounded store answers with GetInt's
  // fallback of -1. The unbounded one gives the 0 itself.
  bounded.configure = [](engine::Services& s) { s.store.LimitInt("level", 1, std::numeric_limits<int>::max()); };
  EngineStart unbounded;
  struct Case {
    const char* name;
    const EngineStart* start;
    int level;  // what the store gives for a stored level of 0
  };
  // The order counts: the unbounded case comes second, so a bound that outlived the first run
  // would turn its 0 into -1.
  for (const Case& c : {Case{"bounded", &bounded, -1}, Case{"unbounded", &unbounded, 0}}) {
    SCOPED_TRACE(c.name);
    TempDir data;
    std::ofstream(data.path() / "progress.json") << R"({"level": 0})";
    // A copy, because the data folder differs for each case while the two starts above stay as
    // they are.
    EngineStart start = *c.start;
    start.dataDir = data.path();
    // Only the start is captured. The capture has to be closed in the same pass, since GoogleTest
    // allows one stderr capture at a time and the next case opens another.
    testing::internal::CaptureStderr();
    // Declared after data, so the run ends before its folder's TempDir does.
    const EngineRun run(start);
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(services.store.GetInt("level", -1), c.level);
  }
}

TEST(EngineStart, SeedsTheRandomSourceAndSetsTheScreen) {
  EngineStart start;
  start.seed = 77;
  start.screen = {640, 480, {10, 0, 20, 0}};
  // Differs from what the start asks for, so a size left untouched would show.
  services.screen = {1, 1};
  const EngineRun run(start);
  // Equal first draws need more than the seed: nothing during the start may draw from the shared
  // source after it is seeded.
  engine::Random same(77);
  EXPECT_EQ(services.random.Range(0.0f, 1.0f), same.Range(0.0f, 1.0f));
  EXPECT_EQ(services.screen.width, 640);
  EXPECT_EQ(services.screen.height, 480);
  EXPECT_EQ(services.screen.insets, (engine::Insets{10, 0, 20, 0}));
}

TEST(EngineRun, ItsEndUnloadsTheSceneClosesTheStoreAndLetsTheDataFolderGo) {
  // Outlives the inner scope, so that the same folder can be locked again after the run has ended.
  TempDir data;
  {
    testing_support::SceneTestContext ctx({}, 1, data.path());
    ASSERT_NE(services.scenes.current(), nullptr);
    ASSERT_FALSE(services.store.file().empty());
    // A second lock object in the same process is turned away too, so the folder has one holder at
    // a time even here.
    engine::DataFolderLock second;
    EXPECT_EQ(second.Acquire(data.path()), engine::DataFolderLock::Outcome::kTaken) << "held while it runs";
  }
  EXPECT_EQ(services.scenes.current(), nullptr);
  EXPECT_TRUE(services.store.file().empty());
  EXPECT_FALSE(services.dataFolder.held());
  // Taking the lock anew shows that the folder itself is free, not merely that the service says it
  // holds nothing.
  engine::DataFolderLock next;
  EXPECT_EQ(next.Acquire(data.path()), engine::DataFolderLock::Outcome::kHeld);
}

}  // namespace
