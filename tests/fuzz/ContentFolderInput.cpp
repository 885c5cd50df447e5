#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzTargets.h"
#include "app/ProgramStart.h"
#include "autoplay/Autoplayer.h"
#include "engine/io/SceneFileError.h"
#include "engine/loop/FrameLoop.h"
#include "engine/services/Services.h"

using namespace snake;

namespace snake::fuzz {
namespace fs = std::filesystem;
using engine::services;

namespace {
constexpr int kFrames = 90;
constexpr std::size_t kMaxFiles = 128;  // enough for a chain of prefabs past the nesting bound
// Far below the game's own ceiling, so that one input stays quick: the fuzzer is after faults in
// how files combine, not after the time a million objects take to build.
constexpr std::size_t kParts = 20000;

// One folder for the whole run.
const fs::path& Folder() {
  static const fs::path folder = MakeScratchFolder("snake-fuzz-content");
  return folder;
}

// "p1.json": 1 to 16 of a-z, 0-9 and _, then .json. Nothing that could leave the folder.
bool PlainName(const std::string& file) {
  const std::string stem = file.size() > 5 ? file.substr(0, file.size() - 5) : "";
  if (stem.empty() || stem.size() > 16 || file.substr(stem.size()) != ".json") return false;
  return std::all_of(stem.begin(), stem.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Lays the input's files out as a content folder; false when the input is no such folder.
bool LayOut(const std::string& text) {
  const nlohmann::json files = nlohmann::json::parse(text, nullptr, false);
  if (!files.is_object() || files.size() > kMaxFiles || !files.contains("scene.json")) return false;
  for (const auto& [file, content] : files.items()) {
    if (!PlainName(file)) return false;
  }
  for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
  for (const auto& [file, content] : files.items()) {
    std::ofstream(Folder() / file, std::ios::binary) << content.dump();
  }
  return true;
}
}  // namespace

void ContentFolderInput(const std::uint8_t* data, std::size_t size) {
  if (!LayOut(std::string(reinterpret_cast<const char*>(data), size))) return;
  // The input's files first, then what they may also name: the fixtures and the game's content.
  engine::EngineStart start = app::ProgramStart();
  start.content = {Folder(), SNAKE_FUZZ_FIXTURES, SNAKE_CONTENT_DIR};
  const engine::EngineRun engine(start);
  services.content.limits.parts = kParts;
  // Loaded as the program loads its scene, so that a Retry reloads it the same way.
  services.scenes.SetBuildList({{"scene.json", false}});
  try {
    services.scenes.LoadFirst();
  } catch (const engine::SceneFileError&) {
    return;
  }
  // A scene the loader accepted must also survive being played by the built-in player.
  autoplay::Autoplayer player(1);
  engine::FrameLoop loop([&](std::uint64_t) { player.Feed(services.pointer); });
  for (int frame = 0; frame < kFrames && !player.finished(); ++frame) loop.RunFrame(1.0f / 60.0f);
}

}  // namespace snake::fuzz
