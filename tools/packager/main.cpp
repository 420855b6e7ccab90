#include "engine/core/files.h"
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

// The cache's size, in bytes: the results of a dozen packagers.
constexpr std::uintmax_t kCacheLimit = std::uintmax_t{1} << 30;

// With a cache folder, the slow results go there, under the identity that the file holds; without, into a
// cache of the output's own beside it.
int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    fmt::print(stderr, "usage: packager CONTENT_FOLDER OUTPUT_FOLDER [CACHE_FOLDER IDENTITY_FILE]\n");
    return 2;
  }
  try {
    std::string identity;
    engine::Path cache = engine::Path(argv[2]).concat("-cache");
    if (argc == 5) {
      cache = argv[3];
      const std::optional<std::string> text = engine::ReadTextFile(argv[4]);
      if (!text || text->empty()) throw std::runtime_error(fmt::format("cannot read {}", argv[4]));
      identity = *text;
    }
    packager::Package package(argv[1], argv[2], cache, identity);
    for (const auto& [name, run] : packager::Steps()) run(package);
    package.Finish(kCacheLimit);
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "error: {}\n", error.what());
    return 1;
  }
}
