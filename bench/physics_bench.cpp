// The yardstick of the other benchmarks: one step of a bare physics world, with nothing of the game in it.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <random>

namespace game {
namespace {

constexpr float kStep = 1.f / 60;
constexpr float kAreaPerCircle = 4;  // square metres, whatever the number, so that both sizes are as crowded

// N circles bouncing inside a square, and 5N sensors sweeping small circles across it as bullets would.
std::unique_ptr<b2World> BareWorld(int circles) {
  auto world = std::make_unique<b2World>(b2Vec2(0, 0));
  const float side = std::sqrt(kAreaPerCircle * static_cast<float>(circles));
  std::mt19937 random(1);
  std::uniform_real_distribution<float> along(1, side - 1), speed(-3, 3);

  b2BodyDef wallDef;
  b2Body* walls = world->CreateBody(&wallDef);
  // Clockwise: a chain stops what comes from its right, which is then the inside.
  const b2Vec2 corners[4] = {{0, 0}, {0, side}, {side, side}, {side, 0}};
  b2ChainShape outline;
  outline.CreateLoop(corners, 4);
  walls->CreateFixture(&outline, 0);

  b2CircleShape round;
  round.m_radius = 0.3f;
  b2FixtureDef solid;
  solid.shape = &round;
  solid.density = 1;
  solid.friction = 0;
  solid.restitution = 1;
  for (int i = 0; i < circles; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {along(random), along(random)};
    def.linearVelocity = {speed(random), speed(random)};
    def.fixedRotation = true;
    world->CreateBody(&def)->CreateFixture(&solid);
  }

  b2CircleShape small;
  small.m_radius = 0.15f;
  small.m_p = {0.5f, 0};  // off the centre, so that turning sweeps it around
  b2FixtureDef sensor;
  sensor.shape = &small;
  sensor.isSensor = true;
  for (int i = 0; i < 5 * circles; ++i) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position = {along(random), along(random)};
    def.angularVelocity = speed(random) * 2;
    world->CreateBody(&def)->CreateFixture(&sensor);
  }
  return world;
}

void BarePhysics(benchmark::State& state) {
  const std::unique_ptr<b2World> world = BareWorld(static_cast<int>(state.range(0)));
  for (int i = 0; i < 600; ++i) world->Step(kStep, 8, 3);
  for (auto _ : state) world->Step(kStep, 8, 3);
  state.counters["contacts"] = world->GetContactCount();
}
BENCHMARK(BarePhysics)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
