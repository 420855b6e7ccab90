// How the sanitized build is checked for leaks: the game itself as well as its tests.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)

// Libraries stay loaded until the process ends. The drivers that the window and the sound open are let go at
// shutdown, and the checker, finding blocks that only their data pointed at, would then report them.
extern "C" int dlclose(void*) { return 0; }

// Font matching keeps a few blocks of its own for the life of the process, and so does the web view's browser
// (GTK, its object system and D-Bus, the script engine), which is started once and never torn down.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libgio-2.0.so\n"
         "leak:libdbus-1.so\n"
         "leak:libgtk-3.so\n"
         "leak:libgdk-3.so\n"
         "leak:libwebkit2gtk-4.1.so\n"
         "leak:libjavascriptcoregtk-4.1.so\n"
         "leak:libsoup-3.0.so\n";
}

// The list of suppressions used would be printed at exit, and a start that fails writes one line, not a
// table.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

#endif
#endif
