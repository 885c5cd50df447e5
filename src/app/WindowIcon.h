#pragma once

namespace snake::engine {
class Window;
}

namespace snake::app {

// The content folder's icons/snake-ascent.png as the window's icon. A missing or broken icon is
// reported in one line and the game plays on without it.
void ShowGameIcon(engine::Window& window);

}  // namespace snake::app
