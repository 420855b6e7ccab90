#include <gtest/gtest.h>

#include "engine/core/application.h"

namespace engine {
namespace {

TEST(WindowTest, WithoutOpenGLES3TheStartFailsSayingSo) {
  setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);  // The driver then offers no more than that.
  ApplicationConfig config{
      .version = "1.0.0",
      .dataDir = std::filesystem::temp_directory_path(),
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
}

}  // namespace
}  // namespace engine
