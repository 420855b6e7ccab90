/*
 * Tests particle systems spawned from JSON, advancing them either directly with Simulate or
 * through the engine's steps, then checking particle counts, positions and the owner's active
 * state.
 */
#include "engine/particles/particle_system.h"

#include "support/engine_test.h"

namespace engine {
namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  // `members` is spliced in after the type, so it must be a non-empty list of JSON members without
  // outer braces. The doubled braces are fmt's escapes for single ones.
  static ParticleSystem& Make(std::string_view members) {
    return *Spawn(fmt::format(R"({{"components": [{{"type": "ParticleSystem", {}}}]}})", members))
                .GetComponent<ParticleSystem>();
  }
};

TEST_F(ParticleSystemTest, EmitsEachBurstOncePerCycleWhateverTheStep) {
  for (const float step : {0.007f, 0.05f, 2.45f}) {
    // By 2.45 s the first burst has come at 0, 1 and 2 (9 particles), the second at 0.5 and 1.5
    // (4), and the rate has given 24 whole ones of 24.5. A lifetime of 9 s keeps all 37 alive to
    // be counted. The step of 2.45 crosses several cycles in one call.
    ParticleSystem& system =
        Make(R"("loop": true, "bursts": [[0, 3], [0.5, 2]], "rate": 10, "lifetime": [9, 9])");
    while (system.Time() < 2.449f) system.Simulate(std::min(step, 2.45f - system.Time()));
    EXPECT_EQ(system.Particles().size(), 3 * 3 + 2 * 2 + 24) << step;
  }
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAndLocalOnesFollow) {
  for (const bool worldSpace : {true, false}) {
    ParticleSystem& system = Make(fmt::format(R"("bursts": [[0, 1]], "worldSpace": {})", worldSpace));
    Step();
    system.GetTransform().SetPosition(Vec2(4, 0));
    EXPECT_EQ(system.WorldPositionOf(system.Particles()[0]).x, worldSpace ? 0 : 4);
  }
}

TEST_F(ParticleSystemTest, FinishesItsParticlesBeforeItsStopActionAndPlaysAgainWhenReactivated) {
  ParticleSystem& system =
      Make(R"("loop": true, "rate": 30, "lifetime": [0.5, 0.5], "stopAction": "Deactivate")");
  StepSeconds(1);
  system.StopEmitting();
  StepSeconds(0.3f);
  // The last particles are about 0.3 s old here, short of their 0.5 s; after the next 0.3 s all
  // have expired.
  EXPECT_TRUE(system.IsAlive());
  StepSeconds(0.3f);
  EXPECT_FALSE(system.Object().IsActive());

  system.Object().SetActive(true);
  StepSeconds(0.2f);
  // 30 a second for 0.2 s gives 6, with one either way for where the steps fall.
  EXPECT_NEAR(system.Particles().size(), 6, 1);
}

// Particles that come to be where the system's test picks, born there or moved there, are gone by the end of
// the step that brought them, so that none of them is drawn.
TEST_F(ParticleSystemTest, NoParticleOutlivesTheStepThatBringsItWhereItsTestEndsIt) {
  ParticleSystem& system = Make(
      R"("loop": true, "rate": 600, "shape": "Box", "box": [10, 10], "drift": [3, 0, 0], "lifetime": [2, 2], "worldSpace": true)");
  system.endWhere = [](Vec3 position) { return position.x > 1; };
  size_t seen = 0;
  for (int step = 0; step < 60; ++step) {
    Step();
    seen += system.Particles().size();
    for (const Particle& particle : system.Particles()) ASSERT_LE(system.WorldPositionOf(particle).x, 1);
  }
  // Sums the counts of all steps, so that the loop above cannot pass merely for lack of particles.
  EXPECT_GT(seen, 1000u) << "the rest of the box still shows";
  // Without the test, particles past 1 must show after a single step, which proves that it alone
  // kept them away.
  system.endWhere = nullptr;
  Step();
  EXPECT_TRUE(std::ranges::any_of(
      system.Particles(), [&](const Particle& particle) { return system.WorldPositionOf(particle).x > 1; }));
}

}  // namespace
}  // namespace engine
