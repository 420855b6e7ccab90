/*
 * Starts the engine on a driver held to OpenGL ES 2 and expects a StartupError whose message names
 * the version needed and stays on one line.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/application.h"

namespace engine {
namespace {

TEST(WindowTest, WithoutOpenGLES3TheStartFailsSayingSo) {
  setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);  // The driver then offers no more than that.
  std::string folder = std::filesystem::temp_directory_path() / "duskmere-window-XXXXXX";
  // Replaces the X's inside the string itself, so `folder` names the new directory from here on.
  ASSERT_TRUE(mkdtemp(folder.data()));
  ApplicationConfig config{
      .version = "1.0.0",
      .dataDir = folder,
      .contentDir = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content",
      .offscreen = true};
  try {
    Application::Start(std::move(config));
    ADD_FAILURE() << "it started";
  } catch (const StartupError& error) {
    const std::string_view message = error.what();
    EXPECT_NE(message.find("needs OpenGL ES 3"), message.npos) << message;
    EXPECT_EQ(message.find('\n'), message.npos) << message;
  }
  Application::Stop();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
