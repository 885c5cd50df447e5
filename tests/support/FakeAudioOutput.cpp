/*
 * Stands in as the services' audio output and appends requests to one ordered log, which the query
 * methods filter by file name. Sound ids tie a stop to the play that began it.
 */
#include "support/FakeAudioOutput.h"

#include <algorithm>

#include "engine/services/Services.h"

using namespace snake;

namespace snake::testing_support {

FakeAudioOutput::FakeAudioOutput() {
  engine::services.audio = this;
}

FakeAudioOutput::~FakeAudioOutput() {
  // Leaves the slot alone if another output has since been installed or it was already cleared.
  if (engine::services.audio == this) engine::services.audio = nullptr;
}

engine::SoundId FakeAudioOutput::Play(const std::filesystem::path& wavFile, float volume, bool loop) {
  // Ids start at 1, so 0 can mean that nothing was started.
  if (everyChannelBusy) return 0;
  calls.push_back({loop ? "loop" : "play", wavFile.filename().string(), volume, next_});
  return next_++;
}

void FakeAudioOutput::Stop(engine::SoundId sound) {
  // The starting entry precedes its stops, so the first match supplies the file name that
  // LoopsSounding needs.
  auto started = std::find_if(calls.begin(), calls.end(), [&](const Call& c) { return c.sound == sound; });
  calls.push_back({"stop", started == calls.end() ? "" : started->file, 0.0f, sound});
}

void FakeAudioOutput::PlayMusic(const std::filesystem::path& wavFile, float volume) {
  calls.push_back({"music", wavFile.filename().string(), volume, 0});
  music = wavFile;
}

void FakeAudioOutput::StopMusic() {
  // Logged before clear(), while the name is still known.
  calls.push_back({"stop music", music.filename().string(), 0.0f, 0});
  music.clear();
}

std::vector<FakeAudioOutput::Call> FakeAudioOutput::CallsFor(const std::string& fileName) const {
  std::vector<Call> out;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const Call& c) { return c.file == fileName; });
  return out;
}

int FakeAudioOutput::LoopsSounding(const std::string& fileName) const {
  int sounding = 0;
  for (const Call& c : CallsFor(fileName)) {
    if (c.what == "loop") ++sounding;
    if (c.what == "stop") --sounding;
  }
  return sounding;
}

}  // namespace snake::testing_support
