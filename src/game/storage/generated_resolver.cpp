/*
 * Builds the table that finds the formatter of a saved type by the address of the type's
 * engine::ValueInfo, and puts that table at the head of the chain which answers for the game's
 * data. The constructor fills the table through Add and AddBindings, once, when Instance() is
 * first called; after that it is only read. Options() joins the resolver and the serializer's
 * built-in one into a chain, and FormatterOf, and through it Serialize and Deserialize, asks that
 * chain. A formatter class declared here takes part only if the constructor registers it too, so a
 * new saved type needs both steps.
 */
#include "game/storage/generated_resolver.h"

#include "game/ai/core/ai_status_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/game_property_item.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/old_skill_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/rune_data.h"
#include "game/data/records/session_player_info.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/bug_tracing_data.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/ad_policy.h"
#include "game/foundation/types/item_types.h"
#include "game/fx/scenery/random_sprite.h"
#include "game/fx/skill_effect_entity.h"
#include "game/input/bindings/input_setting.h"
#include "game/input/input_controller.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/level/objects/interactables/lock_door_entity.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/level/objects/scenery/broken_entity.h"
#include "game/level/objects/scenery/decorate_big_entity.h"
#include "game/level/objects/traps/ray_trap_entity.h"
#include "game/level/objects/traps/stab_floor_entity.h"
#include "game/storage/statistics/statistics_data.h"
#include "game/world/battle/battle_object_status.h"
#include "game/world/entity/persistent_render_object_data.h"
#include "game/world/entity/prefab_info.h"
#include "game/world/entity/render_object_status.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/sprite_status.h"

