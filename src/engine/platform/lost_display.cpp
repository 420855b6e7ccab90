// Xlib meets a lost connection inside whatever call was waiting on it, and by default ends the program there
// with exit(): the destructors of the whole process then run under the renderer's and the sound's threads,
// still at work, and under the frame that was half drawn. Since version 1.7 Xlib lets the program go on
// instead, with every later call on that display doing nothing; the game then ends its frame and quits.
// Xlib is already loaded (by SDL, by the graphics driver), so it is looked up rather than linked.
#include "engine/platform/lost_display.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include "engine/core/application.h"
#include "engine/core/exit_status.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_bridge.h"

namespace engine {
namespace {

bool lost = false;

// Xlib's own would print a line of its own on each loss; the log says it once.
int SayNothing(Display*) { return 0; }

void QuitForTheLostDisplay(Display*, void*) {
  if (std::exchange(lost, true)) return;
  LogError("The connection to the display was lost; the game ends as on a quit");
  Application::Quit(kExitDisplayLost);
}

template <class Function>
Function* Look(void* library, const char* name) {
  return reinterpret_cast<Function*>(dlsym(library, name));
}

}  // namespace

// The handler that says nothing is the one for every display, and each library that opens one sets its own:
// so it is set again with each display watched.
void WatchForLostXDisplay(void* display) {
  if (!display) return;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  auto* setExitHandler = Look<decltype(XSetIOErrorExitHandler)>(xlib, "XSetIOErrorExitHandler");
  auto* setErrorHandler = Look<decltype(XSetIOErrorHandler)>(xlib, "XSetIOErrorHandler");
  if (setExitHandler && setErrorHandler) {
    setErrorHandler(SayNothing);
    setExitHandler(static_cast<Display*>(display), QuitForTheLostDisplay, nullptr);
  } else {
    LogWarning("This Xlib ends the game at once if the display goes away");
  }
  // SDL and the driver keep it loaded.
  dlclose(xlib);
}

void WatchForLostDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    WatchForLostXDisplay(info.info.x11.display);
}

bool DisplayWasLost() { return lost; }

}  // namespace engine
