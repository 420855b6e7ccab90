// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/data/data_manager.h"

namespace game {

using engine::Unwritten;

auto DataManager::CheckAddPowerUp(game::PowerUpData const&, game::PlayerEntity*, int, int&, int&,
                                  game::PowerUpData const*&, game::PowerUpSource) -> AddPowerUpResult {
  Unwritten("DataManager::CheckAddPowerUp");
}
auto DataManager::CheckDifficultyLocked(int) const -> bool {
  Unwritten("DataManager::CheckDifficultyLocked");
}
auto DataManager::CheckDropMaxCoreCount(int) const -> int { Unwritten("DataManager::CheckDropMaxCoreCount"); }
auto DataManager::CheckDropMaxUsageCount(int, game::Usage, game::Usage) const -> int {
  Unwritten("DataManager::CheckDropMaxUsageCount");
}
auto DataManager::ClearUniqueRuneExcludingCache() -> void {
  Unwritten("DataManager::ClearUniqueRuneExcludingCache");
}
auto DataManager::Create() -> DataManager& { Unwritten("DataManager::Create"); }
auto DataManager::FusionRunes(std::vector<std::shared_ptr<game::RuneData>> const&)
    -> std::shared_ptr<RuneData> {
  Unwritten("DataManager::FusionRunes");
}
auto DataManager::GenMetaRuneFromPowerUp(game::PowerUpData const&, game::RuneType) -> const MetaRuneData* {
  Unwritten("DataManager::GenMetaRuneFromPowerUp");
}
auto DataManager::GenRandomRune(int, bool, int) -> std::shared_ptr<RuneData> {
  Unwritten("DataManager::GenRandomRune");
}
auto DataManager::GenRandomRunes(int, int) -> RuneList { Unwritten("DataManager::GenRandomRunes"); }
auto DataManager::GetBulletSuffixByDamageType(game::DamageType) const -> std::string {
  Unwritten("DataManager::GetBulletSuffixByDamageType");
}
auto DataManager::GetCharacterData(int) const -> const CharacterData* {
  Unwritten("DataManager::GetCharacterData");
}
auto DataManager::GetCharacterInitPowerUps(int) const -> PowerUpList {
  Unwritten("DataManager::GetCharacterInitPowerUps");
}
auto DataManager::GetDropItemsNotCore(int, int, int, std::vector<std::shared_ptr<game::ItemData>> const*)
    -> ItemList {
  Unwritten("DataManager::GetDropItemsNotCore");
}
auto DataManager::GetEffectPassive(int) const -> const EffectDataNew* {
  Unwritten("DataManager::GetEffectPassive");
}
auto DataManager::GetItemOfUsage(game::Usage) -> std::shared_ptr<ItemData> {
  Unwritten("DataManager::GetItemOfUsage");
}
auto DataManager::GetLevelMetaInvariantList(game::GameMode) const -> std::vector<const LevelMetaSetting*> {
  Unwritten("DataManager::GetLevelMetaInvariantList");
}
auto DataManager::GetMinimapPaletteSetting() const -> const PaletteTilesSetting* {
  Unwritten("DataManager::GetMinimapPaletteSetting");
}
auto DataManager::GetMonsterData(game::WeightMonster const&) const -> const MonsterData* {
  Unwritten("DataManager::GetMonsterData");
}
auto DataManager::GetMonsterPrefab(game::WeightMonster const&, int) -> std::shared_ptr<PrefabInfo> {
  Unwritten("DataManager::GetMonsterPrefab");
}
auto DataManager::GetMonsterPrefab(int, int) -> std::shared_ptr<PrefabInfo> {
  Unwritten("DataManager::GetMonsterPrefab");
}
auto DataManager::GetMonsterStrength(game::WeightMonster const&) const -> int {
  Unwritten("DataManager::GetMonsterStrength");
}
auto DataManager::GetPaletteSetting(int, int) const -> const PaletteTilesSetting* {
  Unwritten("DataManager::GetPaletteSetting");
}
auto DataManager::GetRandomPowerUpThemesIncludingChaos(int, bool) const -> std::vector<WeightTheme> {
  Unwritten("DataManager::GetRandomPowerUpThemesIncludingChaos");
}
auto DataManager::GetRandomPowerUps(int&, game::PowerUpRequest const&) const -> Offer {
  Unwritten("DataManager::GetRandomPowerUps");
}
auto DataManager::GetSpecificPowerUps(std::vector<int, std::allocator<int>> const&) const -> Offer {
  Unwritten("DataManager::GetSpecificPowerUps");
}
auto DataManager::GetTreasureBoxDropId(int) -> int { Unwritten("DataManager::GetTreasureBoxDropId"); }
auto DataManager::GetTreasureBoxLevelFromDropId(int) -> int {
  Unwritten("DataManager::GetTreasureBoxLevelFromDropId");
}
auto DataManager::PreGenEnemyItemDropGroup(bool, bool) const -> std::shared_ptr<ItemGroup> {
  Unwritten("DataManager::PreGenEnemyItemDropGroup");
}
auto DataManager::PreGenEnemyItemDropGroup(game::EnemyEntity&) const -> std::shared_ptr<ItemGroup> {
  Unwritten("DataManager::PreGenEnemyItemDropGroup");
}
auto DataManager::RandomSelectUsage(int, game::Usage, game::Usage) const -> Usage {
  Unwritten("DataManager::RandomSelectUsage");
}
auto DataManager::RunesLimit() const -> int { Unwritten("DataManager::RunesLimit"); }
auto DataManager::TempExcludeRuneFromUniquePool(game::RuneData const&) -> void {
  Unwritten("DataManager::TempExcludeRuneFromUniquePool");
}
auto DataManager::TryGetDropItems(int, game::Usage, int, bool) -> ItemList {
  Unwritten("DataManager::TryGetDropItems");
}
auto DataManager::TryGetMetaRuneDataByPowerUpId(int, int, game::RuneType) const -> const MetaRuneData* {
  Unwritten("DataManager::TryGetMetaRuneDataByPowerUpId");
}
auto DataManager::TryMetaEnhanceDrop(game::UsageNum&, game::EffectSubType,
                                     std::vector<game::Usage, std::allocator<game::Usage>> const&) const
    -> void {
  Unwritten("DataManager::TryMetaEnhanceDrop");
}
auto DataManager::BanPowerUpAndRefresh(int&,
                                       std::vector<game::WeightPowerUp, std::allocator<game::WeightPowerUp>>&,
                                       int, game::EffectTheme) const -> void {
  Unwritten("DataManager::BanPowerUpAndRefresh");
}
auto DataManager::BanPowerUpThemeIncludingChaos(
    std::vector<game::WeightTheme, std::allocator<game::WeightTheme>>&, int) const -> void {
  Unwritten("DataManager::BanPowerUpThemeIncludingChaos");
}
auto DataManager::EnhanceEquip(game::ItemData&, bool, bool, int) -> bool {
  Unwritten("DataManager::EnhanceEquip");
}
auto DataManager::GetEnhanceEquipPrice(game::ItemData const&) -> int {
  Unwritten("DataManager::GetEnhanceEquipPrice");
}
auto DataManager::ResetAbility(game::PlayerEntity*, game::PowerUpData const&,
                               std::vector<int, std::allocator<int>>*) const -> Offer {
  Unwritten("DataManager::ResetAbility");
}
auto DataManager::GetWeaponTypeSetting(WeaponType, int, WeaponTypeSettingVariant) const
    -> const OneWeaponTypeSetting* {
  Unwritten("DataManager::GetWeaponTypeSetting");
}
auto DataManager::CheckCharCanUsePowerUp(int, game::PowerUpData const&, bool) const -> bool {
  Unwritten("DataManager::CheckCharCanUsePowerUp");
}
auto DataManager::CheckGameMode(game::LevelMetaSetting const*&, game::GameMode) const -> void {
  Unwritten("DataManager::CheckGameMode");
}
auto DataManager::CheckPowerUpReplace(game::PowerUpData const&, game::PlayerEntity*, int, int&, int&,
                                      game::PowerUpData const*&, game::PowerUpSource) -> void {
  Unwritten("DataManager::CheckPowerUpReplace");
}
auto DataManager::GetCharacterPowerUpHpScale(int, int, bool) const -> float {
  Unwritten("DataManager::GetCharacterPowerUpHpScale");
}
auto DataManager::GetDifficultySettingsById(int) const -> const DifficultySettings* {
  Unwritten("DataManager::GetDifficultySettingsById");
}
auto DataManager::GetDifficultySettingsByOrder(int) const -> const DifficultySettings* {
  Unwritten("DataManager::GetDifficultySettingsByOrder");
}
auto DataManager::GetItem(int, int) -> std::shared_ptr<ItemData> { Unwritten("DataManager::GetItem"); }
auto DataManager::GetNextChapterMetaSetting(game::LevelMetaSetting const&) const -> const LevelMetaSetting* {
  Unwritten("DataManager::GetNextChapterMetaSetting");
}
auto DataManager::GetSpecificWeapon(game::WeaponType, int, int, bool) -> std::shared_ptr<ItemData> {
  Unwritten("DataManager::GetSpecificWeapon");
}
auto DataManager::GetTreasureBoxDrop(int, game::Usage) -> ItemList {
  Unwritten("DataManager::GetTreasureBoxDrop");
}
auto DataManager::InitPowerUpsPool(std::vector<int> const&, bool) -> void {
  Unwritten("DataManager::InitPowerUpsPool");
}
auto DataManager::InitWeaponMagicRate() -> void { Unwritten("DataManager::InitWeaponMagicRate"); }
auto DataManager::TryGetChapterSectionSetting(int, int) const -> const ChapterSetting* {
  Unwritten("DataManager::TryGetChapterSectionSetting");
}
auto DataManager::TryGetChapterSetting(int) const -> const ChapterSetting* {
  Unwritten("DataManager::TryGetChapterSetting");
}
auto DataManager::TryGetLevelSetting(int) const -> const LevelSetting* {
  Unwritten("DataManager::TryGetLevelSetting");
}
auto DataManager::TryGetMetaRuneDataByPassiveId(int, int, game::RuneType) const -> const MetaRuneData* {
  Unwritten("DataManager::TryGetMetaRuneDataByPassiveId");
}
auto DataManager::GetHitEffectSetting(HitEffectActionType, HitEffectDamageType) const
    -> const HitEffectSetting* {
  Unwritten("DataManager::GetHitEffectSetting");
}

}  // namespace game
