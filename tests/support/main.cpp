// Runs every test in a process of its own, as CTest does, because the game keeps process-wide state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The names of the tests that the filter picks, from a run of this program that only lists them.
std::vector<std::string> PickedTests() {
  std::vector<std::string> names;
  setenv("GTEST_FILTER", GTEST_FLAG_GET(filter).c_str(), 1);
  FILE* listing = popen("/proc/$PPID/exe --gtest_list_tests", "r");
  std::string suite;
  for (char line[1024], word[1024]; std::fgets(line, sizeof line, listing);) {
    if (std::sscanf(line, "%1023s", word) != 1) continue;
    if (line[0] == ' ') {
      names.push_back(suite + word);
    } else {
      suite = word;
    }
  }
  pclose(listing);
  return names;
}

bool PassesAlone(const std::string& test) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    GTEST_FLAG_SET(filter, test);
    std::exit(RUN_ALL_TESTS());
  }
  int status = 1;
  waitpid(child, &status, 0);
  if (status != 0) fmt::print("FAILED {}{}\n", test, WIFSIGNALED(status) ? " (crashed)" : "");
  return status == 0;
}

}  // namespace

int main(int argc, char** argv) {
  GTEST_FLAG_SET(brief, true);
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const std::vector<std::string> tests = PickedTests();
  if (tests.size() <= 1) return RUN_ALL_TESTS();
  const size_t passed = std::ranges::count_if(tests, PassesAlone);
  fmt::print("{} passed, {} failed\n", passed, tests.size() - passed);
  return passed == tests.size() ? 0 : 1;
}