namespace game {

// One formatter for each saved record and enumeration that the game names; a nested record joins its
// outer and inner names with an underscore. None has state.
class AttackStatusFormatter final : public engine::RecordFormatter<AttackStatus> {};
// The one formatter here built on EnumFormatter; the others take RecordFormatter. The ItemData_
// prefix is only part of the class name: the template argument is plain Usage, and that argument,
// not the name, ties a formatter to its type.
class ItemData_UsageFormatter final : public engine::EnumFormatter<Usage> {};
class GameSessionFormatter final : public engine::RecordFormatter<GameSession> {};
class SessionPlayerInfoFormatter final : public engine::RecordFormatter<SessionPlayerInfo> {};
class SessionCharacterInfoFormatter final : public engine::RecordFormatter<SessionCharacterInfo> {};
class SkillThemesChooseRecordFormatter final : public engine::RecordFormatter<SkillThemesChooseRecord> {};
class BackpackDataFormatter final : public engine::RecordFormatter<BackpackData> {};
class ItemDataFormatter final : public engine::RecordFormatter<ItemData> {};
class ItemDataSavedDataFormatter final : public engine::RecordFormatter<ItemDataSavedData> {};
class EquipDataFormatter final : public engine::RecordFormatter<EquipData> {};
// A nested record has its own entry in the table. The entry for EquipData does not answer for
// EquipData::EquipAttribute, since each lookup asks for exactly one type.
class EquipData_EquipAttributeFormatter final : public engine::RecordFormatter<EquipData::EquipAttribute> {};
class EquippingDataFormatter final : public engine::RecordFormatter<EquippingData> {};
class PowerUpStatusFormatter final : public engine::RecordFormatter<PowerUpStatus> {};
class TalentStatusFormatter final : public engine::RecordFormatter<TalentStatus> {};
class RuneDataFormatter final : public engine::RecordFormatter<RuneData> {};
class WeightPowerUpSerializedFormatter final : public engine::RecordFormatter<WeightPowerUpSerialized> {};
class GamePropertyItemFormatter final : public engine::RecordFormatter<GamePropertyItem> {};
class GameCompositePropertyItemFormatter final : public engine::RecordFormatter<GameCompositePropertyItem> {};
class GamePayableItemFormatter final : public engine::RecordFormatter<GamePayableItem> {};
class AdCounterFormatter final : public engine::RecordFormatter<AdCounter> {};
class ObjectsManager_GameSaveDataFormatter final
    : public engine::RecordFormatter<ObjectsManager::GameSaveData> {};
class PersistentRenderObjectDataFormatter final : public engine::RecordFormatter<PersistentRenderObjectData> {
};
class PrefabInfoFormatter final : public engine::RecordFormatter<PrefabInfo> {};
class RenderObjectStatusFormatter final : public engine::RecordFormatter<RenderObjectStatus> {};
class StaticSpriteStatusFormatter final : public engine::RecordFormatter<StaticSpriteStatus> {};
class SkeletonSpriteStatusFormatter final : public engine::RecordFormatter<SkeletonSpriteStatus> {};
class TrackAnimationStatusFormatter final : public engine::RecordFormatter<TrackAnimationStatus> {};
class OldSpriteStatusFormatter final : public engine::RecordFormatter<OldSpriteStatus> {};
class BattleObjectStatusFormatter final : public engine::RecordFormatter<BattleObjectStatus> {};
// Registered beside BattleObjectStatusFormatter, not instead of it: the two records are different
// types, and a lookup for one never yields the formatter of the other.
class BattleObjectStatusDataFormatter final : public engine::RecordFormatter<BattleObjectStatusData> {};
class BubbleObjectStatusFormatter final : public engine::RecordFormatter<BubbleObjectStatus> {};
class ExitPointStatusFormatter final : public engine::RecordFormatter<ExitPointStatus> {};
class ItemTriggerStatusFormatter final : public engine::RecordFormatter<ItemTriggerStatus> {};
class LockDoorStatusFormatter final : public engine::RecordFormatter<LockDoorStatus> {};
class NPCStatusFormatter final : public engine::RecordFormatter<NPCStatus> {};
class TreasureBoxStatusFormatter final : public engine::RecordFormatter<TreasureBoxStatus> {};
class ItemTriggerStatusDataFormatter final : public engine::RecordFormatter<ItemTriggerStatusData> {};
class ShopItemStatusDataFormatter final : public engine::RecordFormatter<ShopItemStatusData> {};
class RuneGoodInfoFormatter final : public engine::RecordFormatter<RuneGoodInfo> {};
class BrokenPiecesStatusFormatter final : public engine::RecordFormatter<BrokenPiecesStatus> {};
class BrokenPiecesStatus_StorePieceInfoFormatter final
    : public engine::RecordFormatter<BrokenPiecesStatus::StorePieceInfo> {};
class DecorateBigStatusFormatter final : public engine::RecordFormatter<DecorateBigStatus> {};
class RandomSprite_DataFormatter final : public engine::RecordFormatter<RandomSprite::Data> {};
class RayTrapStatusFormatter final : public engine::RecordFormatter<RayTrapStatus> {};
class StabFloorStatusFormatter final : public engine::RecordFormatter<StabFloorStatus> {};
class SkillEffectStatusFormatter final : public engine::RecordFormatter<SkillEffectStatus> {};
class SkillEffectStatusDataFormatter final : public engine::RecordFormatter<SkillEffectStatusData> {};
class InputController_SettingSaveFormatter final
    : public engine::RecordFormatter<InputController::SettingSave> {};
// KeyboardSetting is named here without an outer type, although the formatter's name has a prefix.
// The same goes for GamepadSetting below and for the two AchievementManager_ formatters.
class InputSetting_KeyboardSettingFormatter final : public engine::RecordFormatter<KeyboardSetting> {};
class InputSetting_GamepadSettingFormatter final : public engine::RecordFormatter<GamepadSetting> {};
class LanguageDataFormatter final : public engine::RecordFormatter<LanguageData> {};
class LanguageDefineDataFormatter final : public engine::RecordFormatter<LanguageDefineData> {};
class LanguageDefineData_ItemFormatter final : public engine::RecordFormatter<LanguageDefineData::Item> {};
class AchievementManager_AchievementsSaveDataFormatter final
    : public engine::RecordFormatter<AchievementsSaveData> {};
class AchievementManager_AchievementStatusFormatter final
    : public engine::RecordFormatter<AchievementStatus> {};
class BugTracing_BugTracingDataFormatter final : public engine::RecordFormatter<BugTracing::BugTracingData> {
};
class BugTracing_BugTracingItemInfoFormatter final
    : public engine::RecordFormatter<BugTracing::BugTracingItemInfo> {};
class BugTracing_BugTracingEventInfoFormatter final
    : public engine::RecordFormatter<BugTracing::BugTracingEventInfo> {};
class SkillDataFormatter final : public engine::RecordFormatter<SkillData> {};

// The bindings of each kind of control: the control type is the parameter.
template <class Control>
class InputSetBindingFormatter final : public engine::RecordFormatter<InputSetBinding<Control>> {};
template <class Control>
class AxisCmdBindingFormatter final : public engine::RecordFormatter<AxisCmdBinding<Control>> {};
template <class Control>
class ButtonCmdBindingFormatter final : public engine::RecordFormatter<ButtonCmdBinding<Control>> {};
// Each control type makes a separate class from this template, so Binding<KeyCode> and
// Binding<GamepadControl> need a formatter each. The template alone registers nothing; AddBindings
// does that for one control type at a time.
template <class Control>
class BindingFormatter final : public engine::RecordFormatter<Binding<Control>> {};

namespace {

// Makes one formatter and files it under the type that it reports for itself, so the caller names
// only the formatter class and cannot pair it with the wrong key. Formatter must be
// default-constructible and derive from engine::Formatter, whose pointer the map owns.
template <class Formatter>
void Add(std::map<const engine::ValueInfo*, std::unique_ptr<engine::Formatter>>& formatters) {
  auto formatter = std::make_unique<Formatter>();
  // The key is the address of the ValueInfo, not its contents. A lookup succeeds only if Info()
  // refers to the very object that is later asked for, which in FormatterOf is
  // engine::kValueOf<T>. The address is taken while the local pointer still holds the formatter,
  // as the next line gives it away.
  const engine::ValueInfo* info = &formatter->Info();
  // emplace leaves an existing entry alone, so if two formatters report the same ValueInfo, the
  // first one registered stays and the later one is destroyed without a message.
  formatters.emplace(info, std::move(formatter));
}

// Registers the four binding formatters for one control type, so that the set stays the same for
// every kind of control. A binding template added above needs a line here, which then covers all
// control types at once.
template <class Control>
void AddBindings(std::map<const engine::ValueInfo*, std::unique_ptr<engine::Formatter>>& formatters) {
  Add<InputSetBindingFormatter<Control>>(formatters);
  Add<AxisCmdBindingFormatter<Control>>(formatters);
  Add<ButtonCmdBindingFormatter<Control>>(formatters);
  Add<BindingFormatter<Control>>(formatters);
}

}  // namespace

// Runs inside the initialisation of the static in Instance(), so nothing called from here may call
// Instance() or Options(): entering that initialisation again on the same thread is undefined
// behaviour. The order of the lines does not affect lookups as long as each type is registered
// once. A type left out still compiles; it shows only when GetFormatter returns null for it.
GeneratedResolver::GeneratedResolver() {
  Add<AttackStatusFormatter>(formatters);
  Add<ItemData_UsageFormatter>(formatters);
  Add<GameSessionFormatter>(formatters);
  Add<SessionPlayerInfoFormatter>(formatters);
  Add<SessionCharacterInfoFormatter>(formatters);
  Add<SkillThemesChooseRecordFormatter>(formatters);
  Add<BackpackDataFormatter>(formatters);
  Add<ItemDataFormatter>(formatters);
  Add<ItemDataSavedDataFormatter>(formatters);
  Add<EquipDataFormatter>(formatters);
  Add<EquipData_EquipAttributeFormatter>(formatters);
  Add<EquippingDataFormatter>(formatters);
  Add<PowerUpStatusFormatter>(formatters);
  Add<TalentStatusFormatter>(formatters);
  Add<RuneDataFormatter>(formatters);
  Add<WeightPowerUpSerializedFormatter>(formatters);
  Add<GamePropertyItemFormatter>(formatters);
  Add<GameCompositePropertyItemFormatter>(formatters);
  Add<GamePayableItemFormatter>(formatters);
  Add<AdCounterFormatter>(formatters);
  Add<ObjectsManager_GameSaveDataFormatter>(formatters);
  Add<PersistentRenderObjectDataFormatter>(formatters);
  Add<PrefabInfoFormatter>(formatters);
  Add<RenderObjectStatusFormatter>(formatters);
  Add<StaticSpriteStatusFormatter>(formatters);
  Add<SkeletonSpriteStatusFormatter>(formatters);
  Add<TrackAnimationStatusFormatter>(formatters);
  Add<OldSpriteStatusFormatter>(formatters);
  Add<BattleObjectStatusFormatter>(formatters);
  Add<BattleObjectStatusDataFormatter>(formatters);
  Add<BubbleObjectStatusFormatter>(formatters);
  Add<ExitPointStatusFormatter>(formatters);
  Add<ItemTriggerStatusFormatter>(formatters);
  Add<LockDoorStatusFormatter>(formatters);
  Add<NPCStatusFormatter>(formatters);
  Add<TreasureBoxStatusFormatter>(formatters);
  Add<ItemTriggerStatusDataFormatter>(formatters);
  Add<ShopItemStatusDataFormatter>(formatters);
  Add<RuneGoodInfoFormatter>(formatters);
  Add<BrokenPiecesStatusFormatter>(formatters);
  Add<BrokenPiecesStatus_StorePieceInfoFormatter>(formatters);
  Add<DecorateBigStatusFormatter>(formatters);
  Add<RandomSprite_DataFormatter>(formatters);
  Add<RayTrapStatusFormatter>(formatters);
  Add<StabFloorStatusFormatter>(formatters);
  Add<SkillEffectStatusFormatter>(formatters);
  Add<SkillEffectStatusDataFormatter>(formatters);
  Add<InputController_SettingSaveFormatter>(formatters);
  Add<InputSetting_KeyboardSettingFormatter>(formatters);
  Add<InputSetting_GamepadSettingFormatter>(formatters);
  Add<LanguageDataFormatter>(formatters);
  Add<LanguageDefineDataFormatter>(formatters);
  Add<LanguageDefineData_ItemFormatter>(formatters);
  Add<AchievementManager_AchievementsSaveDataFormatter>(formatters);
  Add<AchievementManager_AchievementStatusFormatter>(formatters);
  Add<BugTracing_BugTracingDataFormatter>(formatters);
  Add<BugTracing_BugTracingItemInfoFormatter>(formatters);
  Add<BugTracing_BugTracingEventInfoFormatter>(formatters);
  Add<SkillDataFormatter>(formatters);
  // Each call adds four entries, such as InputSetBinding<KeyCode> and Binding<KeyCode> here, so
  // the two calls add eight. A further control type needs its own call, or its bindings are not
  // found in this table.
  AddBindings<KeyCode>(formatters);
  AddBindings<GamepadControl>(formatters);
}

const GeneratedResolver& GeneratedResolver::Instance() {
  // Built on the first call and once only, even if several threads arrive together. The object is
  // const and its map is filled only by the constructor, so later lookups read it without a lock.
  static const GeneratedResolver resolver;
  return resolver;
}

const engine::FormatterOptions& GeneratedResolver::Options() {
  // The order matters: this resolver is listed first, so its formatter is the one used for a type
  // that both could answer for. Calling Instance() here also finishes the resolver before the
  // chain, so at exit the chain is destroyed first and never outlives what it points to.
  static const engine::ResolverChain chain({&Instance(), &engine::BuiltinResolver::Instance()});
  // The options keep only a pointer to the chain, which is why the chain is static as well; a
  // local one would be gone after the first return.
  static const engine::FormatterOptions options{.resolver = &chain};
  return options;
}

// Answers for the exact type asked for: there is no fallback from a derived record to its base.
// For ItemData, FormatterOf passes kValueOf<ItemData>, whose address leads to the
// ItemDataFormatter that the constructor added.
const engine::Formatter* GeneratedResolver::GetFormatter(const engine::ValueInfo& info) const {
  const auto found = formatters.find(&info);
  // Null means that the type is not in this table, and is an ordinary answer that leaves the type
  // to the next resolver in the chain. A pointer that is returned still belongs to the map:
  // callers must not delete it, and it stays valid as long as the resolver does.
  return found == formatters.end() ? nullptr : found->second.get();
}

}  // namespace game
