/*
 * Plugs SDL virtual joysticks into a running engine and checks what its pads report from arrival
 * to removal. The fixture keeps the device index, and Handle turns it into the joystick whose
 * controls the tests set; the tests take a Step before they expect a new value in a pad. The
 * derived fixture differs by one flag, which plugs the pad in during Configure.
 */
#include "engine/platform/gamepad.h"

#include <SDL.h>

#include "support/engine_test.h"

namespace engine {
namespace {

// SDL's virtual joystick stands in for a pad: the engine opens it as it would a real one.
class VirtualGamepadTest : public EngineTest {
 protected:
  void Configure(ApplicationConfig& config) override {
    config.offscreen = true;
    // An offscreen window never has the focus, without which SDL holds a pad's input back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A virtual device can be attached only once the joystick subsystem runs, and Attach may
    // follow at once.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    if (plugBeforeStart) Attach();
  }

  void TearDown() override {
    // The engine goes down while SDL still works; SDL_Quit then ends the joystick subsystem
    // started in Configure too.
    EngineTest::TearDown();
    SDL_Quit();
  }

  void Attach() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
  }

  // The engine's own handle, which the virtual controls are set through.
  SDL_Joystick* Handle() const { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }

  bool plugBeforeStart = false;
  // A device index, not an instance id: -1 until a joystick is attached, and stale once it is
  // detached.
  int index = -1;
};

TEST_F(VirtualGamepadTest, APadPluggedInIsReadAndOnePulledOutIsHarmless) {
  std::vector<std::string> events;
  Gamepads::OnAttached().Subscribe([&](const auto& pad) { events.push_back("attached " + pad->Name()); });
  Gamepads::OnDetached().Subscribe([&](const auto& pad) { events.push_back("detached " + pad->Name()); });
  Step(2);
  EXPECT_EQ(Gamepads::Active(), nullptr);

  Attach();
  Step();
  ASSERT_EQ(Gamepads::All().size(), 1u);
  // Holding the pointer keeps the pad alive after it leaves the list, so it can still be
  // questioned below.
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  ASSERT_TRUE(pad && pad->IsKnown());
  ASSERT_TRUE(Handle());
  SDL_JoystickSetVirtualButton(Handle(), SDL_CONTROLLER_BUTTON_A, 1);
  // SDL counts a stick's y downwards, so -32767 is fully up, which the pad reports as +1.
  SDL_JoystickSetVirtualAxis(Handle(), SDL_CONTROLLER_AXIS_LEFTY, -32767);
  Step();
  EXPECT_TRUE(pad->Get(GamepadControl::Action1).WentDown());
  EXPECT_FLOAT_EQ(pad->Get(GamepadControl::LeftStickY).value, 1);
  // Nothing changes before this step: the button stays pressed, but its press is no longer new.
  Step();
  EXPECT_TRUE(pad->Get(GamepadControl::Action1).IsPressed());
  EXPECT_FALSE(pad->Get(GamepadControl::Action1).WentDown());
  pad->Vibrate(1, 0.5f);

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  Step(2);
  EXPECT_FALSE(pad->IsAttached());
  EXPECT_FALSE(pad->Get(GamepadControl::Action1).IsPressed());
  EXPECT_EQ(pad->Get(GamepadControl::LeftStickY).value, 0);
  pad->Vibrate(1, 1);
  EXPECT_TRUE(Gamepads::All().empty());
  EXPECT_EQ(Gamepads::Active(), nullptr);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[0].starts_with("attached ")) << events[0];
  EXPECT_TRUE(events[1].starts_with("detached ")) << events[1];
}

TEST_F(VirtualGamepadTest, APadWithoutAProfileGivesItsRawControls) {
  index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 5, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  Step();
  const std::shared_ptr<Gamepad> pad = Gamepads::Active();
  ASSERT_TRUE(pad);
  ASSERT_FALSE(pad->IsKnown());
  SDL_JoystickSetVirtualButton(Handle(), 4, 1);
  SDL_JoystickSetVirtualHat(Handle(), 0, SDL_HAT_LEFT);
  SDL_JoystickSetVirtualAxis(Handle(), 2, -32768);
  Step();
  EXPECT_EQ(pad->RawButtonCount(), 5 + 4);
  EXPECT_EQ(pad->RawAnalogCount(), 3);
  EXPECT_TRUE(pad->Get(GamepadControl::Button0 + 4).IsPressed());
  // A hat reads as four buttons after the real ones: with 5 buttons its left, fourth of the four,
  // is 5 + 3 = 8.
  EXPECT_TRUE(pad->Get(GamepadControl::Button0 + 5 + 3).IsPressed());  // the hat's left
  EXPECT_FALSE(pad->Get(GamepadControl::Button0 + 5).IsPressed());
  EXPECT_FLOAT_EQ(pad->Get(GamepadControl::Analog0 + 2).value, -1);
}

class PresentGamepadTest : public VirtualGamepadTest {
 protected:
  PresentGamepadTest() { plugBeforeStart = true; }
};

TEST_F(PresentGamepadTest, APadPresentAtStartIsAnnounced) {
  int attached = 0;
  Gamepads::OnAttached().Subscribe([&](const auto&) { ++attached; });
  Step(2);
  EXPECT_EQ(Gamepads::All().size(), 1u);
  EXPECT_EQ(attached, 1);
}

}  // namespace
}  // namespace engine
