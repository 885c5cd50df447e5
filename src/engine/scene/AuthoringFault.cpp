/*
 * Prints each distinct fault text once, using a process-wide set that also supplies the count and
 * is emptied by the reset.
 */
#include "engine/scene/AuthoringFault.h"

#include <cstdio>
#include <set>

namespace engine {
namespace {
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}
}  // namespace

bool ReportAuthoringFault(const std::string& context, const std::string& message) {
  const std::string text = context.empty() ? message : context + ": " + message;
  // insert gives false in second when the text, context included, was already there.
  if (!Reported().insert(text).second) return false;
  std::fprintf(stderr, "authoring fault: %s\n", text.c_str());
  return true;
}

int ReportedAuthoringFaultCount() { return static_cast<int>(Reported().size()); }

void ResetAuthoringFaultReports() { Reported().clear(); }

}  // namespace engine
