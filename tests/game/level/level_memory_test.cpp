// What a long run costs in memory: each level lets go of what the next does not share.
#include <cstdio>
#include <fstream>
#include <span>
#include <string>

#include "game/level/level_entry.h"
#include "game/level/level_play.h"

namespace game {
namespace {

// The resident size of the process, in kibibytes.
long ResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

using LevelMemory = LevelPlay;

// The address checker keeps every freed block in quarantine and pads every live one, so sizes mean nothing
// there.
constexpr bool kMemoryIsChecked =
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// Through all three chapters, bosses included, twice. A loaded asset stays for the life of the program, so
// the first time round gathers every kind that the ten levels place, and the items spread over every level
// place more kinds than one level shows; the second time round finds them all loaded, and whatever a level
// failed to let go of would pile up there ten times over.
TEST_F(LevelMemory, TenLevelLoadsAgainHoldLittleMoreThanTheFirstTen) {
  if (kMemoryIsChecked) GTEST_SKIP() << "resident sizes mean nothing under the address checker";
  const int levels[] = {101, 102, 103, 104, 201, 202, 203, 204, 301, 302};
  // Measured once the last level plays, its loading screen gone.
  const auto playAll = [&] {
    for (const int level : levels) {
      if (!EnterLevel(level, 1)) return false;
    }
    StepSeconds(1);
    return true;
  };
  ASSERT_TRUE(playAll());
  const long afterTen = ResidentKib();
  ASSERT_TRUE(playAll());
  const long afterTwenty = ResidentKib();
  std::printf("resident after ten levels %ld KiB, after ten more %ld KiB\n", afterTen, afterTwenty);
  EXPECT_LE(afterTwenty, afterTen + afterTen / 20);
}

}  // namespace
}  // namespace game
