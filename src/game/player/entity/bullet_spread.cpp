// Fresh bullet hits spread to what stands near them: enemies and props for spreading effects, and props
// within the game's spread radius for every bullet.
#include "engine/core/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/settings/game_const.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/player/ammunition_recovery.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"

namespace game {
namespace {

// SpreadHitEffectsShown stops setting flags once this many are set, however many targets there
// are.
constexpr int MaxSpreadHitEffectCount = 3;

}  // namespace

// Picks which of count targets show a hit effect, spaced out along the list instead of taking the
// first three. A target is passed over until count / 3 - 1 have been skipped since the last shown
// one: for 10 the step is 3, so indexes 2, 5 and 8 are set; for 3 or fewer every index is set. A
// negative count gives an empty list.
std::vector<bool> SpreadHitEffectsShown(int count) {
  std::vector<bool> shown(std::max(count, 0), false);
  int shownCount = 0;
  int skipped = 0;
  for (int i = 0; i < count; ++i) {
    if (shownCount >= MaxSpreadHitEffectCount) continue;
    if (skipped + 1 < count / MaxSpreadHitEffectCount) {
      ++skipped;
      continue;
    }
    shown[i] = true;
    ++shownCount;
    skipped = 0;
  }
  return shown;
}

void PlayerEntity::CheckBulletSpread() { ammo->CheckBulletSpread(); }

// Spreads the recorded hits of the last two fixed steps, then drops the records of ended bullets.
// The work is done in two rounds because a spread hit goes through the hero's hit handlers, which
// may change bulletsInfo.
void PlayerAmmunition::CheckBulletSpread() {
  const float radius = DataManager::Instance().gameConst->BulletSpreadDestroyables;
  const std::vector<Ref<EffectStatus>> spreads = hero.CopyEffectsByType(EffectTypeNew::BulletSpread);
  if (radius <= 0 && spreads.empty()) {
    // With nothing to spread, hits are not going to be marked as spread, so TryRemoveBulletInfo
    // must stop waiting for them or the records would stay.
    dontWaitBulletSpread = true;
    return;
  }
  dontWaitBulletSpread = false;
  const float now = Clock::Time();
  const float oldest = now - 2 * Clock::FixedStep();
  std::vector<Ref<BulletEntity>> finished;
  std::vector<Ref<BulletEntity>> recorded;
  // The keys are copied first and looked up again one by one, since erasing a record while
  // iterating over the map could invalidate the loop.
  for (const auto& [bullet, info] : bulletsInfo) recorded.push_back(bullet);
  for (const Ref<BulletEntity>& bullet : recorded) {
    // A hit of an earlier record may have ended this one.
    const auto record = bulletsInfo.find(bullet);
    if (record == bulletsInfo.end()) continue;
    const int attackId = record->second.fromAttackId;
    std::vector<Vec2> points;
    std::vector<const BattleEntity*> direct;
    bool waiting = false;
    std::vector<AttackHitRecord>& hits = record->second.hits;
    // Runs from the newest hit back and stops at the first one already spread or too old, which
    // relies on hits being appended in order of time.
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
      if (hit->spreaded || hit->time < oldest) break;
      // A hit of this very moment is left for a later call. With now at 10.00 and hits at 9.98 and
      // 10.00, the first spreads and the second sets waiting, which keeps the bullet out of
      // finished.
      if (hit->time >= now) {
        waiting = true;
        continue;
      }
      points.push_back(hit->pos);
      direct.push_back(hit->target.Get());
      // Marked before SpreadFrom runs, so that the same hit cannot spread again. From here on the
      // loop no longer touches the record, which the handlers might erase.
      hit->spreaded = true;
    }
    SpreadFrom(bullet.Get(), attackId, points, direct, spreads, radius);
    if (!waiting && (!bullet || bullet->IsTrash() || bullet->IsDead())) finished.push_back(bullet);
  }
  for (const Ref<BulletEntity>& bullet : finished) {
    if (bullet) TryRemoveBulletInfo(*bullet);
  }
}

// Strikes what stands around the points in two passes that share one candidate map: first with the
// matching spread effects, then on props within the general radius. The bullet may already be
// gone, in which case the blow carries neither bullet nor area.
void PlayerAmmunition::SpreadFrom(BulletEntity* bullet, int attackId, const std::vector<Vec2>& points,
                                  const std::vector<const BattleEntity*>& direct,
                                  const std::vector<Ref<EffectStatus>>& spreads, float radius) {
  if (points.empty()) return;
  AttackActionType action = AttackActionType::None;
  // Without an attack id, or once the attack's record has been erased, the action stays None and
  // the effects are matched against that.
  if (attackId >= 1) {
    const auto found = attackState.attackIdStatus.find(attackId);
    if (found != attackState.attackIdStatus.end() && found->second) action = found->second->type;
  }
  OrderedMap<BattleEntity*, Collider*> candidates;
  const auto gather = [&](float within, LayerMask layers) {
    for (Vec2 point : points) {
      std::vector<Collider*> found;
      Physics::OverlapCircleAll(point, within, QueryFilter(layers), found);
      for (Collider* collider : found) {
        // The first collider found stands for its entity, so one that has several colliders or
        // lies near several points is struck once in a pass.
        if (BattleEntity* entity = FindEntityInParent<BattleEntity>(collider))
          candidates.try_emplace(entity, collider);
      }
    }
    // Entities the bullet itself hit have had their blow already and are taken out again. The cast
    // just fits the key type of the map.
    for (const BattleEntity* target : direct) candidates.erase(const_cast<BattleEntity*>(target));
  };
  const Blow blow{.area = bullet ? bullet->GetAttackArea() : nullptr, .bullet = bullet};

  float spreadRadius = 0;
  float spreadRatio = 0;
  const PlayerPassiveController& effects = hero.Effects();
  for (const Ref<EffectStatus>& spread : spreads) {
    if (!spread || !effects.CheckActionMatch(*spread, action)) continue;
    // Several effects merge into one spread: the widest radius counts and the ratios add up.
    // Radius 2 with ratio 0.3 and radius 3 with ratio 0.2 give radius 3 with ratio 0.5.
    spreadRadius = std::max(spreadRadius, spread->GetFloat(EffectParameter::EffectValue));
    spreadRatio += spread->GetFloat(EffectParameter::PowerRatio);
  }
  if (spreadRadius > 0) {
    gather(spreadRadius, PlayerEntity::MaskOf(PlayerEntity::AttackingColliderLayers));
    for (auto& [entity, collider] : OrderedMap<BattleEntity*, Collider*>(candidates)) {
      if (auto* enemy = dynamic_cast<EnemyEntity*>(entity)) {
        hero.OnAttackHitEnemy(blow, enemy, collider, spreadRatio);
      } else if (auto* object = dynamic_cast<DestroyableEntity*>(entity)) {
        hero.OnAttackHitObject(blow, object, collider, spreadRatio);
      }
    }
  }
  if (radius > 0) {
    gather(radius, PlayerEntity::MaskOf(PlayerEntity::DestroyableColliderLayers));
    std::vector<std::pair<DestroyableEntity*, Collider*>> objects;
    for (const auto& [entity, collider] : candidates) {
      // Enemies gathered by the first pass may still be in the map; the cast leaves them out here.
      if (auto* object = dynamic_cast<DestroyableEntity*>(entity)) objects.emplace_back(object, collider);
    }
    const std::vector<bool> shown = SpreadHitEffectsShown(static_cast<int>(candidates.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
      hero.OnAttackHitObject(blow, objects[i].first, objects[i].second, 1, /*noHitEffects=*/!shown[i]);
    }
  }
}

}  // namespace game
