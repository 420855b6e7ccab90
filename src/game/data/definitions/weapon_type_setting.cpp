/*
 * Builds, for each combo level of a weapon type, a private copy of its combo steps with the
 * follow-up links resolved to pointers, and answers lookups by level and step number. Init has to
 * run before the lookups give anything: until then they yield null or an empty list. Each level's
 * list, number map and initial step sit at the same index of parallel vectors, and the pointers
 * handed out point into comboCopies. SetMetaLevel picks the level that the current-level lookups
 * use.
 */
#include "game/data/definitions/weapon_type_setting.h"

#include "game/foundation/collection_extension.h"

namespace game {

void OneWeaponTypeSetting::Init() {
  if (!combosForLevel.empty()) return;  // Once: what was linked stays valid for those that hold its steps.
  InitCombos();
}

// The number of levels follows from the data. With steps at metaLevel 0, 0 and 2, highest is 2 and
// three levels are built: levels 0 and 1 list two steps, level 2 lists three. Without any steps
// there is still level 0, with an empty list and a null initial step.
void OneWeaponTypeSetting::InitCombos() {
  HasSpecialAttackCombos = false;
  int highest = 0;
  for (const WeaponComboSetting& step : combos) {
    highest = std::max(highest, step.metaLevel);
    if (step.type == WeaponComboType::SpecialAttack) HasSpecialAttackCombos = true;
  }
  for (int level = 0; level <= highest; ++level) {
    auto& copies = *comboCopies.emplace_back(std::make_shared<std::vector<WeaponComboSetting>>());
    copies.reserve(combos.size());
    for (const WeaponComboSetting& step : combos) copies.push_back(step.Copy());
    WeaponComboSetting::List& list = combosForLevel.emplace_back();
    auto& byNum = combosDictForLevel.emplace_back();
    for (const WeaponComboSetting& copy : copies) {
      // Each level holds the same numbers, so a duplicate is reported at the highest level only,
      // not once per level. The last copy with a number wins in the map, while the list keeps them
      // all.
      if (level == highest && byNum.contains(copy.num))
        LogWarning("{} combo num 重复：{}", GetName(), copy.num);
      byNum[copy.num] = &copy;
      list.push_back(&copy);
    }
  }
  for (int level = 0; level <= highest; ++level) {
    const WeaponComboSetting* initial = nullptr;
    InitCombosForLevel(combosForLevel[static_cast<size_t>(level)], level, initial);
    initialComboForLevel.push_back(initial);
  }
}

// Expects fresh copies: apart from nextCombos, links are set but not reset first. Filtering comes
// before linking, so no link can lead to a step that the level lacks.
void OneWeaponTypeSetting::InitCombosForLevel(WeaponComboSetting::List& combos, int metaLevel,
                                              const WeaponComboSetting*& initial) {
  std::erase_if(combos, [&](const WeaponComboSetting* step) { return step->metaLevel > metaLevel; });
  const auto byLevel = [](const WeaponComboSetting* a, const WeaponComboSetting* b) {
    return a->level < b->level;
  };
  for (const WeaponComboSetting* linkedStep : combos) {
    // The copies are this weapon's own; the list holds them as the game reads them.
    auto& step = const_cast<WeaponComboSetting&>(*linkedStep);
    step.nextCombos.clear();
    for (const WeaponComboSimple& next : step.next) {
      WeaponComboSetting::List candidates;
      for (const WeaponComboSetting* other : combos)
        if (other->type == next.type && other->num == next.num) candidates.push_back(other);
      // A follow-up that this level does not have yet leaves no trace, so the same step can have
      // fewer branches at a lower level.
      if (candidates.empty()) continue;
      // A later entry of the same type replaces the typed link of an earlier one, while nextCombos
      // collects the candidates of both.
      switch (next.type) {
        case WeaponComboType::Light: step.nextLightCombo = candidates.front(); break;
        case WeaponComboType::Charge:
          step.nextChargeCombos = candidates;
          std::ranges::stable_sort(step.nextChargeCombos, byLevel);
          break;
        case WeaponComboType::Hold: step.nextHoldCombo = candidates.front(); break;
        case WeaponComboType::Wait: step.nextWaitCombo = candidates.front(); break;
        case WeaponComboType::LaterCharge:
          step.nextLaterChargeCombos = candidates;
          std::ranges::stable_sort(step.nextLaterChargeCombos, byLevel);
          break;
        default: break;
      }
      step.nextCombos.insert(step.nextCombos.end(), candidates.begin(), candidates.end());
    }
    // Later charges are kept only beside a light follow-up. This waits until the whole list is
    // read, since the light entry may come after the charge. They leave nextCombos too, or
    // HaveNextHeavyCombo would count them.
    if (!step.nextLaterChargeCombos.empty() && !step.nextLightCombo) {
      std::erase_if(step.nextCombos,
                    [](const auto* next) { return next->type == WeaponComboType::LaterCharge; });
      step.nextLaterChargeCombos.clear();
    }
  }
  const auto found = std::ranges::find(combos, WeaponComboType::None, &WeaponComboSetting::type);
  initial = found == combos.end() ? nullptr : *found;
}

std::string OneWeaponTypeSetting::GetName() const {
  if (name.IsSet() && !name.IsFake() && !name.IsEmpty()) return name.Value();
  return std::string(EnumName(type));
}

// With three levels, 5 becomes 2 and -1 becomes 0. Before Init the result is 0 whatever is asked,
// so choose the level afterwards.
void OneWeaponTypeSetting::SetMetaLevel(int level) const {
  metaLevel = std::clamp(level, 0, std::max(0, static_cast<int>(combosForLevel.size()) - 1));
}

int OneWeaponTypeSetting::LevelIndex(int level) const {
  if (combosForLevel.empty()) return -1;
  return static_cast<int>(std::clamp<size_t>(std::max(level, 0), 0, combosForLevel.size() - 1));
}

const WeaponComboSetting* OneWeaponTypeSetting::GetInitialComboForMetaLevel(int level) const {
  const int index = LevelIndex(level);
  return index < 0 ? nullptr : initialComboForLevel[static_cast<size_t>(index)];
}

const WeaponComboSetting::List& OneWeaponTypeSetting::GetCombosForMetaLevel(int level) const {
  static const WeaponComboSetting::List kNone;
  const int index = LevelIndex(level);
  return index < 0 ? kNone : combosForLevel[static_cast<size_t>(index)];
}

// The result is the copy that belongs to the current level, with that level's links. A step above
// the level is found as well, though GetCombosForCurrentLevel leaves it out.
const WeaponComboSetting* OneWeaponTypeSetting::GetComboForCurrentLevel(int num) const {
  const int index = LevelIndex(metaLevel);
  const WeaponComboSetting* step =
      index < 0 ? nullptr : ValueOr(combosDictForLevel[static_cast<size_t>(index)], num);
  if (!step) LogWarning("{} lv{} 找不到Combo Num {}", GetName(), metaLevel, num);
  return step;
}

const WeaponComboSetting* OneWeaponTypeSetting::GetComboForFull(int num) const {
  const int index = LevelIndex(INT_MAX);
  const WeaponComboSetting* step =
      index < 0 ? nullptr : ValueOr(combosDictForLevel[static_cast<size_t>(index)], num);
  if (!step) LogError("{}找不到Combo Num {}", GetName(), num);
  return step;
}

// Number 7 gives "Attack007"; the other animation names add their suffix to this.
std::string WeaponComboSetting::GetAttackAnimationName() const {
  return fmt::format("Attack{:03}", AnimationNum());
}

}  // namespace game
