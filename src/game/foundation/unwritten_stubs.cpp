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

auto AsyncHelper::CancelTask(game::AsyncHelper::TaskBase const*) -> bool {
  Unwritten("AsyncHelper::CancelTask");
}
auto AsyncHelper::DelayFrameAsync(int) -> AsyncHandle<> { Unwritten("AsyncHelper::DelayFrameAsync"); }
auto AsyncHelper::StartSimpleCoroutineAsync(engine::Routine) -> AsyncHandle<> {
  Unwritten("AsyncHelper::StartSimpleCoroutineAsync");
}
auto AsyncHelper::WaitAsync(std::function<bool()>) -> AsyncHandle<> { Unwritten("AsyncHelper::WaitAsync"); }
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
auto GameFunctions::GetViewRect() -> Rect { Unwritten("GameFunctions::GetViewRect"); }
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
auto GraphSearcher_BFS2D::AddInitialPoint(game::IntVector2) -> void {
  Unwritten("GraphSearcher_BFS2D::AddInitialPoint");
}
auto GraphSearcher_BFS2D::ExecuteSearch() -> void { Unwritten("GraphSearcher_BFS2D::ExecuteSearch"); }
auto GraphSearcher_BFS2D::GetPreviousPoint(game::IntVector2) const -> IntVector2 {
  Unwritten("GraphSearcher_BFS2D::GetPreviousPoint");
}
auto GraphSearcher_BFS2D::GetVisitedPointInfos(
    std::vector<game::GraphSearcher_BFS2D::VisitedPoint,
                std::allocator<game::GraphSearcher_BFS2D::VisitedPoint>>&) const -> void {
  Unwritten("GraphSearcher_BFS2D::GetVisitedPointInfos");
}
GraphSearcher_BFS2D::GraphSearcher_BFS2D(game::IntVector2) {
  Unwritten("GraphSearcher_BFS2D::GraphSearcher_BFS2D");
}
auto GraphSearcher_BFS2D::Restart() -> void { Unwritten("GraphSearcher_BFS2D::Restart"); }
auto GraphSearcher_BFS2D::TryGetPreviousPoint(game::IntVector2, game::IntVector2&) const -> bool {
  Unwritten("GraphSearcher_BFS2D::TryGetPreviousPoint");
}
auto MLKeyExtension::GetKeyAndIndex(game::MLKey, std::string&, int&) -> void {
  Unwritten("MLKeyExtension::GetKeyAndIndex");
}
auto MLKeyExtension::GetMLKey_guidance_book_x_cx(std::string_view, int) -> std::string {
  Unwritten("MLKeyExtension::GetMLKey_guidance_book_x_cx");
}
auto MLKeyExtension::GetMLKey_guidance_book_x_t(std::string_view) -> std::string {
  Unwritten("MLKeyExtension::GetMLKey_guidance_book_x_t");
}
auto MLKeyExtension::GetMLKey_guidance_goal_x(std::string_view) -> std::string {
  Unwritten("MLKeyExtension::GetMLKey_guidance_goal_x");
}
auto MLKeyExtension::GetValue(game::MLKey) -> std::string { Unwritten("MLKeyExtension::GetValue"); }
auto MLKeyExtension::TextOr(std::string const&, std::string const&) -> std::string {
  Unwritten("MLKeyExtension::TextOr");
}
auto QuarnLog::Error(std::string_view, std::string_view, std::source_location) -> void {
  Unwritten("QuarnLog::Error");
}
auto QuarnLog::Highlight(std::string_view, std::string_view, std::source_location) -> void {
  Unwritten("QuarnLog::Highlight");
}
auto QuarnLog::Info(std::string_view, std::string_view, std::source_location) -> void {
  Unwritten("QuarnLog::Info");
}
auto QuarnLog::SetFilters(bool, std::vector<std::string> const&) -> void {
  Unwritten("QuarnLog::SetFilters");
}
auto QuarnLog::Warning(std::string_view, std::string_view, std::source_location) -> void {
  Unwritten("QuarnLog::Warning");
}
auto MLKeyExtension::GetMLKey_data_monster_name_x(int) -> std::string {
  Unwritten("MLKeyExtension::GetMLKey_data_monster_name_x");
}
auto MLKeyExtension::GetMLKey_game_difficulty_x(int) -> std::string {
  Unwritten("MLKeyExtension::GetMLKey_game_difficulty_x");
}
auto GameFunctions::IsAiSupportMulti(AIState) -> bool { Unwritten("GameFunctions::IsAiSupportMulti"); }
auto AsyncHelper::ClearTasks() -> void { Unwritten("AsyncHelper::ClearTasks"); }
auto AsyncHelper::DelayRealtimeAsync(float) -> AsyncHandle<> { Unwritten("AsyncHelper::DelayRealtimeAsync"); }
auto AsyncHelper::DispatchTasks() -> void { Unwritten("AsyncHelper::DispatchTasks"); }
auto AsyncHelper::StartCoroutineAsync(engine::Routine) -> Task<> {
  Unwritten("AsyncHelper::StartCoroutineAsync");
}
auto GameFunctions::CheckLevelLocked(game::LevelMetaSetting const&) -> bool {
  Unwritten("GameFunctions::CheckLevelLocked");
}
auto GameFunctions::InitRandomState(int) -> void { Unwritten("GameFunctions::InitRandomState"); }
auto GameFunctions::ResetTimeScale() -> void { Unwritten("GameFunctions::ResetTimeScale"); }
auto GameFunctions::CreatePlayerObject(Vec3) -> Player* { Unwritten("GameFunctions::CreatePlayerObject"); }
auto GameFunctions::IsPositionInView(Vec3, float) -> bool { Unwritten("GameFunctions::IsPositionInView"); }
auto GameFunctions::WorldToUIAnchorPosition(Vec3) -> Vec3 {
  Unwritten("GameFunctions::WorldToUIAnchorPosition");
}
auto GraphSearcher_BFS2D::GetVisitedPointInfos() const -> std::vector<VisitedPoint> {
  Unwritten("GraphSearcher_BFS2D::GetVisitedPointInfos");
}

}  // namespace game
