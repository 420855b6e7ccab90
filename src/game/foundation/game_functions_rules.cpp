// The shared rules that need nothing above the bottom floor: teams, kinds of damage and their reductions, the
// names of rune and placeholder sprites, and currencies. The rules that read the tables, the saves, the
// level's objects or the run are on those floors: world/manager/object_kinds.cpp, roles/enemy/near_enemy.cpp,
// player/views/player_object.cpp, data/definitions/combo_paths.cpp, data/shared_rules.cpp,
// storage/statistics/unlocks.cpp, storage/game_random.cpp and flow/run/run_rules.cpp.
#include "game/foundation/game_functions.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/battle_types.h"
#include "game/foundation/types/effect_types.h"

namespace game::GameFunctions {

namespace {

// At least one hundredth of the damage gets through, and rounding up then makes any positive
// damage at least 1.
constexpr float kMaxReduction = 0.99f;
constexpr int kFirstDamageSubType = 601;
constexpr int kLastDamageSubType = 700;

}  // namespace

// Any team other than Player is answered with Player.
Team GetOppositeTeam(Team team) { return team == Team::Player ? Team::Enemy : Team::Player; }

bool IsAiSupportMulti(AIState state) { return static_cast<int>(state) == 26; }

// ---- Damage

bool IsMagicDamage(DamageType type) {
  return type == DamageType::Magic || (type >= DamageType::MagicStart && type <= DamageType::MagicEnd);
}

bool IsMeleeDamage(DamageType type) {
  return type == DamageType::Melee || (type >= DamageType::MeleeStart && type <= DamageType::MeleeEnd);
}

// Compares three exact values and does not consult the melee range that IsMeleeDamage accepts.
bool IsPhysicsDamage(DamageType type) {
  return type == DamageType::Melee || type == DamageType::Range || type == DamageType::Bludgeoning;
}

bool IsPhysicsDamageOrTrap(DamageType type) { return IsPhysicsDamage(type) || type == DamageType::Trap; }

// The second argument is the filter, so the order matters. All, Melee, Magic and Physics act as
// groups; any other value matches only itself.
bool IsDamageTypeOf(DamageType type, DamageType typeRange) {
  switch (typeRange) {
    case DamageType::All: return true;
    case DamageType::Melee: return IsMeleeDamage(type);
    case DamageType::Magic: return IsMagicDamage(type);
    case DamageType::Physics: return IsPhysicsDamage(type);
    default: return type == typeRange;
  }
}

// Sub types 601 to 700 map to damage types 0 to 99. Anything outside gives All, which as a filter
// in IsDamageTypeOf matches every kind.
DamageType EffectSubTypeToDamageType(EffectSubType subType) {
  const int value = static_cast<int>(subType);
  if (value < kFirstDamageSubType || value > kLastDamageSubType) return DamageType::All;
  return static_cast<DamageType>(value - kFirstDamageSubType);
}

int CalcDamageByDef(int damage, float armorIgnore, int def) {
  // armorIgnore weakens only positive defence; a negative one keeps its full effect and raises the
  // damage.
  const float d = def < 1 ? static_cast<float>(def) : static_cast<float>(def) * (1 - armorIgnore);
  // With a positive DefConstA the curve stays between -1 and 1. A product DefConstA * d of 1 gives
  // 0.5, so 101 damage becomes 50.5 and rounds up to 51; a product of -1 gives a multiplier of
  // 1.5.
  const float r = DefConstA * d / (1 + DefConstA * std::abs(d));
  const float m = 1 - std::min(r, kMaxReduction);
  return CeilToInt(m * static_cast<float>(damage));
}

// Resistance acts directly as a fraction, without a curve: 0.5 with armorIgnore 0.5 leaves 0.25,
// so 10 damage becomes 7.5 and rounds up to 8. Negative resistance adds damage up to double.
int CalcDamageByResistMagic(int damage, float armorIgnore, float resistMagic) {
  const float r = resistMagic > 0 ? resistMagic * (1 - armorIgnore) : resistMagic;
  const float m = r < -1 ? 2 : 1 - std::min(r, kMaxReduction);
  return CeilToInt(m * static_cast<float>(damage));
}

// ---- Names and currencies

std::string GetRuneBgSpriteName(RuneType type, int rare) {
  return fmt::format("Runes/{}_{}", static_cast<int>(type), rare);
}

// Ten pictures repeat over the ids: 20 gives 1 and 29 gives 10. Ids from zero up never give 0,
// which is the empty picture's number.
std::string GetRuneFgSpriteName(int powerUpId) { return fmt::format("Runes/fuwen-{}", powerUpId % 10 + 1); }

std::string GetRuneFgEmptySpriteName() { return "Runes/fuwen-0"; }

std::string GetRuneSocketSpriteName(RuneType type) {
  return fmt::format("Runes/socket-{}", static_cast<int>(type));
}

const Sprite* GetSkillIconPlaceHolder() {
  return ResourceManager::GetSprite(ResType::Icon, "SkillPlaceHolder");
}

// Pay types other than the two diamonds give None, so callers must be ready for it.
CurrencyType PayTypeToCurrencyType(PayType payType) {
  switch (payType) {
    case PayType::Diamond: return CurrencyType::Diamond;
    case PayType::PremiumDiamond: return CurrencyType::PremiumDiamond;
    default: return CurrencyType::None;
  }
}

void LogItemsGroup(const ItemList&, std::string_view) {}

}  // namespace game::GameFunctions
