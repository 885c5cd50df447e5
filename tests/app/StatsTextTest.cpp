// The --stats JSON is valid UTF-8 whatever text from outside it carries: a save quoting bytes
// that are not UTF-8, a data folder named by them, a watched name made of them. Any of these
// used to abort the run at its last step, with nothing printed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramProcess.h"
#include "support/SceneTestContext.h"

using namespace snake;

namespace {
namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr const char* kReplacement = "\xEF\xBF\xBD";

struct Case {
  const char* name;
  const char* folder;    // the data folder, inside the test's own
  const char* progress;  // what its progress.json holds
  std::vector<std::string> args;
  const char* expectIn;  // where in the stats the replaced text shows: "problems" or "watch"
};

void PrintTo(const Case& value, std::ostream* out) {
  *out << value.name;
}

class StatsWithTextThatIsNotUtf8 : public testing::TestWithParam<Case> {};

TEST_P(StatsWithTextThatIsNotUtf8, ArePrintedWithReplacementCharacters) {
  TempDir dir;
  const fs::path data = dir.path() / GetParam().folder;
  fs::create_directories(data);
  std::ofstream(data / "progress.json", std::ios::binary) << GetParam().progress;
  std::vector<std::string> args = {"--headless", "--frames", "3", "--stats", "--data-dir", data.string()};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto run = app_test::RunProgramProcess(args);
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto stats = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(stats.is_object()) << run.out;
  const nlohmann::json& part = stats[GetParam().expectIn];
  ASSERT_FALSE(part.empty()) << run.out;
  EXPECT_NE(part.dump().find(kReplacement), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatsWithTextThatIsNotUtf8,
    testing::Values(Case{"ASaveWithALevelThatIsNotUtf8", "data", "{\"level\":\"\xff\"}", {}, "problems"},
                    Case{"ADataFolderNamedByBytesThatAreNotUtf8", "data-\xff", "not json", {}, "problems"},
                    Case{"AWatchedNameThatIsNotUtf8", "data", "{}", {"--watch", "\xff\xfe"}, "watch"}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
