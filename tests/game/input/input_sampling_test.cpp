// Reading the devices each frame allocates nothing, whichever of them is in use.
#include "engine/platform/devices.h"
#include "game/input/input_controller.h"
#include "game/ui/menu_test.h"
#include "support/allocations.h"

namespace game {
namespace {

class InputSampling : public MenuTest {
 protected:
  // A second of a key held and the mouse moved and scrolled, on the title menu, where neither does anything.
  static void Fiddle() {
    InjectInput::Key(KeyCode::F7, true);
    for (int frame = 0; frame < 60; ++frame) {
      InjectInput::MouseMove({100.f + static_cast<float>(frame), 200});
      if (frame % 10 == 0) InjectInput::Wheel({0, 0.01f});
      Step();
    }
    InjectInput::Key(KeyCode::F7, false);
    Step();
  }
};

TEST_F(InputSampling, FramesOfKeysAndMouseAllocateNothing) {
  Fiddle();  // the injected events' queue reaches its size
  EXPECT_EQ(engine::CountAllocations([] { Fiddle(); }), 0);
  EXPECT_EQ(engine::CountAllocations([] { Step(30); }), 0);
}

}  // namespace
}  // namespace game
