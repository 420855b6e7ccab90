#pragma once

#include "engine/core/function_ref.h"
#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/item_types.h"
#include "game/foundation/types/meta_types.h"
#include "game/foundation/types/power_up_types.h"
#include "game/prelude.h"

namespace engine {
class Camera;
class Image;
class Sprite;
class UIRect;
}  // namespace engine

namespace game {

class BattleEntity;
class DestroyableEntity;
class EnemyEntity;
class ItemEntity;
class Player;
class RenderEntity;
class ShopItemEntity;
class TreasureBoxEntity;
struct ItemData;
struct LevelMetaSetting;
struct LightSetting;
struct OneWeaponTypeSetting;
struct PrefabInfo;
struct WeaponComboSetting;
enum class AIState : int;
enum class EffectSubType : int;
enum class RenderObjectType : int;
enum class ShopPriceType : int;
enum class Team : int;
enum class PoolVarient : int;

namespace MessageMainGame {
struct Item;
}

// What a collider belongs to, as its tag or else its layer says.
ENGINE_ENUM(SceneObjectType, Unknown = 0, Player = 1, PlayerAttack = 2, PlayerBullet = 3, Enemy = 4,
            EnemyAttack = 5, EnemyBullet = 6, Object = 7, Wall = 8, Item = 9);
// The same kinds, by the name that the fighting code gives them.
using GameObjectType = SceneObjectType;

// The rules and queries that combat, the data layer, level generation and the interface share. Each body sits
// on the floor of what it reads: the plain ones in game_functions_rules.cpp, the others where its opening
// comment names them.
namespace GameFunctions {

using ItemList = std::vector<std::shared_ptr<ItemData>>;

inline constexpr bool IsMultiplayer = false;
inline constexpr bool IsMultiplayerServer = false;
inline constexpr bool IsMultiplayerClient = false;

// Kinds of object, and who is near

SceneObjectType GetSceneObjectType(const SceneObject* object);
SceneObjectType GetSceneObjectType(const Component* component);
SceneObjectType GetSceneObjectType(const RenderEntity* entity);
// The kind of a component's object, by its tag or layer: what a contact or a hit asks of whatever it met.
inline GameObjectType GetGameObjectType(const Component* component) { return GetSceneObjectType(component); }
inline GameObjectType GetGameObjectType(const RenderEntity* entity) { return GetSceneObjectType(entity); }
// The entity of the object, or of its nearest parent that has one.
RenderEntity* FindEntity(SceneObject* object);

template <class T>
bool TryGetRenderObject(SceneObject* object, T*& entity) {
  entity = dynamic_cast<T*>(FindEntity(object));
  return entity != nullptr;
}

struct NearFilter {
  PoolVarient varient{};
  bool includeHide = false;
  bool includeDead = false;
  bool getTeammates = false;  // Those of `fromTeam` in place of its opponents.
};

// A range of 0 takes every object of the type, and an undefined team takes every team.
std::vector<BattleEntity*> GetBattleObjectsNearExactly(RenderObjectType type, Vec3 pos, float range,
                                                       Team fromTeam, const NearFilter& filter = {});

// Visits, in the same order, what GetBattleObjectsNearExactly answers, without a list. The visit may not
// create or destroy entities.
void ForEachBattleObjectNearExactly(RenderObjectType type, Vec3 pos, float range, Team fromTeam,
                                    const NearFilter& filter, FunctionRef<void(BattleEntity&)> visit);

// Fills a list that the caller keeps, cleared first, so that a search made every frame takes no new room.
template <class T = BattleEntity>
void CollectObjectsNearExactly(std::vector<T*>& found, RenderObjectType type, Vec3 pos, float range,
                               Team fromTeam, const NearFilter& filter = {}) {
  found.clear();
  ForEachBattleObjectNearExactly(type, pos, range, fromTeam, filter, [&](BattleEntity& entity) {
    if (auto* match = AsEntity<T>(&entity)) found.push_back(match);
  });
}

template <class T = BattleEntity>
std::vector<T*> GetObjectsNearExactly(RenderObjectType type, Vec3 pos, float range, Team fromTeam,
                                      const NearFilter& filter = {}) {
  std::vector<T*> found;
  CollectObjectsNearExactly(found, type, pos, range, fromTeam, filter);
  return found;
}

std::vector<DestroyableEntity*> GetDestroyableNearExactly(Vec3 pos, float range);
// Keeps a living enemy that has not left the escape radius; otherwise picks one at random.
bool TrySelectOneNearEnemy(Ref<EnemyEntity>& enemy, Vec3 position, float radius, float escapeRadiusRatio,
                           Team fromTeam);
Team GetOppositeTeam(Team team);
// Whether an enemy may have several settings for this state.
bool IsAiSupportMulti(AIState state);

// Damage

inline constexpr float DefConstA = 0.03f;

bool IsMagicDamage(DamageType type);
bool IsMeleeDamage(DamageType type);
bool IsPhysicsDamage(DamageType type);
bool IsPhysicsDamageOrTrap(DamageType type);
// Whether the type is `typeRange` or belongs to the group of that name.
bool IsDamageTypeOf(DamageType type, DamageType typeRange);
DamageType EffectSubTypeToDamageType(EffectSubType subType);
// Each point of defence helps less than the one before; negative defence nearly doubles damage at most.
int CalcDamageByDef(int damage, float armorIgnore, int def);
// Resistance is the share taken off, from -1 (double damage) to 0.99.
int CalcDamageByResistMagic(int damage, float armorIgnore, float resistMagic);

// Combos

using ComboPath = std::vector<const WeaponComboSetting*>;

// Appends the steps from `currentCombo` (null: the start) to the target. A negative level allows every step.
bool GetComboPath(ComboPath& path, const OneWeaponTypeSetting& weaponSetting,
                  const WeaponComboSetting* currentCombo, const WeaponComboSetting& targetCombo,
                  int metaComboLevel);
bool CheckIsComboPathUnlocked(const OneWeaponTypeSetting& weaponSetting,
                              const WeaponComboSetting& targetCombo, int metaLevel);
bool CheckIsComboPathUnlockedGameSession(const OneWeaponTypeSetting& weaponSetting,
                                         const WeaponComboSetting& targetCombo);
bool CheckIsComboPathUnlockedGameSession(const OneWeaponTypeSetting& weaponSetting, int num);
int GetMetaLevelInGameSessionOrUserData(EffectSubType effectSubType);
// The inputs that lead to a step, as rich text; empty when nothing does.
std::string GetComboDesc(const OneWeaponTypeSetting& weaponSetting, const WeaponComboSetting& comboSetting,
                         bool isDetailed, bool isExport);
std::string GetComboDescForLevel(const OneWeaponTypeSetting& weaponSetting,
                                 const WeaponComboSetting& comboSetting, int metaComboLevel, bool isDetailed,
                                 bool isExport);
// Character 0 is the first who has the combo. A variant from 1 picks one of the steps that share the number.
std::string GetComboDesc(int characterId, int comboId, bool& isLockedByMeta, int variant = 0,
                         bool isDetailed = false, bool isExport = false, bool onlyOne = false);

// Ids, names and unlocks

inline constexpr int PowerUpIdPassiveAdd = 1'000'000;
inline constexpr int PowerUpIdSkillAdd = 2'000'000;
inline constexpr int PowerUpIdEnhanceAdd = 3'000'000;

constexpr int GetPowerUpIdFromPassiveId(int id) { return id + PowerUpIdPassiveAdd; }
constexpr int GetPowerUpIdFromSkillId(int id) { return id + PowerUpIdSkillAdd; }
constexpr int GetPowerUpIdFromEnhanceId(int id) { return id + PowerUpIdEnhanceAdd; }
constexpr int GetLevelIdCombineDifficulty(int difficultyId, int levelId) {
  return levelId + difficultyId * 10'000;
}

std::string GetRuneBgSpriteName(RuneType type, int rare);
std::string GetRuneFgSpriteName(int powerUpId);
std::string GetRuneFgEmptySpriteName();
// The outline of an empty socket that takes runes of that shape.
std::string GetRuneSocketSpriteName(RuneType type);
const engine::Sprite* GetCharacterFaceSprite(int characterId);
const engine::Sprite* GetSkillIconPlaceHolder();
void SetImageItemSpriteAndMat(engine::Image& image, const ItemData& item);
const LightSetting& GetLightSetting();
std::string GetGameModeName(GameMode mode);
std::string GetGameModeDesc(GameMode mode);
bool CheckGameModeUnlocked(GameMode mode);
bool CheckHaveEverPassedLevel(int levelId);
bool CheckLevelLocked(const LevelMetaSetting& levelMeta);
// 1 when a is the better weapon, -1 when b is, else 0.
int CompareWeapon(const ItemData& a, const ItemData& b);
CurrencyType PayTypeToCurrencyType(PayType payType);
void ResetTimeScale();
Player* CreatePlayerObject(Vec3 position);

// The game's generator. There is one backup slot, so backups do not nest.

void InitRandomState(int seed);
void BackupRandomState();
void RestoreRandomState();

// Links. Their addresses are game settings; one that is not set opens nothing.

void OpenDiscord();
void OpenQqGroup();
void OnClickBugReport();
void OnClickSurvey();
constexpr bool IsEnableSocial() { return false; }
constexpr bool IsEnableSocialAchievements() { return false; }
// Does nothing: groups of items are not logged.
void LogItemsGroup(const ItemList& items, std::string_view prefix);

// Items in the level

struct DropOptions {
  bool spread = true;    // Pushes the item away from where it appears.
  float forceMult = 0;   // 0 for the usual push.
  Vec2 specificForce{};  // Zero for a random direction.
  RenderEntity* subOf = nullptr;
  bool showFlash = true;  // With the drop sound.
};

ItemEntity* DropOneItem(Vec3 pos, std::shared_ptr<ItemData> item, const DropOptions& options = {});
std::vector<ItemEntity*> DropSpecificItems(Vec3 pos, const ItemList& items, float forceMult = 0);
// `addArrowRate` changes nothing.
std::vector<ItemEntity*> DropRandomItemGroup(Vec3 pos, int dropId, float forceMult = 0,
                                             float addArrowRate = 0);
std::vector<ItemEntity*> DropRandomItemGroups(Vec3 pos, const std::vector<int>& dropIds, float forceMult = 0);
// In at most ten coins.
std::vector<ItemEntity*> DropGolds(Vec3 pos, int amount);
// In five to nine coins.
std::vector<ItemEntity*> DropGoldsRandomPieces(Vec3 position, int goldAmount);
// Drops the items by usage, `interval` seconds apart, until they run out or the level is left.
RoutineHandle DropSpecificItemsForTime(Vec3 pos, ItemList items, float forceMult, float interval,
                                       std::function<void(ItemEntity&)> onDropCallBack = {});
int ItemDataSortByUsage(const ItemData& a, const ItemData& b);
ItemEntity* GenOneItem(Vec3 pos, int itemID);
// Sells `itemData`, or without it the first item that the drop rolls. Null when that is nothing.
ShopItemEntity* GenShopItem(Vec3 pos, int dropId, ShopPriceType priceType,
                            std::shared_ptr<ItemData> itemData = nullptr);
PrefabInfo GetItemPrefabInfo();
MessageMainGame::Item GenSyncItem(int id, const ItemData& item, Vec3 pos);
ItemEntity* DropItemFromSyncItem(const MessageMainGame::Item& message);
std::shared_ptr<ItemData> GenItemDataFromSync(const MessageMainGame::Item& message);
void TryShowItemOnMiniMap(ItemEntity& item, bool force = false);
void TryShowTreasureOnMiniMap(TreasureBoxEntity& box, bool force = false);

// The camera's view, the interface and the mouse. The game's plane is z = 0.

Vec3 ViewportToWorldPosition(const engine::Camera& camera, Vec2 position, float z = 0);
Rect GetViewRect();
// `interEdgeRatio` is the share of the view left out on each side.
bool IsPositionInView(Vec3 position, float interEdgeRatio = 0);
Vec3 ClampPositionToView(Vec3 position, float interEdgeRatio = 0);
Vec3 WorldToUIAnchorPosition(Vec3 position);
Vec3 WorldToUIPosition(Vec3 position);
// These measure from the rectangle's bottom left corner, or from its pivot.
Vec2 ScreenPositionToUIPosition(engine::UIRect& ui, Vec2 position, bool pivotRelative = false);
Vec2 ScreenPositionToUIRatio(engine::UIRect& ui, Vec2 position, bool pivotRelative = false);
Vec2 UIRatioToScreenPosition(engine::UIRect& ui, Vec2 ratio, bool pivotRelative = false);
Vec2 GetMouseViewportPosition();
Vec3 GetMouseWorldPosition();
Vec3 GetMouseWorldPositionClamp(Vec2 outerDistance);
// A unit vector from the local hero; zero outside play, and while the mouse is on the hero.
Vec2 GetMousePlayerDirection();

}  // namespace GameFunctions

}  // namespace game
