// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/data/data_manager.h"

namespace game {

using engine::Unwritten;

auto DataManager::Create() -> DataManager& { Unwritten("DataManager::Create"); }
auto DataManager::GetCharacterData(int) const -> const CharacterData* {
  Unwritten("DataManager::GetCharacterData");
}
auto DataManager::GetEffectPassive(int) const -> const EffectDataNew* {
  Unwritten("DataManager::GetEffectPassive");
}
auto DataManager::RunesLimit() const -> int { Unwritten("DataManager::RunesLimit"); }
auto DataManager::GetWeaponTypeSetting(WeaponType, int, WeaponTypeSettingVariant) const
    -> const OneWeaponTypeSetting* {
  Unwritten("DataManager::GetWeaponTypeSetting");
}
auto DataManager::TryGetChapterSectionSetting(int, int) const -> const ChapterSetting* {
  Unwritten("DataManager::TryGetChapterSectionSetting");
}
auto DataManager::TryGetChapterSetting(int) const -> const ChapterSetting* {
  Unwritten("DataManager::TryGetChapterSetting");
}
auto DataManager::TryGetLevelSetting(int) const -> const LevelSetting* {
  Unwritten("DataManager::TryGetLevelSetting");
}
auto DataManager::GetHitEffectSetting(HitEffectActionType, HitEffectDamageType) const
    -> const HitEffectSetting* {
  Unwritten("DataManager::GetHitEffectSetting");
}

auto DataManager::CalcCharacterBasicHpAddScale(game::CharacterData const&, bool) const -> float {
  Unwritten("DataManager::CalcCharacterBasicHpAddScale");
}
}  // namespace game
