#pragma once
// Runs the program in this process, through its own command line, and keeps what it printed:
// the exit status, the --stats JSON (null when it printed none) and what went to stderr.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Run.h"
#include "app/Session.h"
#include "app/WindowMode.h"
#include "support/SceneTestContext.h"

namespace snake::app_test {

struct RunResult {
  int status = -1;
  nlohmann::json stats;
  std::string errors;
};

// `args` without the program name.
// `run` gets the parsed options and returns the exit status.
template <class Runner>
RunResult RunProgramWith(std::vector<std::string> args, Runner run) {
  args.insert(args.begin(), "snake-ascent");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  const auto options = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  EXPECT_TRUE(options) << options.error().reason;
  if (!options) return {};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  RunResult result;
  result.status = run(*options);
  result.errors = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  if (!out.empty()) result.stats = nlohmann::json::parse(out, nullptr, false);
  return result;
}

inline RunResult RunProgram(std::vector<std::string> args) {
  return RunProgramWith(std::move(args), [](const app::Options& options) { return app::Run(options, nullptr); });
}

// How a window run is driven: the desktop's own loop, or a host that calls the steps.
using WindowRunner = int (*)(app::Session&, const app::WindowModeHooks&);

// As a browser drives it: step after step with no wait in between (the host paces the frames).
inline int StepAsAHostDoes(app::Session& session, const app::WindowModeHooks& hooks) {
  const auto run = app::WindowRun::Start(session, hooks);
  while (run->Step()) {
  }
  return run->Finish();
}

// In a window (SDL_VIDEODRIVER=offscreen makes it a hidden one), with the hooks of the window mode.
inline RunResult RunWindowedProgram(std::vector<std::string> args, const app::WindowModeHooks& hooks,
                                    WindowRunner runner = app::RunWindowed) {
  return RunProgramWith(std::move(args), [&](const app::Options& options) {
    app::Session session(options);
    if (const int status = session.Prepare(nullptr)) return status;
    return runner(session, hooks);
  });
}

}  // namespace snake::app_test
