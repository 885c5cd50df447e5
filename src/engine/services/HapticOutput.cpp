#include "engine/services/HapticOutput.h"

namespace engine {

NullHapticOutput& NullHapticOutput::Instance() {
  static NullHapticOutput none;
  return none;
}

}  // namespace engine
