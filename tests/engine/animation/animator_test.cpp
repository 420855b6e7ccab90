/*
 * Spawns an object whose Animator declares one parameter of each kind, then reads, overwrites and
 * adds parameters. A setter may create a name that is not there yet, but from then on the kind is
 * fixed: a setter of another kind reports an error and leaves the value alone, and a getter of
 * another kind answers zero or false.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class AnimatorTest : public EngineTest {};

// A parameter keeps the kind that its template or its first setting gave it.
TEST_F(AnimatorTest, ParametersKeepTheirKind) {
  Animator& animator = *Spawn(R"({"name": "Gate", "components": [{"type": "Animator",
      "integers": {"Blend": 2}, "floats": {"Speed": 0.5}, "flags": {"Open": true}, "states": [{"name": "Idle"}]}]})")
                            .GetComponent<Animator>();
  EXPECT_EQ(animator.GetInteger("Blend"), 2);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
  EXPECT_TRUE(animator.GetBool("Open"));
  EXPECT_EQ(animator.GetInteger("Missing"), 0);

  animator.SetInteger("Blend", -4);
  animator.SetFloat("Weight", 1.5f);  // made by setting it
  animator.SetBool("Open", false);
  EXPECT_EQ(animator.GetInteger("Blend"), -4);
  EXPECT_FLOAT_EQ(animator.GetFloat("Weight"), 1.5f);
  EXPECT_FALSE(animator.GetBool("Open"));

  // Both errors are announced before the calls that cause them, and the reads that follow show
  // that the refused calls changed nothing.
  ExpectError("Gate: the parameter Blend is of the kind int, not float");
  ExpectError("Gate: the parameter Weight is of the kind float, not bool");
  animator.SetFloat("Blend", 9);
  animator.SetBool("Weight", true);
  EXPECT_EQ(animator.GetInteger("Blend"), -4);
  EXPECT_FLOAT_EQ(animator.GetFloat("Blend"), 0);
  EXPECT_FALSE(animator.GetBool("Weight"));
}

}  // namespace
}  // namespace engine
