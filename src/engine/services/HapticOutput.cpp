/*
 * Hands out one shared null output, built on first use.
 */
#include "engine/services/HapticOutput.h"

namespace snake::engine {

NullHapticOutput& NullHapticOutput::Instance() {
  static NullHapticOutput none;
  return none;
}

}  // namespace snake::engine
