/*
 * Gathers the parts of the battle UI in one master index, which other code reaches through
 * Instance. On creation the master takes over the parts that the platform's objects and its active
 * sub-indexes name. Init then builds the layout chosen in the options and takes over its parts as
 * well, so a later source replaces an earlier one. After that it hides the parts that start out
 * hidden and lists the skill buttons anew. The end of a pause calls Init again, which does its
 * work only if an option has changed.
 */
#include "game/foundation/ui_index.h"

#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/managers.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/input/touch/touch_input_controller.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/map/mini_map.h"
#include "game/player/player_entity.h"
#include "game/services/show_app_version.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/guidance/panel_guide_book.h"
#include "game/ui/menus/guidance/ui_guidance_controller.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/panels/panel_loading.h"
#include "game/ui/run/hud/boss_statuses.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/hud/panel_interact_bubble.h"
#include "game/ui/run/hud/player_direction.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/run/hud/target_cursor.h"
#include "game/ui/run/panels/panel_item_desc.h"
#include "game/ui/show.h"
#include "game/ui/widgets/screen_adapters.h"
#include "game/ui/widgets/ui_show_image.h"

// The parts of the canvas: what templates name, and what the master takes over from the other indexes.
#define UI_INDEX_PARTS                                                                                      \
  canvas, rootToCreatePlatformUI, rootToCreatePanel, rootToCreateTopPanel, rootToCreateEnemyStatus,         \
      rootToCreatePlayerStatus, charStatuses, levelLabel, buttonFace, iconDiamond, iconGold, iconKeySilver, \
      iconKeyGold, iconArrow, touchInput, skillSlotsGroup, virtualJoystick, interactButton, weaponButton,   \
      attackButton, pauseButton, resumeButton, noticeBoardPopUp, guidanceNoticeButton, guidanceGoalRect,    \
      uiGuidanceController, screenFlasher, screenFlasherHurt, lockingEffect, selectCursor, infoTextRoot,    \
      infoText, infoTextHighRoot, infoTextHigh, panelWaiting, playerDirection, petDirection,                \
      guidanceDirection, buffIconRoot, buffIconTemplate, coldBar, bossStatuses, panelItemDescPassing,       \
      panelItemDescShort, panelInteractBubble, uiActionHints, uiCursorHint, loadingIcon, loadingText,       \
      appVersionText, miniMapUI

