#pragma once
// The one error type of authoring faults: a missing reference, a missing child, an index outside
// a list. Accessors raise it; the lifecycle dispatcher catches it around each call, reports it
// once per distinct message and goes on. The faulting call stops; what it did before stays.

#include <set>
#include <stdexcept>
#include <string>

namespace snake::engine {

class AuthoringFault : public std::runtime_error {
 public:
  explicit AuthoringFault(const std::string& message) : std::runtime_error(message) {}
};

// The faults a run has reported. The run's own is `services.faults`, cleared with the services,
// so that each run or test hears about its faults again however many ran before it.
class AuthoringFaultReports {
 public:
  // Reports a fault on stderr, once per distinct text. Returns true when it was printed.
  bool Report(const std::string& context, const std::string& message);
  // How many distinct faults have been reported (tests and --stats read it).
  int count() const { return static_cast<int>(reported_.size()); }
  void Clear() { reported_.clear(); }

 private:
  std::set<std::string> reported_;
};

}  // namespace snake::engine
