#include <gtest/gtest.h>

#include <fstream>

#include "SceneTestContext.h"
#include "engine/services/AnalyticsReporter.h"

namespace {
using testing_support::TempDir;

TEST(AnalyticsReporter, WritesOneJsonLinePerEventInOrder) {
  TempDir dir;
  {
    engine::AnalyticsReporter a;
    a.Open(dir.path());
    a.LevelStarted("1");
    a.LevelFinished(true, 0.0f, "1");
    a.LevelStarted("2");
    a.LevelFinished(false, 0.0f, "2");
    EXPECT_EQ(a.completedLevels(), 1);
  }
  std::ifstream in(dir.path() / engine::AnalyticsReporter::kFileName);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"event", "level_started"}, {"level", "1"}}));
  EXPECT_EQ(lines[1], (nlohmann::json{{"event", "level_finished"}, {"completed", true}, {"score", 0.0}, {"level", "1"}}));
  EXPECT_EQ(lines[3]["completed"], false);
  EXPECT_EQ(lines[3]["level"], "2");
}

TEST(AnalyticsReporter, AnUnwritableFileIsSwallowedAndEventsAreKept) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / engine::AnalyticsReporter::kFileName);  // a folder in the way
  engine::AnalyticsReporter a;
  a.Open(dir.path());
  testing::internal::CaptureStderr();
  a.LevelStarted("1");
  a.LevelStarted("2");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.events().size(), 2u);
  EXPECT_NE(err.find("analytics:"), std::string::npos);
  EXPECT_EQ(err.find("analytics:"), err.rfind("analytics:"));
}

}  // namespace
