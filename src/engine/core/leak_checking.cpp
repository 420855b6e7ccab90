// How the sanitized build is checked for leaks: the game itself as well as its tests.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)

// Libraries stay loaded until the process ends. The drivers that the window and the sound open are let go at
// shutdown, and the checker, finding blocks that only their data pointed at, would then report them.
extern "C" int dlclose(void*) { return 0; }

// Font matching keeps a few blocks of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

#endif
#endif
