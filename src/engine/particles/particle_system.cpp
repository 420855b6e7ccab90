/*
 * Steps and draws the particle systems. At the particle stage AdvanceAll walks the enabled systems
 * and advances those that aren't paused: live particles move first, then new ones are emitted,
 * then those that endWhere picks are removed. Stop actions follow in a second walk. Emission turns
 * time, bursts and distance into whole counts and carries the fractions over, and Spawn alone
 * enforces the limit. Drawing only reads this state.
 */
#include "engine/particles/particle_system.h"

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr float kLongestStep = 0.05f;  // seconds
constexpr float kShortestCycle = 0.01f;
constexpr float kLongestPath = 8;  // A longer move in one frame is a jump, and leaves no trace.

std::vector<Ref<ParticleSystem>>& EnabledSystems() {
  static std::vector<Ref<ParticleSystem>> systems;
  return systems;
}

// Each start takes the next of a fixed row of seeds, so that sounds and other looks cannot disturb it. The
// row begins afresh with the engine, so that a second start in one process plays as the first did.
uint32_t starts = 0;

uint32_t NextSeed() { return ++starts * 0x9E3779B9u; }

int TakeWhole(float& owed) {
  const int whole = FloorToInt(owed);
  owed -= static_cast<float>(whole);
  return whole;
}

class ParticleStepper final : public System {
  void Start() override { starts = 0; }
  void Run(Stage stage) override {
    if (stage == Stage::Particles) ParticleSystem::AdvanceAll(Clock::DeltaTime(), Clock::UnscaledDeltaTime());
  }
};
ENGINE_SYSTEM(ParticleStepper, 60);

}  // namespace

ENGINE_DESCRIBE(ParticleBurst) { ENGINE_FIELDS(time, count); }

ENGINE_DESCRIBE(ParticleSystem) {
  type.Base<Renderer>();
  ENGINE_FIELDS(duration, loop, playOnEnable, startDelay, rate, rateOverDistance, bursts, maxParticles,
                simulationSpeed, unscaledTime, stopAction, shape, radius, box, arc, lifetime, speed, size,
                aspect, rotation, spin, color, otherColor, worldSpace, drift, gravity, drag, orbit,
                sizeOverLife, colorOverLife, look, sprite, streak);
}

template <class Action>
void ParticleSystem::ForEachSystem(bool withChildren, Action action) {
  if (!withChildren) return action(*this);
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(/*includeInactive=*/true))
    action(*system);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // A system disabled and enabled again between two walks is still listed, and a second entry
  // would advance it twice a frame.
  if (!std::exchange(isListed, true)) EnabledSystems().emplace_back(this);
  randomState = NextSeed();
  if (playOnEnable) Restart();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  StopAndClear(/*withChildren=*/false);
  // A cleared system looks as if it had run out, so without this a walk under way could still
  // apply its stop action.
  owesStopAction = false;
}

// Leaves the live particles and the random state alone. Forgetting the last position keeps the way
// travelled while stopped from being filled with particles.
void ParticleSystem::Restart() {
  emitting = true;
  paused = false;
  owesStopAction = true;
  time = 0;
  owedByTime = 0;
  owedByDistance = 0;
  lastPosition.reset();
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    // The exchange comes first, so the pause ends in any case, and a system that was paused only
    // goes on from where it stood.
    if (!std::exchange(system.paused, false) && !system.emitting && system.IsActiveAndEnabled())
      system.Restart();
  });
}

void ParticleSystem::StopEmitting(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) { system.emitting = system.paused = false; });
}

void ParticleSystem::StopAndClear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) {
    system.emitting = system.paused = false;
    system.particles.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& system) { system.paused = true; });
}

void ParticleSystem::Simulate(float seconds, bool withChildren) {
  ForEachSystem(withChildren, [seconds](ParticleSystem& system) {
    for (float left = seconds; left > 0; left -= kLongestStep) system.Advance(std::min(left, kLongestStep));
  });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (emitting || !particles.empty()) return true;
  if (!withChildren) return false;
  return std::ranges::any_of(GetComponentsInChildren<ParticleSystem>(),
                             [](const ParticleSystem* system) { return system->IsAlive(false); });
}

void ParticleSystem::AdvanceAll(float scaledSeconds, float realSeconds) {
  std::vector<Ref<ParticleSystem>>& systems = EnabledSystems();
  std::erase_if(systems, [](const Ref<ParticleSystem>& system) {
    // The flag follows the outcome, so a system dropped here is added again by its next OnEnable.
    if (system) system->isListed = system->IsActiveAndEnabled();
    return !system || !system->isListed;
  });
  for (const Ref<ParticleSystem>& system : systems) {
    if (system->paused) continue;
    system->Advance((system->unscaledTime ? realSeconds : scaledSeconds) * system->simulationSpeed);
  }
  // By index, because the hooks of a deactivated object may enable more systems.
  for (size_t i = 0; i < systems.size(); ++i) {
    // An earlier stop action may have destroyed the system. This walk is separate because IsAlive
    // also asks the systems below, which may stand later in the list.
    if (systems[i]) systems[i]->ApplyStopAction();
  }
}

