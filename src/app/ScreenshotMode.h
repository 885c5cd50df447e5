#pragma once

namespace snake::app {

class Session;

// --screenshot FILE --at FRAME: runs like --headless, renders frame FRAME offscreen at the screen
// size and writes it as a PNG; the run then ends, unless --frames asks for more.
int RunScreenshot(Session& session, float frameTime);

}  // namespace snake::app
