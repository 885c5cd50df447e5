#include "app/Session.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/ProgramStart.h"
#include "app/RunStats.h"
#include "app/StopSignals.h"
#include "engine/io/FileWriting.h"
#include "engine/io/JsonText.h"
#include "engine/io/PrintableText.h"
#include "engine/io/SceneFileError.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/services/Services.h"

namespace snake::app {
using engine::services;
namespace fs = std::filesystem;

namespace {
// A headless run with nothing else to stop it.
constexpr std::uint64_t kDefaultHeadlessFrames = 600;
// After the last event of a replay, long enough for its consequences to play out.
constexpr std::uint64_t kFramesAfterReplay = 300;
// The most a level may take the built-in player before the run counts as failed: far more than
// a climb needs, so only a player that is stuck runs out.
constexpr std::uint64_t kAutoplayFramesPerLevel = 60 * 150;

// Where progress goes when --data-dir does not say, or why there is no folder of the player's own
// to put it in.
snake::Result<fs::path> DefaultDataDir() {
  // A phone gives each app its own folder; a desktop follows the XDG rule, which says to ignore a
  // relative XDG_DATA_HOME: it would put the data wherever the game happens to be started from.
  // A relative HOME would do the same, and is ignored alike.
  if (auto phone = engine::DeviceProfile::ThisDevice().DataFolder()) return *phone;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "snake-ascent";
  }
  const char* home = std::getenv("HOME");
  if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local/share/snake-ascent";
  return snake::Error::Because(
      std::string("no data folder: ") + (home && *home ? "HOME is not an absolute path" : "HOME is not set") +
      " and XDG_DATA_HOME names none (give one with --data-dir); this run plays on without saving progress or "
      "analytics");
}

}  // namespace

Session::Session(const Options& options) : options_(options) {
  loop_ = std::make_unique<engine::FrameLoop>([this](std::uint64_t frame) {
    if (player_) player_->Apply(frame, services.pointer);
    else if (autoplayer_) autoplayer_->Feed(services.pointer);
  });
}

Session::~Session() = default;

