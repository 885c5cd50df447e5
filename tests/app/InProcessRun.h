#pragma once
// Runs the program in this process, through its own command line, and keeps what it printed:
// the exit status, the --stats JSON (null when it printed none) and what went to stderr.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Run.h"
#include "support/SceneTestContext.h"

namespace app_test {

struct RunResult {
  int status = -1;
  nlohmann::json stats;
  std::string errors;
};

// `args` without the program name.
inline RunResult RunProgram(std::vector<std::string> args) {
  { testing_support::SceneTestContext registerTypes; }
  args.insert(args.begin(), "snake-ascent");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::string error;
  const auto options = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
  EXPECT_TRUE(options) << error;
  if (!options) return {};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  RunResult result;
  result.status = app::Run(*options, nullptr);
  result.errors = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  if (!out.empty()) result.stats = nlohmann::json::parse(out, nullptr, false);
  return result;
}

}  // namespace app_test
