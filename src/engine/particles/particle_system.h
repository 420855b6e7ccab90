#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/curve.h"
#include "engine/particles/particle.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// Where particles are born: on a disc, on its rim, or in a box.
ENGINE_ENUM(EmitterShape, Disc, Ring, Box);
// Quad keeps its own rotation; Streak points along its velocity; Mesh draws the system's mesh.
ENGINE_ENUM(ParticleLook, Quad, Streak, Mesh);
// What happens to the object once the system and those below it have run out.
ENGINE_ENUM(ParticleStopAction, None, Deactivate, Destroy);

struct ParticleBurst {
  ENGINE_RECORD(ParticleBurst)

  float time = 0;
  int count = 1;
};

// Emits, moves and draws particles (docs/formats/particles.md). It runs the same without a display and draws
// on random numbers of its own, so its particles may take part in play.
//
// Pairs of numbers are ranges that each particle draws from. Sizes and speeds follow the object's scale.
class ParticleSystem final : public Renderer {
  ENGINE_CLASS(ParticleSystem)

  // Starts emitting from time 0 unless it is emitting already, and ends a pause.
  void Play(bool withChildren = true);
  // The live particles finish.
  void StopEmitting(bool withChildren = true);
  // Stops emitting and removes every particle.
  void StopAndClear(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Advances at once, paused or not.
  void Simulate(float seconds, bool withChildren = true);

  // These work whether or not it is playing.
  void Emit(int count = 1);
  // The position is in the object's space. The answer may be changed; it is null when the system is full.
  Particle* EmitAt(Vec3 localPosition);

  bool IsEmitting() const { return emitting; }
  bool IsPaused() const { return paused; }
  // Emitting, or with live particles.
  bool IsAlive(bool withChildren = true) const;
  // Seconds since it began to play.
  float Time() const { return time; }

  std::span<const Particle> Particles() const { return particles; }
  Vec3 WorldPositionOf(const Particle& particle) const;
  float CurrentSizeOf(const Particle& particle) const;

  void Draw(Batch& batch) override;
  void OnEnable() override;
  void OnDisable() override;

  // The frame calls this.
  static void AdvanceAll(float scaledSeconds, float realSeconds);

 private:
  // What the frame's walk reads of each system leads, then the settings that it reads: emission and life.
  std::vector<Particle> particles;
  bool isListed = false;
  bool emitting = false;
  bool paused = false;
  bool owesStopAction = false;
  float time = 0;
  float owedByTime = 0;  // fractions of a particle

 public:
  // Emission
  float duration = 1;
  bool loop = false;
  bool playOnEnable = true;
  float startDelay = 0;
  float rate = 0;              // a second
  float rateOverDistance = 0;  // for each unit that the object moves
  std::vector<ParticleBurst> bursts;
  int maxParticles = 256;
  float simulationSpeed = 1;
  bool unscaledTime = false;
  ParticleStopAction stopAction = ParticleStopAction::None;

  // Life
  bool worldSpace = false;  // Particles stay behind when the object moves.
  // Ends the particles whose world position it picks, at every step once they have moved and been born, so
  // that none is ever drawn there. Set by code.
  std::function<bool(Vec3)> endWhere;
  Vec3 drift{0};  // Added to every particle's velocity at birth.
  Vec3 gravity{0};
  float drag = 0;
  float orbit = 0;  // degrees a second around the object
  std::optional<Curve> sizeOverLife;
  std::optional<Gradient> colorOverLife;

  // Birth
  EmitterShape shape = EmitterShape::Disc;
  float radius = 0;
  Vec2 box{1, 1};
  float arc = 360;      // Degrees around local up that particles fly into.
  Vec2 lifetime{1, 1};  // seconds
  Vec2 speed{0, 0};     // Negative draws them inward.
  Vec2 size{1, 1};
  Vec2 aspect{1, 1};    // Multiplies the size along x and y.
  Vec2 rotation{0, 0};  // degrees
  Vec2 spin{0, 0};      // degrees a second
  Color color{1, 1, 1, 1};
  std::optional<Color> otherColor;  // Each particle mixes the two.

  // Looks
  ParticleLook look = ParticleLook::Quad;
  AssetRef<Sprite> sprite;
  float streak = 0.05f;  // A streak is longer by the way that it flies in this many seconds.
  std::shared_ptr<Mesh> mesh;

 private:
  template <class Action>
  void ForEachSystem(bool withChildren, Action action);
  void Restart();
  void Advance(float seconds);
  void AdvanceEmission(float seconds);
  void EmitAlongPath();
  void MoveParticles(float seconds);
  void ApplyStopAction();
  Particle* Spawn(Vec3 localPosition, Vec2 direction);
  Particle* SpawnFromShape();
  float Draw01();
  float DrawFrom(Vec2 range) { return range.x + (range.y - range.x) * Draw01(); }

  float owedByDistance = 0;
  std::optional<Vec3> lastPosition;
  uint32_t randomState = 0;
};

}  // namespace engine
