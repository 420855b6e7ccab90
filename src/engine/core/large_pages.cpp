#include "engine/core/large_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {
namespace {

// The C library reads its allocator's settings only as a program starts.
constexpr const char* kSettings = "GLIBC_TUNABLES";
constexpr std::string_view kLargePages = "glibc.malloc.hugetlb=1";

}  // namespace

void UseLargeHeapPages(char** argv) {
#if defined(__linux__) && defined(__GLIBC__)
  const char* present = std::getenv(kSettings);
  std::string settings = present ? present : "";
  // Set already, by this start or by whoever started it: as it stands.
  if (settings.find("glibc.malloc.hugetlb") != std::string::npos) return;
  settings += settings.empty() ? "" : ":";
  settings += kLargePages;
  if (setenv(kSettings, settings.c_str(), 1) != 0) return;
  execv("/proc/self/exe", argv);
  // Without /proc it runs on as it is, on small pages.
  if (present) {
    setenv(kSettings, present, 1);
  } else {
    unsetenv(kSettings);
  }
#else
  (void)argv;
#endif
}

}  // namespace engine
