/*
 * Limits the stored "level" to 1 and above, with no upper bound besides int's own.
 */
#include "game/StoredProgress.h"

#include <limits>

#include "engine/services/PersistentStore.h"

namespace snake::game {

void LimitStoredProgress(engine::PersistentStore& store) {
  store.LimitInt("level", 1, std::numeric_limits<int>::max());
}

}  // namespace snake::game
