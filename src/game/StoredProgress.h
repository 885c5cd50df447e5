#pragma once
// What the game keeps in the store, and the values it can play from: a level number starts at 1,
// so a stored level below it (or any other value the game cannot use) makes the store's file
// corrupt, and play starts from level 1 instead of failing on a level that does not exist.

namespace snake::engine {
class PersistentStore;
}

namespace snake::game {

void LimitStoredProgress(engine::PersistentStore& store);

}  // namespace snake::game
