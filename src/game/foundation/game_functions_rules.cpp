// The game's rules and queries that many subsystems share: kinds of object, damage, combos, names and the
// backup of the game's generator around the rune draws.
#include "engine/platform/window.h"
#include "engine/scene/layers.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/power_up_status.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/game_setting.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/session_player_info.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/effect_types.h"
#include "game/foundation/types/language.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/player.h"
#include "game/storage/account_manager.h"
#include "game/storage/records/save_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/entity/prefab_info.h"
#include "game/world/manager/objects_manager.h"

namespace game::GameFunctions {

namespace {

constexpr std::pair<std::string_view, SceneObjectType> tagNameToTypeArray[] = {
    {"Player", SceneObjectType::Player},
    {"PlayerAttack", SceneObjectType::PlayerAttack},
    {"PlayerBullet", SceneObjectType::PlayerBullet},
    {"Enemy", SceneObjectType::Enemy},
    {"EnemyAttack", SceneObjectType::EnemyAttack},
    {"EnemyBullet", SceneObjectType::EnemyBullet},
    {"Object", SceneObjectType::Object},
    {"Wall", SceneObjectType::Wall},
    {"Item", SceneObjectType::Item}};

const std::array<SceneObjectType, Layers::kCount>& layerToTypeTagArray() {
  static const auto table = [] {
    std::array<SceneObjectType, Layers::kCount> types{};
    for (const auto& [name, type] : tagNameToTypeArray) {
      const int layer = Layers::IndexOf(name);
      if (layer >= 0) types[layer] = type;
    }
    return types;
  }();
  return table;
}

constexpr float kMaxReduction = 0.99f;
constexpr int kFirstDamageSubType = 601;
constexpr int kLastDamageSubType = 700;
constexpr int kIntenseUnlockLevel = 104;
constexpr int kSpecialWinLevel = 304;

// The one backup slot of the game's generator.
struct RandomBackup {
  bool haveRandomInited = false;
  bool backuppingRandomState = false;
  RandomGenerator::State backupRandomState{};
};
RandomBackup& Backup() {
  static RandomBackup backup;
  return backup;
}

std::string Localized(std::string_view memberName) {
  return MLKeyExtension::TextOr(MLKeyExtension::ConvertMLKeyEnumToKeyString(memberName, true), "");
}

bool IsChineseDistrict() {
  const MultiLanguage* languages = MultiLanguage::Instance();
  const Language* current = languages ? languages->CurrentLanguage() : nullptr;
  return current && current->IsZhongDistrict();
}

void OpenSetting(std::string LinkSettings::* link) {
  const DataManager& registry = DataManager::Instance();
  if (!registry.gameSetting) return;
  const std::string& url = registry.gameSetting->links.*link;
  if (!url.empty()) OpenLink(url);
}

}  // namespace

// ---- Kinds of object, and who is near

SceneObjectType GetSceneObjectType(const SceneObject* object) {
  if (!object) return SceneObjectType::Unknown;
  for (const auto& [tag, type] : tagNameToTypeArray) {
    if (object->tag == tag) return type;
  }
  const int layer = object->Layer();
  return layer >= 0 && layer < Layers::kCount ? layerToTypeTagArray()[layer] : SceneObjectType::Unknown;
}

SceneObjectType GetSceneObjectType(const Component* component) {
  return component ? GetSceneObjectType(&component->Object()) : SceneObjectType::Unknown;
}

SceneObjectType GetSceneObjectType(const RenderEntity* entity) {
  const RenderObject* view = entity ? entity->OwnView() : nullptr;
  return view ? GetSceneObjectType(static_cast<const Component*>(view)) : SceneObjectType::Unknown;
}

RenderEntity* FindEntity(SceneObject* object) { return FindEntityInParent<RenderEntity>(object); }

std::vector<BattleEntity*> GetBattleObjectsNearExactly(RenderObjectType type, Vec3 pos, float range,
                                                       Team fromTeam, const NearFilter& filter) {
  return GetObjectsNearExactly<BattleEntity>(type, pos, range, fromTeam, filter);
}

void ForEachBattleObjectNearExactly(RenderObjectType type, Vec3 pos, float range, Team fromTeam,
                                    const NearFilter& filter, FunctionRef<void(BattleEntity&)> visit) {
  const ObjectsManager* manager = ObjectsManager::Instance();
  if (!manager) return;
  const BattleObjectsSelector selector{
      .fromTeam = fromTeam, .includeDead = filter.includeDead, .getTeammates = filter.getTeammates};
  for (RenderEntity* entity :
       manager->GetObjectsNearExactly(type, pos, range, filter.varient, filter.includeHide)) {
    if (!selector.WhetherSelect(entity)) continue;
    if (BattleEntity* battle = AsFighter(entity)) visit(*battle);
  }
}

std::vector<DestroyableEntity*> GetDestroyableNearExactly(Vec3 pos, float range) {
  return GetObjectsNearExactly<DestroyableEntity>(RenderObjectType::DestroyableObject, pos, range,
                                                  Team::Undefined);
}

bool TrySelectOneNearEnemy(Ref<EnemyEntity>& enemy, Vec3 position, float radius, float escapeRadiusRatio,
                           Team fromTeam) {
  if (const EnemyEntity* kept = enemy.Get();
      kept && !kept->IsDead() && glm::distance(kept->Position(), position) < radius * escapeRadiusRatio)
    return true;
  const auto near = GetObjectsNearExactly<EnemyEntity>(RenderObjectType::Enemy, position, radius, fromTeam);
  enemy = CommonFunctions::RandomElement(near);
  return enemy.Get() != nullptr;
}

Team GetOppositeTeam(Team team) { return team == Team::Player ? Team::Enemy : Team::Player; }

bool IsAiSupportMulti(AIState state) { return static_cast<int>(state) == 26; }

// ---- Damage

bool IsMagicDamage(DamageType type) {
  return type == DamageType::Magic || (type >= DamageType::MagicStart && type <= DamageType::MagicEnd);
}

bool IsMeleeDamage(DamageType type) {
  return type == DamageType::Melee || (type >= DamageType::MeleeStart && type <= DamageType::MeleeEnd);
}

bool IsPhysicsDamage(DamageType type) {
  return type == DamageType::Melee || type == DamageType::Range || type == DamageType::Bludgeoning;
}

bool IsPhysicsDamageOrTrap(DamageType type) { return IsPhysicsDamage(type) || type == DamageType::Trap; }

bool IsDamageTypeOf(DamageType type, DamageType typeRange) {
  switch (typeRange) {
    case DamageType::All: return true;
    case DamageType::Melee: return IsMeleeDamage(type);
    case DamageType::Magic: return IsMagicDamage(type);
    case DamageType::Physics: return IsPhysicsDamage(type);
    default: return type == typeRange;
  }
}

DamageType EffectSubTypeToDamageType(EffectSubType subType) {
  const int value = static_cast<int>(subType);
  if (value < kFirstDamageSubType || value > kLastDamageSubType) return DamageType::All;
  return static_cast<DamageType>(value - kFirstDamageSubType);
}

int CalcDamageByDef(int damage, float armorIgnore, int def) {
  const float d = def < 1 ? static_cast<float>(def) : static_cast<float>(def) * (1 - armorIgnore);
  const float r = DefConstA * d / (1 + DefConstA * std::abs(d));
  const float m = 1 - std::min(r, kMaxReduction);
  return CeilToInt(m * static_cast<float>(damage));
}

int CalcDamageByResistMagic(int damage, float armorIgnore, float resistMagic) {
  const float r = resistMagic > 0 ? resistMagic * (1 - armorIgnore) : resistMagic;
  const float m = r < -1 ? 2 : 1 - std::min(r, kMaxReduction);
  return CeilToInt(m * static_cast<float>(damage));
}

// ---- Combos

bool GetComboPath(ComboPath& path, const OneWeaponTypeSetting& weaponSetting,
                  const WeaponComboSetting* currentCombo, const WeaponComboSetting& targetCombo,
                  int metaComboLevel) {
  if (!currentCombo) {
    currentCombo = metaComboLevel < 0 ? weaponSetting.GetInitialComboFull()
                                      : weaponSetting.GetInitialComboForMetaLevel(metaComboLevel);
    if (!currentCombo) return false;
  }
  path.push_back(currentCombo);
  if (currentCombo == &targetCombo ||
      (currentCombo->num == targetCombo.num && currentCombo->type == targetCombo.type &&
       currentCombo->level == targetCombo.level))
    return true;
  const auto& levelList = metaComboLevel < 0 ? weaponSetting.GetFullCombos()
                                             : weaponSetting.GetCombosForMetaLevel(metaComboLevel);
  for (const WeaponComboSetting* next : currentCombo->nextCombos) {
    for (const WeaponComboSetting* step : levelList) {
      if (step->num != next->num || step->type != next->type) continue;
      if (std::ranges::find(path, step) != path.end() || step->type == WeaponComboType::LaterCharge) continue;
      if (GetComboPath(path, weaponSetting, step, targetCombo, metaComboLevel)) return true;
    }
  }
  path.pop_back();
  return false;
}

bool CheckIsComboPathUnlocked(const OneWeaponTypeSetting& weaponSetting,
                              const WeaponComboSetting& targetCombo, int metaLevel) {
  ComboPath path;
  GetComboPath(path, weaponSetting, nullptr, targetCombo, metaLevel);
  return !path.empty();
}

bool CheckIsComboPathUnlockedGameSession(const OneWeaponTypeSetting& weaponSetting,
                                         const WeaponComboSetting& targetCombo) {
  return CheckIsComboPathUnlocked(weaponSetting, targetCombo,
                                  GetMetaLevelInGameSessionOrUserData(EffectSubType::MetaComboLevel));
}

bool CheckIsComboPathUnlockedGameSession(const OneWeaponTypeSetting& weaponSetting, int num) {
  const int level = GetMetaLevelInGameSessionOrUserData(EffectSubType::MetaComboLevel);
  for (const WeaponComboSetting* step : weaponSetting.GetCombosForMetaLevel(level)) {
    if (step->num == num && CheckIsComboPathUnlocked(weaponSetting, *step, level)) return true;
  }
  return false;
}

int GetMetaLevelInGameSessionOrUserData(EffectSubType effectSubType) {
  if (GameController::Instance() && GameSession::Shared()) {
    int highest = 0;
    for (const auto& [player, info] : GameController::Instance()->playerToPlayerInfo) {
      if (!info) continue;
      for (const auto& talent : info->GetAllTalentsByMetaType(effectSubType))
        highest = std::max(highest, talent->level);
    }
    return highest;
  }
  return UserDataManager::UserData().GetTalentLevelByType(effectSubType);
}

std::string GetComboDesc(const OneWeaponTypeSetting& weaponSetting, const WeaponComboSetting& comboSetting,
                         bool isDetailed, bool isExport) {
  return GetComboDescForLevel(weaponSetting, comboSetting, 0, isDetailed, isExport);
}

// The path is the same at every meta level: it is looked for over the full list.
std::string GetComboDescForLevel(const OneWeaponTypeSetting& weaponSetting,
                                 const WeaponComboSetting& comboSetting, int /*metaComboLevel*/,
                                 bool isDetailed, bool isExport) {
  ComboPath path;
  if (!GetComboPath(path, weaponSetting, nullptr, comboSetting, -1)) return {};
  std::string text = "<AttackWeapon:" + weaponSetting.richTextAttackName + ">";
  const std::string input = isExport ? "(X)" : "<input: Game/Attack>";
  bool counted = false;
  for (const WeaponComboSetting* step : path) {
    if (step->num < 1) continue;
    if (counted) text += Localized("ui_guidebook_connector");
    switch (step->type) {
      case WeaponComboType::Light: text += input; break;
      case WeaponComboType::Charge:
      case WeaponComboType::Hold:
        text +=
            ReplaceAll(Localized(isDetailed ? "ui_guidebook_comboHoldDetailed" : "ui_guidebook_comboHold"),
                       "{0}", input);
        break;
      case WeaponComboType::Wait:
        text += ReplaceAll(Localized("ui_guidebook_comboWait"), "{0}", input);
        break;
      default: break;
    }
    counted = true;
  }
  return text;
}

std::string GetComboDesc(int characterId, int comboId, bool& isLockedByMeta, int variant, bool isDetailed,
                         bool isExport, bool onlyOne) {
  const DataManager& registry = DataManager::Instance();
  const auto entry = registry.comboIdToCharacterAndWeapon.find(comboId);
  if (entry == registry.comboIdToCharacterAndWeapon.end() || entry->second.empty()) return {};
  if (characterId == 0) characterId = entry->second.begin()->first;
  const std::vector<WeaponType>* weapons = FindValue(entry->second, characterId);
  if (!weapons || weapons->empty()) return {};
  const OneWeaponTypeSetting* setting = registry.GetWeaponTypeSetting(weapons->front(), characterId);
  if (!setting) return {};
  std::vector<const WeaponComboSetting*> combos;
  for (const WeaponComboSetting* step : setting->GetFullCombos()) {
    if (step->num == comboId) combos.push_back(step);
  }
  std::string text;
  if (variant < 1 || variant > std::ssize(combos) || onlyOne) {
    std::vector<std::string> descs;
    for (const WeaponComboSetting* combo : combos) {
      std::string desc = GetComboDesc(*setting, *combo, isDetailed, isExport);
      if (!desc.empty()) descs.push_back(std::move(desc));
    }
    if (descs.size() == 1 || (onlyOne && descs.size() > 1)) return descs.front();
    for (size_t i = 0; i < descs.size(); ++i) text += (i > 0 ? "或" : "") + fmt::format(" [{}] ", descs[i]);
  } else {
    text = GetComboDesc(*setting, *combos[variant - 1], isDetailed, isExport);
  }
  if (text.empty()) isLockedByMeta = true;
  return text;
}

// ---- Ids, names and unlocks

std::string GetRuneBgSpriteName(RuneType type, int rare) {
  return fmt::format("Runes/{}_{}", static_cast<int>(type), rare);
}

std::string GetRuneFgSpriteName(int powerUpId) { return fmt::format("Runes/fuwen-{}", powerUpId % 10 + 1); }

std::string GetRuneFgEmptySpriteName() { return "Runes/fuwen-0"; }

std::string GetRuneSocketSpriteName(RuneType type) {
  return fmt::format("Runes/socket-{}", static_cast<int>(type));
}

const Sprite* GetCharacterFaceSprite(int characterId) {
  const CharacterData* character = DataManager::Instance().GetCharacterData(characterId);
  if (!character) return nullptr;
  return ResourceManager::GetSprite(ResType::CharacterFace, character->file + "Face");
}

const Sprite* GetSkillIconPlaceHolder() {
  return ResourceManager::GetSprite(ResType::Icon, "SkillPlaceHolder");
}

const LightSetting& GetLightSetting() {
  if (const auto& session = GameSession::Shared()) return session->GetLightSetting();
  return DataManager::Instance().gameSetting->defaultLightSetting;
}

std::string GetGameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Intense: return Localized("ui_characterSelect_gameMode_intense");
    case GameMode::Classic: return Localized("ui_characterSelect_gameMode_classic");
    default: return {};
  }
}

