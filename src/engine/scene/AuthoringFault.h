#pragma once
// The one error type of authoring faults: a missing reference, a missing child, an index outside
// a list. Accessors raise it; the lifecycle dispatcher catches it around each call, reports it
// once per distinct message and goes on. The faulting call stops; what it did before stays.

#include <stdexcept>
#include <string>

namespace engine {

class AuthoringFault : public std::runtime_error {
 public:
  explicit AuthoringFault(const std::string& message) : std::runtime_error(message) {}
};

// Reports a fault on stderr, once per distinct text. Returns true when it was printed.
bool ReportAuthoringFault(const std::string& context, const std::string& message);
// How many distinct faults have been reported (tests and --stats read it).
int ReportedAuthoringFaultCount();
// Forgets what was reported (a test starts clean).
void ResetAuthoringFaultReports();

}  // namespace engine
