#pragma once

#include "game/foundation/graph_searcher.h"
#include "game/foundation/int_vector2.h"
#include "game/prelude.h"

namespace engine {
class FollowCamera;
}  // namespace engine

namespace game {

class BattleEntity;
class BossMap;
class EnemyEntity;
class LevelGeneratorNew;
class MapData;
class MapPathController;
class PlayerEntity;
class RoleEntity;
struct SessionPlayerInfo;
struct TriggerRoom;

// What the rules of a level ask of the run that plays it: the hero and its info, the level's clock, its map
// and paths, the battle room that is running and the phase. The run's controller answers while it lives, so
// that a floor below it asks without knowing it. Between levels there is none.
class RunContext {
 public:
  // The level's run, or null while no level is being played.
  static RunContext* Current() { return finder ? finder() : nullptr; }

  // ---- The hero

  // The hero that the local player controls now; null until the level has its characters.
  virtual PlayerEntity* Hero() const = 0;
  // The same hero, for a floor below the hero's own.
  virtual BattleEntity* HeroEntity() const = 0;
  virtual SessionPlayerInfo* HeroInfo() const = 0;
  // The local player's pair, by slot; and every player's, by player and then by slot.
  virtual const std::vector<Ref<PlayerEntity>>& Heroes() const = 0;
  virtual const std::vector<std::vector<Ref<PlayerEntity>>>& AllHeroes() const = 0;
  // Whoever fights on the heroes' side: the heroes, their summons and the companions they won over.
  virtual std::vector<Ref<RoleEntity>>& PlayerTeam() = 0;

  // ---- The level

  // Game seconds played on this level, and in the whole run.
  virtual float LevelClock() const = 0;
  virtual double RunClock() const = 0;
  virtual MapData* Map() const = 0;
  virtual LevelGeneratorNew* LevelGenerator() const = 0;
  virtual MapPathController* Paths() const = 0;
  // The battle room whose fight is running; null when none is.
  virtual TriggerRoom* TriggeredRoom() const = 0;
  // The boss's hall, on a boss level.
  virtual BossMap* BossArena() const = 0;
  // The enemies awake in the level.
  virtual const OrderedSet<Ref<EnemyEntity>>& ActiveEnemies() const = 0;
  virtual engine::FollowCamera* MainFollowCamera() const = 0;
  // Where the light that the units' shadows fall from stands.
  virtual Transform* UnitLightPoint() const = 0;
  virtual bool BossLevel() const = 0;
  virtual bool RestLevel() const = 0;
  virtual bool NormalLevel() const = 0;

  // ---- The phase

  virtual bool BeforeGamePhase() const = 0;
  virtual bool InGamePhase() const = 0;
  virtual bool InGamePhaseAfterPlayerMoved() const = 0;
  virtual bool Paused() const = 0;
  // How fast game time runs now, for everyone and for the heroes' side.
  virtual float GlobalTimeScale() const = 0;
  virtual float PlayerTeamTimeScale() const = 0;
  virtual bool CheckIsRoleOutsideScreen(const RoleEntity& role, bool asCircle) const = 0;
  // The cells in view that the hero can walk to, nearest first; with a distance, only those within it.
  virtual const std::vector<GraphSearcher_BFS2D::VisitedPoint>& GetPointsNearPlayerInView() = 0;
  virtual std::span<const GraphSearcher_BFS2D::VisitedPoint> GetPointsNearPlayerInView(int distance) = 0;
  // A cell in view that the hero can walk to, within the distance; not the hero's own unless there is no
  // other.
  virtual IntVector2 GetRandomPointNearPlayerInView(int distance) = 0;

 protected:
  RunContext() = default;
  ~RunContext() = default;

  // The run's own floor tells where its controller is found; set once, at start-up.
  using Finder = RunContext* (*)();
  static void SetFinder(Finder found) { finder = found; }

 private:
  static inline Finder finder = nullptr;
};

}  // namespace game
