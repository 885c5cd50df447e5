// soundgen DIR          renders every sound into DIR, then checks what it wrote.
// soundgen --check DIR  only checks the files already in DIR: each on its own (length, peak,
//                       loudness, ends or seam, size), then their loudness order.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "SoundBank.h"
#include "Synth.h"
#include "WavFile.h"

using namespace snake;

namespace {

namespace fs = std::filesystem;

// An empty file counts as read and yields no bytes; Decode then turns it down as too short.
bool ReadFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A failed open needs no test of its own: it sets the stream's fail state, the write does nothing
// and the result is false.
bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the state is tested, because an error that first shows up in the destructor
  // would go unseen.
  return static_cast<bool>(out.flush());
}

// Stops at the first file it cannot write; those already written stay in place.
bool Render(const fs::path& directory) {
  std::error_code ec;
  fs::create_directories(directory, ec);
  // Tests the error code, not the return value, which is also false when the folder already
  // exists.
  if (ec) {
    std::fprintf(stderr, "soundgen: %s: cannot create the folder: %s\n", directory.string().c_str(),
                 ec.message().c_str());
    return false;
  }
  for (const soundgen::SoundRecipe& recipe : soundgen::SoundBank()) {
    const fs::path path = directory / recipe.fileName;
    if (!WriteFile(path, soundgen::WavFile::Encode(recipe.Render(), soundgen::kSampleRate))) {
      std::fprintf(stderr, "soundgen: %s: cannot write the file\n", path.string().c_str());
      return false;
    }
  }
  return true;
}

// Keeps going after a failure so that one run shows every problem. The table goes to stdout and
// the problems to stderr.
bool Check(const fs::path& directory) {
  bool allOk = true;
  std::vector<soundgen::MeasuredSound> measured;
  std::printf("%-16s %8s %8s %10s %10s %10s %10s %10s\n", "file", "bytes", "seconds", "peak dBFS", "RMS dBFS", "LUFS",
              "start dBFS", "end dBFS");
  for (const soundgen::SoundRecipe& recipe : soundgen::SoundBank()) {
    const fs::path path = directory / recipe.fileName;
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
      std::fprintf(stderr, "soundgen: %s: cannot read the file\n", path.string().c_str());
      allOk = false;
      // An unreadable file has no loudness, so it is left out of the order check below.
      continue;
    }
    const soundgen::SoundReport report = soundgen::SoundCheck::Run(bytes, recipe.limits);
    std::printf("%-16s %8zu %8.3f %10.2f %10.2f %10.2f %10.1f %10.1f\n", recipe.fileName.c_str(), report.bytes,
                report.seconds, report.peakDbfs, report.rmsDbfs, report.loudnessLufs, report.startDbfs, report.endDbfs);
    for (const std::string& problem : report.problems) {
      std::fprintf(stderr, "soundgen: %s: %s\n", path.string().c_str(), problem.c_str());
    }
    allOk = allOk && report.ok();
    // Added even when the sound failed its own check. One that could not be decoded goes in at the
    // default -200 LUFS, so it can also draw lines about the loudness order.
    measured.push_back({recipe.fileName, recipe.role, report.loudnessLufs});
  }
  // Needs the complete list, so it runs after the loop.
  for (const std::string& problem : soundgen::SoundCheck::Balance(measured)) {
    std::fprintf(stderr, "soundgen: %s: %s\n", directory.string().c_str(), problem.c_str());
    allOk = false;
  }
  return allOk;
}

int Usage() {
  std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n       soundgen --check DIR\n");
  return 2;
}

}  // namespace

// Exits with 0 when all checks pass, 1 when rendering or a check fails, and 2 for a wrong command
// line.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--check") return Check(args[1]) ? 0 : 1;
  // The size test comes first, so args[0] exists when it is read. A lone "--check" ends here too,
  // rather than becoming a folder name.
  if (args.size() != 1 || args[0].starts_with("-")) return Usage();
  if (!Render(args[0])) return 1;
  // Reads the files back from disk, so what is judged is what was actually written.
  return Check(args[0]) ? 0 : 1;
}
