/*
 * Plays the same scene twice, once headless and once with offscreen drawing, and demands identical
 * numbers from both. Play builds an animated skeleton, a particle system and a text layout, lets
 * them run, and flattens what game code could read from them into one list of floats. The
 * application is stopped and started between the two runs, so each begins from a fresh start.
 */
#include "engine/animation/skeleton_animation.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/ui_rect.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using Readings = std::vector<float>;

class HeadlessTest : public EngineTest {
 protected:
  // What play can see of a skeleton on two tracks, random particles and a laid-out column, after a while.
  static Readings Play() {
    auto& rig = *Spawn(R"({"components": [{"type": "SkeletonAnimation",
      "skeletonAsset": "Monsters/SluiceWarden.asset", "initialAnimation": "Walk"}]})")
                     .GetComponent<SkeletonAnimation>();
    // The second track is mixed in at 0.6 over Walk, so blending is part of the comparison as
    // well.
    rig.State().SetAnimation(1, "ReadyAttack", /*loop=*/true)->alpha = 0.6f;
    int events = 0;
    rig.State().onEvent.Subscribe([&](TrackEntry&, const TimedEvent&) { ++events; });
    auto& sparks = *Spawn(R"({"components": [{"type": "ParticleSystem", "loop": true, "rate": 30,
      "bursts": [[0, 12]], "lifetime": [0.5, 2], "speed": [1, 4], "shape": "Disc", "radius": 1,
      "gravity": -2, "drag": 0.3}]})")
                        .GetComponent<ParticleSystem>();
    SceneObject& canvas = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
    {"name": "Column", "components": [{"type": "UIRect", "size": [300, 0]}, {"type": "ContentFitter", "height": true},
        {"type": "ColumnLayout", "padding": [8, 8, 8, 8], "spacing": 4, "stretch": true}], "children": [
      {"components": [{"type": "UIRect"}, {"type": "Label", "text": "Carry the <b>ember</b> through the flooded halls"}]},
      {"components": [{"type": "UIRect"}, {"type": "Label", "text": "带着余烬穿过被淹没的大厅，不要让潮水把它熄灭"}]}]}]})");
    StepSeconds(2.5f);

    // The event count goes first, where the test reads it as headless[0]. The particle count
    // follows, so a differing number of particles shows in its own entry.
    Readings readings{float(events), float(sparks.Particles().size())};
    for (int bone = 0; bone < int(rig.Data().bones.size()); ++bone) {
      const Affine2& placement = rig.GetSkeleton().BonePlacement(bone);
      readings.insert(readings.end(), {placement.origin.x, placement.origin.y});
    }
    for (const Particle& particle : sparks.Particles()) {
      const Vec3 at = sparks.WorldPositionOf(particle);
      readings.insert(readings.end(), {at.x, at.y, sparks.CurrentSizeOf(particle)});
    }
    for (const UIRect* rect : canvas.GetComponentsInChildren<UIRect>()) {
      readings.insert(readings.end(), {rect->Size().x, rect->Size().y});
    }
    return readings;
  }
};

TEST_F(HeadlessTest, SkeletonsParticlesAndLayoutComeOutAsTheyDoWhenDrawn) {
  const Readings headless = Play();
  // The configuration is copied before Stop and changed in two fields, so both runs share all
  // other settings.
  ApplicationConfig config = Application::Config();
  config.headless = false;
  config.offscreen = true;
  Application::Stop();
  Application::Start(config);
  ASSERT_FALSE(Application::IsHeadless());
  const Readings drawn = Play();
  // Guards against two nearly empty lists that would agree without proving anything.
  ASSERT_GT(headless.size(), 40u);
  EXPECT_GT(headless[0], 0);
  // The floats are compared exactly, without tolerance. That also needs the random particles to
  // draw the same numbers after each start.
  EXPECT_EQ(headless, drawn);
}

}  // namespace
}  // namespace engine
