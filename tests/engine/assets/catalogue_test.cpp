#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/core/application.h"

namespace engine {
namespace {

// The catalogue is read while the rest of the start goes on; a missing or damaged one still stops the start,
// and says why.
TEST(CatalogueTest, AMissingOrDamagedCatalogueStopsTheStart) {
  // A folder of its own: the release and the sanitizers' tests may run this at the same moment.
  std::string folder = std::filesystem::temp_directory_path() / "duskmere-catalogue-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder.data()));
  const Path content = Path(folder) / "content";
  for (const char* catalogue : {"", "[{\"address\": 3"}) {
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content);
    if (*catalogue) std::ofstream(content / Assets::kCatalogueFile) << catalogue;
    try {
      Application::Start(
          {.version = "1.0.0", .dataDir = content / "data", .contentDir = content, .headless = true});
      ADD_FAILURE() << "it started with the catalogue " << catalogue;
    } catch (const StartupError& error) {
      EXPECT_NE(std::string_view(error.what()).find("no packaged content"), std::string_view::npos)
          << error.what();
    }
    Application::Stop();
    EXPECT_TRUE(Assets::All().empty());
  }
  std::filesystem::remove_all(content);

  Application::Start({.version = "1.0.0",
                      .dataDir = Path(folder) / "data",
                      .contentDir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content",
                      .headless = true});
  EXPECT_FALSE(Assets::All().empty());
  EXPECT_NE(Assets::Find(Assets::All().front().address), nullptr);
  Application::Stop();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
