// How strongly an effect's graded conditions hold, and whom it acts on.

#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/world/battle/battle_entity.h"

namespace game {
namespace {

using Grade = std::optional<float>;  // None when the condition fails.

// RandomEnemy uses this fixed range instead of the effect's Radius, and picks among the few
// nearest enemies, not among all in range.
constexpr float kRandomEnemyRange = 10;
constexpr size_t kRandomEnemyChoices = 3;
constexpr float kHalfStrength = 0.5f;

// An entity whose maximum is 0 counts as empty, which avoids a division by zero. It then meets the
// low conditions.
float Share(float amount, float most) { return most > 0 ? amount / most : 0; }
float HpShare(BattleEntity& entity) { return Share(entity.Hp(), entity.HpMax()); }
float MpShare(BattleEntity& entity) { return Share(entity.Mp(), entity.MpMax()); }

// These two begin at value1 and reach full strength at value2.
Grade AtMost(float value, const EffectConditionNode& node) {
  // With value1 0.5 and value2 0.2, a value of 0.6 fails, 0.5 gives 0, 0.35 gives 0.5 and 0.2
  // gives 1. Below value2 the grade exceeds 1; CheckPassiveRatio clamps the final product. A grade
  // of 0 is not a failure here, yet TryTriggerEffect's callers read a strength of 0 as not
  // triggered.
  if (value > node.value1) return std::nullopt;
  return node.value1 == node.value2 ? 1 : (node.value1 - value) / (node.value1 - node.value2);
}

Grade AtLeast(float value, const EffectConditionNode& node) {
  if (value < node.value1) return std::nullopt;
  // If value2 is not above value1 there is no slope, and meeting the threshold counts in full.
  return node.value1 < node.value2 ? (value - node.value1) / (node.value2 - node.value1) : 1;
}

Grade GradeDistance(const EffectConditionNode& node, BattleEntity& owner, BattleEntity& target) {
  // Measured between the edges, not the centres: a distance of 10 with sizes 1 and 2 leaves a gap
  // of 7. Overlapping entities have a negative gap.
  const float gap = Distance(owner.Position2D(), target.Position2D()) - owner.Size() - target.Size();
  const auto within = [&](float limit) {
    return node.type == EffectConditionType::NearToTarget ? gap <= limit : gap >= limit;
  };
  // The first limit gives full strength and the second, if set, half. For NearToTarget with limits
  // 2 and 5, a gap of 4 gives 0.5 and a gap of 6 fails.
  if (within(node.value1)) return 1;
  return node.value2 > 0 && within(node.value2) ? Grade(kHalfStrength) : std::nullopt;
}

Grade GradeRepetition(EffectStatus& status, float hitsToFullStrength) {
  // A reference into the status, so the count carries over to the next call. It stops one above
  // hitsToFullStrength: with 4, the first hit fails, the second gives 1 / 4, and the fifth and
  // later ones give 4 / 4.
  int& hits = status.GetSavedValues(EffectConditionType::SameTarget).int1;
  hits = std::min(hits + 1, TruncateToInt(hitsToFullStrength + 1));
  return hits >= 2 ? Grade(static_cast<float>(hits - 1) / hitsToFullStrength) : std::nullopt;
}

// Holds in full if the target has at least one matching effect. The number of stacks is reported
// through amount and does not affect the grade: two effects with 2 and 3 stacks add 5 and still
// grade 1.
Grade CountTaggedStacks(const BattleEntity& target, float tag, int& amount) {
  if (!target.GetPassiveController()) return std::nullopt;
  const EffectList tagged =
      target.GetPassiveController()->FindEffectsByTag(static_cast<EffectTag>(TruncateToInt(tag)));
  for (const EffectStatus* status : tagged) amount += status->stack;
  return tagged.empty() ? std::nullopt : Grade(1);
}

std::vector<BattleEntity*> NearestEnemies(const BattleEntity& owner, float radius, size_t most) {
  std::vector<BattleEntity*> enemies = effects::EnemiesNear(owner, owner.Position(), radius);
  std::ranges::stable_sort(enemies, {}, [&](const BattleEntity* enemy) {
    return Distance(owner.Position2D(), enemy->Position2D());
  });
  // The smaller of the two sizes, so the list is cut but not padded with null pointers when fewer
  // enemies were found.
  enemies.resize(std::min(enemies.size(), most));
  return enemies;
}

std::vector<BattleEntity*> AllNear(Vec3 position, float radius) {
  std::vector<BattleEntity*> all;
  for (const RenderObjectType type : {RenderObjectType::Enemy, RenderObjectType::DestroyableObject}) {
    std::ranges::copy(GameFunctions::GetBattleObjectsNearExactly(type, position, radius, Team::Undefined),
                      std::back_inserter(all));
  }
  return all;
}

}  // namespace

// Multiplies the grades of all conditions, so two half-met conditions give 0.25. The first failure
// sets the ratio to 0 and ends the walk, leaving later conditions ungraded. Clamping waits until
// the end, so a grade above 1 can make up for a weaker one.
bool ObjPassiveController::CheckPassiveRatio(EffectStatus& status, BattleEntity* target,
                                             ConditionStrength& strength, int /*reservedInt*/) {
  for (const EffectConditionNode& node : status.data->conditions) {
    const Grade grade = GradeCondition(node, status, target, strength.conditionEffectIntValue);
    strength.conditionEffectRatio = grade ? strength.conditionEffectRatio * *grade : 0;
    if (!grade) return false;
  }
  strength.conditionEffectRatio = Clamp01(strength.conditionEffectRatio);
  return true;
}

Grade ObjPassiveController::GradeCondition(const EffectConditionNode& node, EffectStatus& status,
                                           BattleEntity* target, int& amount) const {
  using enum EffectConditionType;
  BattleEntity& owner = *battleObject;
  // Called only by the two cases that count enemies, which spares the other conditions a search.
  const auto crowd = [&] {
    return static_cast<float>(
        effects::EnemiesNear(owner, owner.Position(), status.GetFloat(EffectParameter::Radius)).size());
  };
  switch (node.type) {
    case LowHp: return AtMost(HpShare(owner), node);
    case HighHp: return AtLeast(HpShare(owner), node);
    case LowMp: return AtMost(MpShare(owner), node);
    case HighMp: return AtLeast(MpShare(owner), node);
    case HpMaxLess: return AtMost(static_cast<float>(owner.HpMax()), node);
    case HpMaxGreater: return AtLeast(static_cast<float>(owner.HpMax()), node);
    case TargetLowHp: return target ? AtMost(HpShare(*target), node) : std::nullopt;
    case TargetHighHp: return target ? AtLeast(HpShare(*target), node) : std::nullopt;
    case NearEnemyMore: {
      const float surplus = crowd() - node.value1;
      // Adding 1 makes the threshold itself count. With value1 2 and value2 5, two enemies give 1
      // / 4 and five give 4 / 4.
      return surplus >= 0 ? Grade((surplus + 1) / (node.value2 - node.value1 + 1)) : std::nullopt;
    }
    case NearEnemyLess: {
      const float room = node.value1 - crowd();
      // With value1 3, three enemies give 1 / 3 and one gives 3 / 3. An empty surrounding gives 4
      // / 3, which the final clamp brings down.
      return room >= 0 ? Grade((room + 1) / node.value1) : std::nullopt;
    }
    case NearToTarget:
    case FarToTarget: return target ? GradeDistance(node, owner, *target) : std::nullopt;
    case SameTarget: return GradeRepetition(status, node.value1);
    case TargetHaveEffectTag: return target ? CountTaggedStacks(*target, node.value1, amount) : std::nullopt;
    // Condition types without a grade here count as fully met and leave the product unchanged.
    default: return 1;
  }
}

std::vector<BattleEntity*> ObjPassiveController::GetTargets(const EffectStatus& status,
                                                            BattleEntity* currentTarget) {
  using enum EffectTargetType;
  const BattleEntity& owner = *battleObject;
  const float radius = status.GetFloat(EffectParameter::Radius);
  std::vector<BattleEntity*> targets;
  switch (status.data->target) {
    // The list holds one entry even if that is null, so it is not empty and ProcessOneEffect must
    // cope with a null target.
    case CurrentTarget: return {currentTarget};
    case Self: return {battleObject};
    case NearbyEnemy: return effects::EnemiesNear(owner, owner.Position(), radius);
    case NearbyEnemyFromTarget:
      targets = effects::EnemiesNear(owner, (currentTarget ? *currentTarget : owner).Position(), radius);
      // The target is the centre of the search but is not hit itself. Without a target the search
      // is centred on the owner, and erasing null removes nothing.
      std::erase(targets, currentTarget);
      return targets;
    case NearbyNormalEnemy:
      targets = effects::EnemiesNear(owner, owner.Position(), radius);
      std::erase_if(targets, [](const BattleEntity* enemy) {
        return effects::IsBoss(enemy) || effects::IsElite(enemy);
      });
      return targets;
    case NearbyAll: return AllNear(owner.Position(), radius);
    case NearestEnemy: return NearestEnemies(owner, radius, 1);
    case RandomEnemy:
      targets = NearestEnemies(owner, kRandomEnemyRange, kRandomEnemyChoices);
      // An empty list is returned before picking, since there would be no element to choose.
      // ProcessOneEffect then decides whether the effect may go on without an enemy.
      return targets.empty() ? targets : std::vector{CommonFunctions::RandomElement(targets)};
    // With no list of their own these act once, on the current target.
    case Chain:
    case Clone:
    case Casting:
    case Pet:
    case CurrentPet: break;
  }
  return targets;
}

}  // namespace game