std::string GetGameModeDesc(GameMode mode) {
  switch (mode) {
    case GameMode::Intense:
      return Localized(CheckGameModeUnlocked(mode) ? "ui_characterSelect_gameMode_intenseDesc"
                                                   : "ui_characterSelect_gameMode_intenseLock");
    case GameMode::Classic: return Localized("ui_characterSelect_gameMode_classicDesc");
    default: return {};
  }
}

bool CheckGameModeUnlocked(GameMode mode) {
  if (mode == GameMode::Classic) return true;
  return mode == GameMode::Intense && CheckHaveEverPassedLevel(kIntenseUnlockLevel);
}

bool CheckHaveEverPassedLevel(int levelId) {
  const DataManager& registry = DataManager::Instance();
  const StatisticsManager& statistics = StatisticsManager::Instance();
  for (const CharacterData* character : registry.characterDataList) {
    if (statistics.QueryInt(RecordItem::CharacterLevelPassed, character->id, levelId) > 0) return true;
  }
  if (levelId != kSpecialWinLevel) return false;
  for (const CharacterData* character : registry.characterDataList) {
    for (const DifficultySettings* difficulty : registry.difficultySettingsList) {
      if (statistics.QueryInt(RecordItem::CharacterWin, character->id, difficulty->difficultyId) >= 1)
        return true;
    }
  }
  return false;
}

