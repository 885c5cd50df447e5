#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzTargets.h"
#include "engine/services/PersistentStore.h"

using namespace snake;

namespace snake::fuzz {
namespace fs = std::filesystem;

namespace {
// One folder for the whole run.
const fs::path& Folder() {
  static const fs::path folder = MakeScratchFolder("snake-fuzz-store");
  return folder;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

void StoreFileInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = Folder();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fs::path file = folder / engine::PersistentStore::kFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }

  engine::PersistentStore store;
  store.LimitInt("level", 1, 1 << 30);
  store.Open(folder);
  if (!fs::exists(file)) {
    // Refused: moved aside byte for byte, and play starts from defaults.
    fs::path aside = file;
    aside += ".corrupt";
    Check(ReadAll(aside) == text, "a refused store was not kept as it was");
    Check(!store.HasKey("level") && store.GetInt("level", 1) == 1, "a refused store still gave values");
    Check(!store.lastProblem().empty(), "a refused store was not reported");
    return;
  }
  // Kept: only keys of the wrong type (dropped alone, one or several) may be reported.
  Check(
      store.lastProblem().empty() || store.lastProblem().find("; dropped, the other values kept") != std::string::npos,
      "a store that was kept was reported as a problem");
  Check(ReadAll(file) == text, "reading the store changed the file");
  Check(store.GetInt("level", 1) >= 1 && store.GetInt("level", 1) <= (1 << 30), "a level outside its limits was kept");
  // What was read survives a save and a fresh read.
  const int before = store.GetInt("level", 1);
  store.SetInt("level", before);
  engine::PersistentStore again;
  again.Open(folder);
  Check(again.GetInt("level", 1) == before && again.lastProblem().empty(), "a saved store did not read back");
  again.Close();
  store.Close();
}

}  // namespace snake::fuzz