namespace game {
namespace {

Ref<UIIndex> instance;

}  // namespace

ENGINE_DESCRIBE(UIIndex) {
  type.Base<Component>();
  ENGINE_FIELDS(isMaster, platformObjects, subIndexes, objsHideOnCreate, logos);
  ENGINE_FIELDS(UI_INDEX_PARTS);
}

UIIndex* UIIndex::Instance() { return instance; }

// References to the parts, in the order of the macro. Two indexes can therefore be paired by
// position, and a part added to the macro is both described and copied.
auto UIIndex::Parts() { return std::tie(UI_INDEX_PARTS); }

void UIIndex::CopyNotNullFields(UIIndex& other) {
  const auto copy = [&](auto&... mine) {
    // A part that the other index lacks keeps its present value, so an index that names only a
    // pause button changes only that one.
    std::apply([&](const auto&... theirs) { ((theirs ? void(mine = theirs) : void()), ...); }, other.Parts());
  };
  std::apply(copy, Parts());
  // The logos are replaced as a whole, not merged.
  if (!other.logos.empty()) logos = other.logos;
}

void UIIndex::OnCreate() {
  for (SceneObject* object : objsHideOnCreate) Show(object, false);
  if (isMaster) {
    instance = this;
    for (SceneObject* object :
         platformObjects ? platformObjects->GetShowObjects() : std::vector<Ref<SceneObject>>()) {
      if (auto* index = object->GetComponent<UIIndex>()) CopyNotNullFields(*index);
    }
    // These come after the platform's objects, so they win where both name the same part.
    for (UIIndex* index : subIndexes) {
      if (index->Object().ActiveSelf()) CopyNotNullFields(*index);
    }
  }
  // Waits for the copying, because the hints may have come from another index.
  if (uiActionHints) uiActionHints->Init();
}

void UIIndex::OnDestroy() {
  // If another master has become the instance in the meantime, it stays.
  if (instance == this) instance = nullptr;
}

// Without isTryReset the options are applied even if unchanged; with it, a master returns false
// and leaves everything alone when neither option has led to a change.
bool UIIndex::Init(bool isTryReset) {
  if (isMaster) {
    // Kept in a variable so that both options are applied, whatever the first one returns.
    const bool aspectChanged = ApplyAspectOption(isTryReset);
    if (!ApplyLayoutOption(isTryReset) && !aspectChanged) return false;
  }
  // Has to follow the layout step, as a new layout brings its own copies of these parts.
  HideIdleParts();
  if (GameFunctions::IsMultiplayer) {
    // Index 0 gives "2P" and index 1 gives "1P": the number of the other player, counted from one.
    playerDirection->SetText(fmt::format("{}P", 2 - Game::MyPlayerIndex));
    panelWaiting->Init("Connecting...");
  }
  skillButtonDict.clear();
  for (SkillSlotButton* button :
       skillSlotsGroup ? skillSlotsGroup->buttons : std::vector<Ref<SkillSlotButton>>()) {
    // If two buttons share a command, the later one is kept in the table.
    skillButtonDict[button->skillCmd] = button;
    Show(button, false);
  }
  return true;
}

bool UIIndex::ApplyAspectOption(bool isTryReset) {
  const auto aspect =
      UserDataManager::Options().GetEnum<Options::BattleUILayoutAspect>(Options::Item::UIBattleLayoutAspect);
  // The exchange records the option even on an early return, so the next call compares with the
  // latest value.
  if (std::exchange(currentBattleUIAspect, aspect) == aspect && isTryReset) return false;
  if (auto* adapter =
          rootToCreatePlatformUI ? rootToCreatePlatformUI->GetComponent<LongScreenAdapter>() : nullptr) {
    adapter->CheckRatio =
        !CommonFunctions::IsIOSorAndroid() && aspect == Options::BattleUILayoutAspect::Restrict;
    // Spreads the rectangle over its whole parent again, so that Adapt starts from the same state
    // whichever option applied before.
    adapter->GetRect().SetAnchors(Vec2(0), Vec2(1));
    adapter->Adapt();
  }
  return true;
}

bool UIIndex::ApplyLayoutOption(bool isTryReset) {
  const auto layout =
      UserDataManager::Options().GetEnum<Options::BattleUILayoutType>(Options::Item::UIBattleLayoutType);
  // Without a root the choice is not even recorded, so a root that arrives later still gets its
  // layout.
  if (!rootToCreatePlatformUI || (std::exchange(currentBattleUILayout, layout) == layout && isTryReset))
    return false;
  // On iOS and Android the centred layout is not used, even if the option asks for it.
  const bool isCentered = layout == Options::BattleUILayoutType::Center && !CommonFunctions::IsIOSorAndroid();
  const Template& model =
      Deref(ResourceManager::GetResourceGO(ResType::PrefabUI, isCentered ? "UIBattleCenter" : "UIBattle"));
  Destroy(battleLayout.Get());
  battleLayout = &Instantiate(model, {.parent = &rootToCreatePlatformUI->GetTransform()});
  // Points the master at the new widgets in place of those of the layout just destroyed. The
  // template needs a UIIndex of its own for this.
  CopyNotNullFields(Deref(battleLayout->GetComponent<UIIndex>()));
  return true;
}

void UIIndex::HideIdleParts() {
  const auto hide = [](const auto&... parts) { (Show(parts.Get(), false), ...); };
  hide(lockingEffect, playerDirection, petDirection, guidanceDirection, coldBar, interactButton,
       panelItemDescPassing, panelItemDescShort, screenFlasherHurt, screenFlasher);
}

void UIIndex::OnPauseStatusChange(bool isPause) {
  // Only the end of a pause matters, and only if Init has rebuilt something. The new widgets know
  // nothing of the run, so the steps below give them the players, skills, map and passive icons
  // again.
  if (isPause || !Init(/*isTryReset=*/true)) return;
  const auto& pair = GameController::MyPlayers();
  PlayerEntity* hero = GameController::MyPlayer();
  if (!hero || pair.empty()) return;
  charStatuses->SetPlayer(pair[0], pair.size() > 1 ? pair[1].Get() : nullptr);
  charStatuses->ShiftTo(hero);
  GameController::Instance()->UpdateSkillButtons();
  Managers::Instance()->map->ResetMiniMap();
  hero->RebuildPassiveIcons();
}

}  // namespace game