int Session::Prepare(const char* argv0) {
  // --content lays a folder over the game's own content: its files win, the rest still resolve.
  const fs::path gameContent = engine::FindContentRoot(argv0);
  if (!options_.content.empty()) {
    std::error_code ec;
    const fs::file_status content = fs::status(options_.content, ec);
    if (!fs::is_directory(content)) {
      std::fprintf(stderr, "snake-ascent: --content %s: %s\n", engine::PrintableText(options_.content).c_str(),
                   fs::exists(content) ? "not a folder" : "no such folder");
      return 2;
    }
  }

  if (!options_.replay.empty()) {
    // Bounded like every file read from outside: --replay /dev/zero must not eat the memory.
    const auto text = engine::ReadBoundedFile(options_.replay, engine::kMaxDataFileBytes);
    if (!text) {
      std::fprintf(stderr, "recording %s: %s\n", engine::PrintableText(options_.replay).c_str(),
                   text.error().reason.c_str());
      return 2;
    }
    try {
      replay_ = std::make_unique<engine::InputRecording>(engine::ParseInputRecording(*text, options_.replay));
    } catch (const engine::RecordingError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
    player_ = std::make_unique<engine::RecordingPlayer>(*replay_);
  }
  if (options_.autoplay) autoplayer_ = std::make_unique<autoplay::Autoplayer>(options_.levels.value_or(0));

  const std::uint32_t seed = options_.seed.value_or(replay_ ? replay_->seed : 1u);
  const snake::Result<fs::path> dataDir =
      options_.dataDir.empty() ? DefaultDataDir() : snake::Result<fs::path>(fs::path(options_.dataDir));
  engine::EngineStart start = ProgramStart();
  start.content = {gameContent};
  if (!options_.content.empty()) start.content.insert(start.content.begin(), fs::path(options_.content));
  start.seed = seed;
  start.dataDir = dataDir ? *dataDir : fs::path();
  start.screen = {options_.screenWidth.value_or(replay_ ? replay_->screenWidth : 1080),
                  options_.screenHeight.value_or(replay_ ? replay_->screenHeight : 1920),
                  options_.safeArea.value_or(engine::Insets{})};
  engine_.emplace(start);
  if (!dataDir) {
    services.dataFolder.GoWithout(dataDir.error().reason);
    std::fprintf(stderr, "store: %s\n", dataDir.error().reason.c_str());
  }
  recorder_.recording().seed = seed;
  return 0;
}

int Session::LoadScene() {
  recorder_.recording().screenWidth = services.screen.width;
  recorder_.recording().screenHeight = services.screen.height;
  if (options_.scene.empty()) services.scenes.SetBuildList({{"scenes/game.json", false}});
  else services.scenes.SetBuildList({{options_.scene, true}});
  try {
    services.scenes.LoadFirst();
  } catch (const engine::SceneFileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  return 0;
}

void Session::AfterFrame() {
  if (!options_.record.empty()) {
    recorder_.Capture(framesRun_, services.pointer.held(), services.pointer.position());
  }
  ++framesRun_;
}

std::uint64_t Session::HeadlessFrames() const {
  if (options_.frames) return *options_.frames;
  if (player_) return player_->lastFrame() + 1 + kFramesAfterReplay;
  if (autoplayer_ && options_.levels) return static_cast<std::uint64_t>(*options_.levels) * kAutoplayFramesPerLevel;
  return kDefaultHeadlessFrames;
}

std::string Session::StatsText(double wallSeconds) const {
  const RunFigures figures{loop_->frameIndex(), services.time.time(), wallSeconds, glVersion,
                           frameTimes ? &*frameTimes : nullptr};
  return engine::JsonText(MakeRunStats(figures, options_.watch), 2);
}

int Session::Finish(double wallSeconds) {
  // An output that cannot be written fails the run, however the run went: a caller must never
  // take a missing or cut-short file for a result. One a stop cut short while its reader took
  // nothing ends as the stop does.
  int status = 0;
  if (!options_.record.empty()) {
    const snake::Result<void> written =
        engine::WriteOutputFile(options_.record, engine::WriteInputRecording(recorder_.recording()), StopRequested);
    if (!written) {
      const std::string& why = written.error().reason;
      std::fprintf(stderr, "recording %s: cannot write it (%s)\n", engine::PrintableText(options_.record).c_str(),
                   why.c_str());
      if (why != engine::kStoppedWhileTheReaderWaited) status = 1;
    }
  }
  if (options_.stats) {
    const std::string text = StatsText(wallSeconds) + "\n";
    snake::Result<void> written =
        std::fflush(stdout) == 0 ? snake::Result<void>() : snake::Error::Because(std::strerror(errno));
    if (written) written = engine::WriteWaitingForReader(STDOUT_FILENO, text, StopRequested);
    if (!written) {
      const std::string& why = written.error().reason;
      std::fprintf(stderr, "stats: cannot write them to standard output (%s)\n", why.c_str());
      if (why != engine::kStoppedWhileTheReaderWaited) status = 1;
    }
  }
  services.scenes.Unload();
  if (status != 0) return status;
  if (const int signal = StopSignal()) {
    std::fprintf(stderr, "snake-ascent: stopped by %s after %llu frames\n", signal == SIGINT ? "SIGINT" : "SIGTERM",
                 static_cast<unsigned long long>(loop_->frameIndex()));
    return StopStatus(signal);
  }
  if (autoplayer_ && options_.levels && !autoplayer_->finished()) {
    std::fprintf(stderr, "autoplay: completed %d of %d levels in %llu frames\n", autoplayer_->levelsCompleted(),
                 *options_.levels, static_cast<unsigned long long>(loop_->frameIndex()));
    return 1;
  }
  return autoplayer_ && autoplayer_->gaveUp() ? 1 : 0;
}

}  // namespace snake::app
