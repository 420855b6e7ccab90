// When the X display goes away under the game, the game quits as it would by the player's hand, with its
// saves, instead of the display library ending the program from inside the call that met the loss.
#pragma once

namespace engine {

// For a connection of the program's own to the display (an Xlib Display), opened beside the window's: the
// web view's browser. Nothing for null.
void WatchForLostXDisplay(void* display);

}  // namespace engine
