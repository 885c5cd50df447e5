/*
 * Keys each fault on its context and message together, so one message from two differently named
 * objects prints twice.
 */
#include "engine/scene/AuthoringFault.h"

#include <cstdio>

namespace snake::engine {

bool AuthoringFaultReports::Report(const std::string& context, const std::string& message) {
  const std::string text = context.empty() ? message : context + ": " + message;
  if (!reported_.insert(text).second) return false;
  std::fprintf(stderr, "authoring fault: %s\n", text.c_str());
  return true;
}

}  // namespace snake::engine
