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

}  // namespace engine