void ParticleSystem::ApplyStopAction() {
  if (stopAction == ParticleStopAction::None || !owesStopAction || IsAlive()) return;
  // Cleared before acting, because deactivation runs hooks that may start the system again, and
  // that start owes an action of its own.
  owesStopAction = false;
  if (stopAction == ParticleStopAction::Destroy) {
    Destroy(&Object());
  } else {
    Object().SetActive(false);
  }
}

void ParticleSystem::Advance(float seconds) {
  MoveParticles(seconds);
  if (emitting) AdvanceEmission(seconds);
  if (endWhere)
    std::erase_if(particles,
                  [this](const Particle& particle) { return endWhere(WorldPositionOf(particle)); });
}

void ParticleSystem::MoveParticles(float seconds) {
  if (particles.empty()) return;
  // Exponential, so that the damping doesn't depend on the step: two steps of 0.01 seconds slow as
  // much as one of 0.02.
  const float slowed = std::exp(-drag * seconds);
  const Vec2 hub = worldSpace ? Vec2(GetTransform().Position()) : Vec2(0);
  // One walk moves them and closes up behind those that ran out, keeping the order.
  auto kept = particles.begin();
  for (Particle& particle : particles) {
    particle.age += seconds;
    // Skipping leaves `kept` behind. Of four particles with the second dead, the third and fourth
    // move down one place and the erase drops the last.
    if (particle.age >= particle.lifetime) continue;
    particle.velocity = (particle.velocity + gravity * seconds) * slowed;
    particle.position += particle.velocity * seconds;
    particle.rotation += particle.spin * seconds;
    if (orbit != 0) {
      particle.position =
          Vec3(hub + Rotated(Vec2(particle.position) - hub, orbit * seconds), particle.position.z);
      particle.velocity = Vec3(Rotated(Vec2(particle.velocity), orbit * seconds), particle.velocity.z);
    }
    if (&*kept != &particle) *kept = particle;
    ++kept;
  }
  particles.erase(kept, particles.end());
}

// Emits what falls due from the old time up to, but not at, the new one.
void ParticleSystem::AdvanceEmission(float seconds) {
  // The first step counts even while time stands still, so that a hit's spark shows during the hit pause.
  if (time == 0) seconds = std::max(seconds, 1e-5f);
  const float cycle = std::max(duration, kShortestCycle);
  // Both ends count from the end of the delay. With a delay of 0.5, a step of 0.2 from time 0.4
  // covers 0 to 0.1; a step wholly inside the delay returns below.
  const float from = std::max(time - startDelay, 0.0f);
  time += seconds;
  const float to = loop ? time - startDelay : std::min(time - startDelay, cycle);
  if (to <= from) return;

  for (const ParticleBurst& burst : bursts) {
    // Counts how often the burst has come due strictly before t. For a burst at 0.25 in a cycle of
    // 1, t = 0.25 gives 0, 0.3 gives 1 and 1.3 gives 2. The clamp keeps a burst set later than one
    // cycle from firing early.
    const auto passedBefore = [&](float t) { return std::max(CeilToInt((t - burst.time) / cycle), 0); };
    Emit(burst.count * (passedBefore(to) - passedBefore(from)));
  }
  owedByTime += rate * (to - from);
  // At a rate of 10, steps of 0.016 seconds owe 0.16 each, so the first particle comes at the
  // seventh.
  Emit(TakeWhole(owedByTime));
  if (rateOverDistance > 0) EmitAlongPath();
  if (!loop && to >= cycle) emitting = false;
}

// Spreads the particles over the way since the last frame, so that a fast object leaves an even trace.
void ParticleSystem::EmitAlongPath() {
  const Vec3 position = GetTransform().Position();
  // The new position is stored even if the move proves to be a jump, so the next call measures
  // from there. The first call finds a way of zero.
  const Vec3 way = position - std::exchange(lastPosition, position).value_or(position);
  if (!(glm::length(way) < kLongestPath)) return;
  owedByDistance += rateOverDistance * glm::length(way);
  const int count = TakeWhole(owedByDistance);
  for (int i = 0; i < count; ++i) {
    Particle* particle = SpawnFromShape();
    // Four particles over 4 units are set back by 0, 1, 2 and 3. Local particles travel with the
    // object and need no spreading.
    if (particle && worldSpace)
      particle->position -= way * (static_cast<float>(i) / static_cast<float>(count));
  }
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && SpawnFromShape(); ++i) {
  }
}

