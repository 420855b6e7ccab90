/*
 * Checks which window a WindowStack gives the keys to while windows are pushed, pushed again and
 * destroyed. The checks build on one another, and destroyed windows drop out of the stack without
 * being removed from it by hand.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_rect.h"
#include "sdk/kit/ui/ui_parts.h"
#include "support/engine_test.h"

namespace sdk {
namespace {

class WindowStackTest : public engine::EngineTest {
 protected:
  static engine::Component& Window() {
    return *Spawn(R"({"components": [{"type": "UIRect"}]})").GetComponent<engine::UIRect>();
  }
};

TEST_F(WindowStackTest, TheWindowShownLastThatStillExistsTakesTheKeys) {
  WindowStack stack;
  EXPECT_EQ(stack.Top(), nullptr);
  engine::Component& first = Window();
  engine::Component& second = Window();
  stack.Push(first);
  stack.Push(second);
  EXPECT_TRUE(stack.IsTop(second));
  EXPECT_FALSE(stack.IsTop(first));

  // Shown again, the first comes back on top, once.
  stack.Push(first);
  EXPECT_TRUE(stack.IsTop(first));
  int count = 0;
  // The condition stays false for two windows, so Any goes through the whole stack. A second entry
  // for the first window would bring a third call and a true result.
  EXPECT_FALSE(stack.Any([&](const engine::Component&) { return ++count > 2; }));
  EXPECT_EQ(count, 2);

  // Destroyed, it hands the keys to the one beneath.
  engine::Destroy(&first.Object());
  Step();
  EXPECT_TRUE(stack.IsTop(second));
  engine::Destroy(&second.Object());
  Step();
  EXPECT_EQ(stack.Top(), nullptr);
  EXPECT_FALSE(stack.Any([](const engine::Component&) { return true; }));
}

}  // namespace
}  // namespace sdk