bool CheckLevelLocked(const LevelMetaSetting& levelMeta) {
  if (levelMeta.unlock == 0) return false;
  if (!DataManager::Instance().GetLevelMetaSettingById(levelMeta.unlock)) return false;
  return !CheckHaveEverPassedLevel(levelMeta.unlock);
}

int CompareWeapon(const ItemData& a, const ItemData& b) {
  const auto compare = [](auto x, auto y) { return (x > y) - (x < y); };
  if (a.level != b.level) return compare(a.level, b.level);
  const EquipData* ea = a.equipData.get();
  const EquipData* eb = b.equipData.get();
  if (!ea || !eb) return compare(ea != nullptr, eb != nullptr);
  if (ea->passives.size() != eb->passives.size()) return compare(ea->passives.size(), eb->passives.size());
  int sum = 0;
  if (ea->skillPowerUp && eb->skillPowerUp) {
    sum = compare(ea->skillPowerUp->level, eb->skillPowerUp->level);
  } else {
    sum = compare(ea->skillPowerUp != nullptr, eb->skillPowerUp != nullptr);
  }
  sum += compare(ea->AttributeValue(AttributeType::Atk), eb->AttributeValue(AttributeType::Atk));
  return std::clamp(sum, -1, 1);
}

CurrencyType PayTypeToCurrencyType(PayType payType) {
  switch (payType) {
    case PayType::Diamond: return CurrencyType::Diamond;
    case PayType::PremiumDiamond: return CurrencyType::PremiumDiamond;
    default: return CurrencyType::None;
  }
}

