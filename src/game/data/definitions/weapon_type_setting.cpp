#include "game/data/definitions/weapon_type_setting.h"

#include "game/foundation/collection_extension.h"

namespace game {

void OneWeaponTypeSetting::Init() {
  if (!levels.empty()) return;  // Once: what was linked stays valid for those that hold its steps.
  HasSpecialAttackCombos = false;
  int highest = 0;
  for (const WeaponComboSetting& step : combos) {
    highest = std::max(highest, step.metaLevel);
    if (step.type == WeaponComboType::SpecialAttack) HasSpecialAttackCombos = true;
  }
  for (int level = 0; level <= highest; ++level)
    levels.push_back(InitCombosForLevel(level, level == highest));
}

std::shared_ptr<const OneWeaponTypeSetting::ComboLevel> OneWeaponTypeSetting::InitCombosForLevel(
    int level, bool isHighest) const {
  auto built = std::make_shared<ComboLevel>();
  built->steps = combos;  // Each level links copies of its own.
  for (WeaponComboSetting& step : built->steps) {
    if (isHighest && built->byNum.contains(step.num))
      LogWarning("{} combo num 重复：{}", GetName(), step.num);
    built->byNum[step.num] = &step;
  }
  for (WeaponComboSetting& step : built->steps)
    if (step.metaLevel <= level) built->linked.push_back(&step);

  const auto byLevel = [](const WeaponComboSetting* a, const WeaponComboSetting* b) {
    return a->level < b->level;
  };
  for (const WeaponComboSetting* linkedStep : built->linked) {
    auto& step = const_cast<WeaponComboSetting&>(*linkedStep);
    step.nextCombos.clear();
    for (const WeaponComboSimple& next : step.next) {
      WeaponComboSetting::List candidates;
      for (const WeaponComboSetting* other : built->linked)
        if (other->type == next.type && other->num == next.num) candidates.push_back(other);
      if (candidates.empty()) continue;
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
    if (!step.nextLaterChargeCombos.empty() && !step.nextLightCombo) {
      std::erase_if(step.nextCombos,
                    [](const auto* next) { return next->type == WeaponComboType::LaterCharge; });
      step.nextLaterChargeCombos.clear();
    }
  }
  const auto initial = std::ranges::find(built->linked, WeaponComboType::None, &WeaponComboSetting::type);
  built->initial = initial == built->linked.end() ? nullptr : *initial;
  return built;
}

std::string OneWeaponTypeSetting::GetName() const {
  if (name.IsSet() && !name.IsFake() && !name.IsEmpty()) return name.Value();
  return std::string(EnumName(type));
}

void OneWeaponTypeSetting::SetMetaLevel(int level) const {
  metaLevel = std::clamp(level, 0, std::max(0, static_cast<int>(levels.size()) - 1));
}

const OneWeaponTypeSetting::ComboLevel& OneWeaponTypeSetting::Level(int level) const {
  static const ComboLevel kNone;
  if (levels.empty()) return kNone;
  return *levels[std::clamp<size_t>(std::max(level, 0), 0, levels.size() - 1)];
}

const WeaponComboSetting* OneWeaponTypeSetting::GetComboForCurrentLevel(int num) const {
  const WeaponComboSetting* step = ValueOr(Level(metaLevel).byNum, num);
  if (!step) LogWarning("{} lv{} 找不到Combo Num {}", GetName(), metaLevel, num);
  return step;
}

const WeaponComboSetting* OneWeaponTypeSetting::GetComboForFull(int num) const {
  const WeaponComboSetting* step = ValueOr(Level(INT_MAX).byNum, num);
  if (!step) LogError("{}找不到Combo Num {}", GetName(), num);
  return step;
}

std::string WeaponComboSetting::GetAttackAnimationName() const {
  return fmt::format("Attack{:03}", AnimationNum());
}

}  // namespace game
