#pragma once

namespace app {

class Session;

// Plays in a window: real frame times, the mouse or the first touch as the pointer, Esc or
// closing the window quits, a minimised or unfocused window waits with no game time passing.
// Without a display it says how to run instead and returns 1.
int RunWindowed(Session& session);

}  // namespace app
