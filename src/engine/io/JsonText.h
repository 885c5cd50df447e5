#pragma once
// JSON written out by the program (stats, saves, analytics lines, recordings). Text in it may
// come from outside (a path, a watched name, a problem quoting a file's bytes), and the library
// throws on a string that is not UTF-8: every byte that is not is written as U+FFFD instead, so
// no outside name can abort a run at its last step.

#include <string>

#include <nlohmann/json.hpp>

namespace snake::engine {

// value as JSON text; indent -1 for one line, else that many spaces a level.
std::string JsonText(const nlohmann::json& value, int indent = -1);

}  // namespace snake::engine
