#include "packager/packager.h"

namespace packager {
namespace {

std::map<std::string, void (*)(Package&)>& Steps() {
  static std::map<std::string, void (*)(Package&)> steps;
  return steps;
}

}  // namespace

Step::Step(const char* name, void (*run)(Package&)) { Steps()[name] = run; }

}  // namespace packager

int main(int argc, char** argv) {
  if (argc != 3) {
    fmt::print(stderr, "usage: packager CONTENT_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    packager::Package package(argv[1], argv[2]);
    for (const auto& [name, run] : packager::Steps()) run(package);
    package.Finish();
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "error: {}\n", error.what());
    return 1;
  }
}
