#pragma once

#include "game/foundation/types/battle_types.h"
#include "game/foundation/types/damage_type.h"

namespace engine {
class Collider;
class LineRenderer;
class Sprite;
}  // namespace engine

namespace game {

class BattleEntity;
class ObjectSprite;
class RoleEntity;
enum class AudioUseType : int;

// A hand on a chain, thrown from this component's position. It catches the first role that its owner accepts,
// holds it, and drags it along when it is pulled back.
class DevilHand final : public Component {
  ENGINE_CLASS(DevilHand)

  // Only DamageResult::Receive catches.
  using CatchCallback = std::function<DamageResult(DevilHand&, RoleEntity&)>;
  using BackCallback = std::function<void(DevilHand&, RoleEntity* caught)>;

  void SetCallbacks(CatchCallback onCatchingTarget, BackCallback onCompleteBacking);
  // At the role, or without one at the position.
  void GoAndGet(RoleEntity* role, Vec3 position);
  // Answers whether it caught a role. A forced contact ends the flight either way.
  bool CheckOnCatch(const Collider* collider, BattleEntity* entity, bool force = false);
  // A negative duration follows from its speed.
  void Back(float duration = -1);
  RoleEntity* ReleaseTarget();
  void Hide();
  // Places the hand so that its catch point lies there.
  void SetHookCenter(Vec2 point);

  Team team = Team::Enemy;
  float speed = 100;
  float backLen = 0.5f;   // how far from the root it comes to rest
  float tillingRate = 1;  // repeats of the chain's picture for each unit
  Ref<LineRenderer> line;
  Ref<ObjectSprite> hand;
  AssetRef<Sprite> handSpriteGo, handSpriteGet;  // open and closed
  Ref<Transform> colCenter;                      // the catch point; optional
  float colRadius = 0;
  Ref<LineRenderer> lineShadow;  // optional
  float lineOffset = 0;
  AudioUseType audioCatched{};
  bool IsShowing = false;

 private:
  void OnStart() override;
  void OnLateFrame() override;

  Vec3 TargetPosition() const;
  void SetShown(bool shown);
  void UpdateLine();
  Vec3 Fly();
  Vec3 Return();
  void PlaceHand(Vec3 position, bool dontCheckTrigger);
  // Unforced, the shadow keeps its points while the root has not turned since its last update.
  void UpdateShadow(bool force);

  CatchCallback OnCatchingTarget;
  BackCallback OnCompleteBacking;
  Ref<RoleEntity> target;  // aimed at, then caught
  Vec3 targetPos{};
  Vec3 backFrom{};
  Vec3 lastHandPos{};
  float goTime = 0.1f;  // of this flight or return
  float time = 0;
  float len = 0;
  bool isGoing = false;
  bool isBacking = false;
  Vec3 currentShadowOffset{};
  Quat _updateShadowLastRotation = FromEuler({77, 88, 99});  // no root starts turned so
};

}  // namespace game