Particle* ParticleSystem::EmitAt(Vec3 localPosition) {
  // The pointer leads into the particle vector, so use it before the next spawn, step or clear.
  return Spawn(localPosition, Rotated(Vec2(0, 1), (Draw01() - 0.5f) * arc));
}

Particle* ParticleSystem::SpawnFromShape() {
  const Vec2 direction = Rotated(Vec2(0, 1), (Draw01() - 0.5f) * arc);
  Vec2 position = direction * radius;
  // The root spreads particles evenly over the area: a draw of 0.25 lands at half the radius,
  // which encloses a quarter of the disc.
  if (shape == EmitterShape::Disc) position *= std::sqrt(Draw01());
  if (shape == EmitterShape::Box) {
    position.x = (Draw01() - 0.5f) * box.x;
    position.y = (Draw01() - 0.5f) * box.y;
  }
  return Spawn(Vec3(position, 0), direction);
}

Particle* ParticleSystem::Spawn(Vec3 localPosition, Vec2 direction) {
  if (std::ssize(particles) >= maxParticles) return nullptr;
  Particle& particle = particles.emplace_back();
  particle.position = localPosition;
  particle.velocity = Vec3(direction * DrawFrom(speed), 0) + drift;
  // Progress divides by the lifetime, so it must not be zero.
  particle.lifetime = std::max(DrawFrom(lifetime), 1e-4f);
  particle.size = DrawFrom(size);
  particle.rotation = DrawFrom(rotation);
  particle.spin = DrawFrom(spin);
  particle.color = otherColor ? Lerp(color, *otherColor, Draw01()) : color;
  // World particles take the object's transform once, at birth, drift included; local ones get it
  // from the matrix in Draw. The absolute value keeps a mirrored object from giving a negative
  // size.
  if (worldSpace) {
    const Transform& transform = GetTransform();
    particle.position = transform.TransformPoint(localPosition);
    particle.velocity = transform.TransformVector(particle.velocity);
    particle.size *= std::abs(transform.WorldScale().x);
    particle.rotation += transform.Angle();
  }
  return &particle;
}

float ParticleSystem::Draw01() {
  randomState = randomState * 747796405u + 2891336453u;
  const uint32_t mixed = ((randomState >> ((randomState >> 28) + 4)) ^ randomState) * 277803737u;
  // The top 24 bits over 2 to the 24th fit a float exactly, so the result can be 0 but never 1.
  return static_cast<float>((mixed ^ (mixed >> 22)) >> 8) / (1 << 24);
}

Vec3 ParticleSystem::WorldPositionOf(const Particle& particle) const {
  return worldSpace ? particle.position : GetTransform().TransformPoint(particle.position);
}

float ParticleSystem::CurrentSizeOf(const Particle& particle) const {
  return sizeOverLife ? particle.size * sizeOverLife->Evaluate(particle.Progress()) : particle.size;
}

void ParticleSystem::Draw(Batch& batch) {
  if (particles.empty() || (look == ParticleLook::Mesh && !mesh)) return;
  const glm::mat4 space = worldSpace ? glm::mat4(1) : GetTransform().WorldMatrix();
  const Sprite& picture = sprite ? *sprite : Sprite::White();
  for (const Particle& particle : particles) {
    Vec2 extent = aspect * CurrentSizeOf(particle);
    Vec2 up = Rotated(Vec2(0, 1), particle.rotation);
    // A streak at rest keeps its own rotation, since it has no direction and the division would be
    // by zero.
    if (const float pace = glm::length(Vec2(particle.velocity)); look == ParticleLook::Streak && pace > 0) {
      up = Vec2(particle.velocity) / pace;
      extent.y += pace * streak;
    }
    // The first column is `up` turned a quarter clockwise, so (0, 1) gives (1, 0); the last column
    // places the particle.
    batch.SetTransform(space * glm::mat4(Vec4(up.y * extent.x, -up.x * extent.x, 0, 0),
                                         Vec4(up * extent.y, 0, 0), Vec4(0, 0, 1, 0),
                                         Vec4(particle.position, 1)));
    const Color tint =
        colorOverLife ? particle.color * colorOverLife->Evaluate(particle.Progress()) : particle.color;
    if (look == ParticleLook::Mesh) {
      batch.AddMesh(*mesh, sprite ? &picture : nullptr, tint);
    } else {
      batch.AddSprite(picture, -picture.pivot, Vec2(1) - picture.pivot, tint);
    }
  }
}

}  // namespace engine
