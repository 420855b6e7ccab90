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

// Through all three chapters, bosses included: what the first level has is what the tenth needs.
TEST_F(LevelMemory, TenLevelLoadsHoldLittleMoreThanOne) {
  if (kMemoryIsChecked) GTEST_SKIP() << "resident sizes mean nothing under the address checker";
  const int levels[] = {101, 102, 103, 104, 201, 202, 203, 204, 301, 302};
  // Measured once each level plays, its loading screen gone.
  ASSERT_TRUE(EnterLevel(levels[0], 1));
  StepSeconds(1);
  const long afterOne = ResidentKib();
  for (const int level : std::span(levels).subspan(1)) ASSERT_TRUE(EnterLevel(level, 1)) << level;
  StepSeconds(1);
  const long afterTen = ResidentKib();
  std::printf("resident after one level %ld KiB, after ten %ld KiB\n", afterOne, afterTen);
  EXPECT_LE(afterTen, afterOne + afterOne / 10);
}

}  // namespace
}  // namespace game