void ResetTimeScale() {
  if (GameController* controller = GameController::Instance()) {
    controller->ResetTimeScale();
    return;
  }
  Clock::SetTimeScale(1);
  Clock::SetFixedStep(GameController::GetTargetFixedTimeStep());
}

// ---- The game's generator

void InitRandomState(int seed) {
  Random::Seed(seed);
  Backup().haveRandomInited = true;
}

void BackupRandomState() {
  RandomBackup& backup = Backup();
  if (!backup.haveRandomInited) {
    const auto ticks = static_cast<uint32_t>(Clock::UtcNow().ticks);
    const auto user = static_cast<uint32_t>(AccountManager::Instance().user.id);
    InitRandomState(static_cast<int>(ticks + user));
  }
  if (backup.backuppingRandomState) {
    LogError("BackupRandomState 嵌套调用");
    return;
  }
  backup.backupRandomState = Random::GetState();
  backup.backuppingRandomState = true;
}

void RestoreRandomState() {
  RandomBackup& backup = Backup();
  if (!backup.backuppingRandomState) {
    LogError("RestoreRandomState 未配套使用");
    return;
  }
  Random::SetState(backup.backupRandomState);
  backup.backuppingRandomState = false;
}

// ---- Links

void LogItemsGroup(const ItemList&, std::string_view) {}

void OpenDiscord() { OpenSetting(&LinkSettings::discord); }
void OpenQqGroup() { OpenSetting(&LinkSettings::qqGroup); }
void OnClickBugReport() {
  OpenSetting(IsChineseDistrict() ? &LinkSettings::bugReportChinese : &LinkSettings::bugReport);
}
void OnClickSurvey() {
  OpenSetting(IsChineseDistrict() ? &LinkSettings::surveyChinese : &LinkSettings::survey);
}

// The view of a hero, made from the "Player" template and left to the caller to set up and register.
Player* CreatePlayerObject(Vec3 position) {
  ObjectsManager* manager = ObjectsManager::Instance();
  if (!manager) return nullptr;
  return dynamic_cast<Player*>(
      manager->CreateUnmanagedObject(PrefabInfo(ResType::CharacterSkeleton, "Player"), position));
}

}  // namespace game::GameFunctions
