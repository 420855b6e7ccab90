// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/graph_searcher.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/quarn_log.h"
#include "game/world/entity/prefab_info.h"

namespace game {

using engine::Unwritten;
auto GameFunctions::CalcDamageByDef(int, float, int) -> int { Unwritten("GameFunctions::CalcDamageByDef"); }
auto GameFunctions::CalcDamageByResistMagic(int, float, float) -> int {
  Unwritten("GameFunctions::CalcDamageByResistMagic");
}
auto GameFunctions::DropGolds(glm::vec3, int) -> std::vector<ItemEntity*> {
  Unwritten("GameFunctions::DropGolds");
}
auto GameFunctions::DropOneItem(glm::vec3, std::shared_ptr<game::ItemData>,
                                game::GameFunctions::DropOptions const&) -> ItemEntity* {
  Unwritten("GameFunctions::DropOneItem");
}
auto GameFunctions::DropRandomItemGroup(glm::vec3, int, float) -> std::vector<ItemEntity*> {
  Unwritten("GameFunctions::DropRandomItemGroup");
}
auto GameFunctions::DropSpecificItems(glm::vec3, std::vector<std::shared_ptr<game::ItemData>> const&, float)
    -> std::vector<ItemEntity*> {
  Unwritten("GameFunctions::DropSpecificItems");
}
auto GameFunctions::DropSpecificItemsForTime(glm::vec3, std::vector<std::shared_ptr<game::ItemData>>, float,
                                             float, std::function<void(game::ItemEntity&)>) -> void {
  Unwritten("GameFunctions::DropSpecificItemsForTime");
}
auto GameFunctions::EffectSubTypeToDamageType(game::EffectSubType) -> DamageType {
  Unwritten("GameFunctions::EffectSubTypeToDamageType");
}
auto GameFunctions::GenShopItem(glm::vec3, int, game::ShopPriceType, std::shared_ptr<game::ItemData>)
    -> ShopItemEntity* {
  Unwritten("GameFunctions::GenShopItem");
}
auto GameFunctions::GetBattleObjectsNearExactly(game::RenderObjectType, glm::vec3, float, game::Team,
                                                game::GameFunctions::NearFilter const&)
    -> std::vector<BattleEntity*> {
  Unwritten("GameFunctions::GetBattleObjectsNearExactly");
}
auto GameFunctions::GetCharacterFaceSprite(int) -> const engine::Sprite* {
  Unwritten("GameFunctions::GetCharacterFaceSprite");
}
auto GameFunctions::GetComboDesc(int, int, bool&, int, bool, bool, bool) -> std::string {
  Unwritten("GameFunctions::GetComboDesc");
}
auto GameFunctions::GetDestroyableNearExactly(glm::vec3, float) -> std::vector<DestroyableEntity*> {
  Unwritten("GameFunctions::GetDestroyableNearExactly");
}
auto GameFunctions::GetItemPrefabInfo() -> PrefabInfo { Unwritten("GameFunctions::GetItemPrefabInfo"); }
auto GameFunctions::GetLightSetting() -> const LightSetting& { Unwritten("GameFunctions::GetLightSetting"); }
auto GameFunctions::GetOppositeTeam(game::Team) -> Team { Unwritten("GameFunctions::GetOppositeTeam"); }
auto GameFunctions::GetSceneObjectType(engine::Component const*) -> SceneObjectType {
  Unwritten("GameFunctions::GetSceneObjectType");
}
auto GameFunctions::GetSceneObjectType(game::RenderEntity const*) -> SceneObjectType {
  Unwritten("GameFunctions::GetSceneObjectType");
}
auto GameFunctions::IsDamageTypeOf(game::DamageType, game::DamageType) -> bool {
  Unwritten("GameFunctions::IsDamageTypeOf");
}
auto GameFunctions::IsMagicDamage(game::DamageType) -> bool { Unwritten("GameFunctions::IsMagicDamage"); }
auto GameFunctions::IsPhysicsDamageOrTrap(game::DamageType) -> bool {
  Unwritten("GameFunctions::IsPhysicsDamageOrTrap");
}
auto GameFunctions::OpenDiscord() -> void { Unwritten("GameFunctions::OpenDiscord"); }
auto GameFunctions::OpenQqGroup() -> void { Unwritten("GameFunctions::OpenQqGroup"); }
auto GameFunctions::TryShowItemOnMiniMap(game::ItemEntity&, bool) -> void {
  Unwritten("GameFunctions::TryShowItemOnMiniMap");
}
auto GameFunctions::TryShowTreasureOnMiniMap(game::TreasureBoxEntity&, bool) -> void {
  Unwritten("GameFunctions::TryShowTreasureOnMiniMap");
}
auto GameFunctions::IsAiSupportMulti(AIState) -> bool { Unwritten("GameFunctions::IsAiSupportMulti"); }
auto GameFunctions::CheckLevelLocked(game::LevelMetaSetting const&) -> bool {
  Unwritten("GameFunctions::CheckLevelLocked");
}
auto GameFunctions::InitRandomState(int) -> void { Unwritten("GameFunctions::InitRandomState"); }
auto GameFunctions::ResetTimeScale() -> void { Unwritten("GameFunctions::ResetTimeScale"); }
auto GameFunctions::CreatePlayerObject(Vec3) -> Player* { Unwritten("GameFunctions::CreatePlayerObject"); }

}  // namespace game
