// What the files of this module share about SDL. Nothing outside includes it.
#pragma once

#include <SDL.h>

namespace engine {

// Null without a display.
SDL_Window* NativeWindow();

// Each takes the events of its devices, and ignores the others.
void ReportInputEvent(const SDL_Event& event);
void ReportGamepadEvent(const SDL_Event& event);

void FreeCursors();
void CloseGamepads();

// A window on an X display: when the display goes away under it (the server stopped, a remote session
// dropped), the game quits as it would by the player's hand, with its saves, instead of the display library
// ending the program from inside the call that met the loss. Nothing on other kinds of display.
void WatchForLostDisplay(SDL_Window* window);
// The display went away: what is left of the window is only to be let go.
bool DisplayWasLost();

}  // namespace engine
