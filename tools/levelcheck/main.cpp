// levelcheck: checks the game's content (the game scene and every level) and says what is wrong,
// with file and place. Exit status 0 when all is well, 1 when something is wrong, 2 for a bad
// argument.

#include <cstdio>
#include <string>

#include "LevelCheck.h"
#include "app/ProgramStart.h"
#include "engine/io/Content.h"
#include "engine/services/Services.h"

using namespace snake;

namespace {
const char* const kUsage = R"(usage: levelcheck [--content DIR] [--routes] [--no-routes] [--transitions]

Loads scenes/game.json and every levels/*.json of the content folder with the game's own loader
and checks the level layout contract, the portal dive, the list of levels, that the built-in
player finds a route up every level, and that the camera's flight from each level to the next
(and from the last to the first) keeps clear of every collider and is never filled by a solid.

  --content DIR   the content folder (default: the game's own)
  --routes        print the route found up each level
  --no-routes     skip the route search
  --transitions   print the camera's flight through each level transition
)";
}  // namespace

// Arguments are read in full before the engine starts, so --help and a bad argument return without
// loading content.
int main(int argc, char** argv) {
  std::string content;
  bool printRoutes = false;
  bool printTransitions = false;
  levelcheck::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // When --content is the last argument, the bound test fails and it falls through to the
    // unknown-argument branch, giving status 2. Otherwise ++i consumes the folder, so the loop
    // does not read it as an option.
    if (arg == "--content" && i + 1 < argc) content = argv[++i];
    else if (arg == "--routes") printRoutes = true;
    else if (arg == "--transitions") printTransitions = true;
    else if (arg == "--no-routes") options.routes = false;
    else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "levelcheck: unknown argument \"%s\" (see --help)\n", arg.c_str());
      return 2;
    }
  }
  engine::EngineStart start = app::ProgramStart();
  // An empty string means no folder was chosen, so --content "" also takes the default search,
  // which starts from the program's own path.
  start.content = {content.empty() ? engine::FindContentRoot(argc > 0 ? argv[0] : nullptr)
                                   : std::filesystem::path(content)};
  // A named local, so the engine run lasts until main returns; the check below reads
  // engine::services.content during that time.
  const engine::EngineRun engine(start);

  // The two print flags are not passed on: they only choose which of the report's lines are shown,
  // and leave the problems and the exit status unchanged.
  const levelcheck::Report report = levelcheck::CheckContent(engine::services.content, options);
  if (printRoutes) {
    for (const std::string& line : report.routes) std::printf("%s\n", line.c_str());
  }
  if (printTransitions) {
    for (const std::string& line : report.transitions) std::printf("%s\n", line.c_str());
  }
  for (const levelcheck::Problem& p : report.problems) std::printf("%s\n", levelcheck::Format(p).c_str());
  // The problem list alone decides the status.
  if (!report.problems.empty()) {
    std::printf("levelcheck: %zu problem%s in %d levels\n", report.problems.size(),
                report.problems.size() == 1 ? "" : "s", report.levelsChecked);
    return 1;
  }
  std::printf("levelcheck: %d levels, all well\n", report.levelsChecked);
  return 0;
}
