// UIController's switches for the HUD and the mouse cursor.

#include "engine/platform/devices.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/ui_index.h"
#include "game/input/touch/touch_input_controller.h"
#include "game/ui/menus/guidance/guidance_controller.h"
#include "game/ui/menus/guidance/panel_guide_book.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/hud/enemy_statuses.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/run/panels/panel_item_desc.h"
#include "game/ui/show.h"
#include "game/world/manager/objects_manager.h"

namespace game {

void UIController::InitPlayingUI() {
  // The diamond icon is not among the things SetPlayingUIsActive switches, so it needs its own
  // line to start hidden.
  SetPlayingUIsActive(true);
  Show(Deref(UIIndex::Instance()).iconDiamond, false);
}

// Turns the in-run HUD on or off as one. A touch platform switches the joystick and leaves
// skillSlotsGroup as it is; elsewhere it is the other way round.
void UIController::SetPlayingUIsActive(bool active) {
  const UIIndex& index = Deref(UIIndex::Instance());
  if (CommonFunctions::IsIOSorAndroid()) {
    Show(index.virtualJoystick, active);
  } else {
    Show(index.skillSlotsGroup, active);
  }
  Show(index.charStatuses, active);
  Show(index.buffIconRoot, active);
  Show(index.iconGold, active);
  GuidanceManager::Instance()->TryShowNoticeButton(active);
  if (GuidanceController* tutorial = GuidanceController::Instance()) {
    tutorial->TryShowGuidanceGoal(active);
  } else {
    // With no GuidanceController there is no goal to show, so the rectangle is hidden even when
    // active is true.
    Show(index.guidanceGoalRect, false);
  }
}

void UIController::OnPauseStatusChange(bool isPause, bool keepPlayingUI) {
  UIIndex& index = Deref(UIIndex::Instance());
  Show(index.pauseButton, !isPause);
  Show(index.resumeButton, isPause);
  // keepPlayingUI counts only while pausing. Pausing with it set leaves the HUD as it is, whereas
  // resuming turns the HUD on whatever the flag says.
  if (!isPause || !keepPlayingUI) SetPlayingUIsActive(!isPause);
  // Repeated here because the line above may have been skipped: the gold icon goes away on a pause
  // even when the rest of the HUD stays.
  Show(index.iconGold, !isPause);
  if (isPause) {
    Show(index.panelItemDescPassing, false);
    Show(index.panelItemDescShort, false);
    Show(index.iconDiamond, false);
  }
  index.OnPauseStatusChange(isPause);
}

// Hides through canvas groups and not by deactivating objects, so the active flags that
// SetPlayingUIsActive and others set meanwhile are kept and show again afterwards. A missing root
// is skipped.
void UIController::SetHudHiddenForCinematic(bool hidden) {
  const UIIndex* index = UIIndex::Instance();
  if (!index) return;
  // The parent is taken, so whatever sits beside the touch input under it is hidden too.
  const Transform* touchControls = index->touchInput ? index->touchInput->GetTransform().Parent() : nullptr;
  for (SceneObject* root :
       {index->rootToCreatePlatformUI ? &index->rootToCreatePlatformUI->Object() : nullptr,
        touchControls ? &touchControls->Object() : nullptr}) {
    if (!root) continue;
    CanvasGroup& group = root->GetOrAddComponent<CanvasGroup>();
    group.alpha = hidden ? 0 : 1;
    // Alpha alone would leave invisible buttons that still take clicks, so input is switched off
    // along with it.
    group.interactable = !hidden;
    group.blocksPointer = !hidden;
  }
}

EnemyStatuses* UIController::CreateEnemyStatusUI(bool isBig) {
  // Takes the most recently pooled widget first and throws away entries that read as null. With a
  // pool of [A, null], the first pass drops the null and the second returns A. A new widget is
  // made only once the pool has run out.
  while (!enemyStatusesPool.empty()) {
    EnemyStatuses* pooled = enemyStatusesPool.back();
    enemyStatusesPool.pop_back();
    if (pooled) return pooled;
  }
  const SceneObject* made = ObjectsManager::Instance()->CreateUIObject(
      PrefabInfo(ResType::PrefabUI, isBig ? "EnemyStatus_Big" : "EnemyStatus"), Vec3(0), Layer::Top,
      /*isSub=*/false, Deref(UIIndex::Instance()).rootToCreateEnemyStatus);
  return made ? made->GetComponent<EnemyStatuses>() : nullptr;
}

void UIController::PoolEnemyStatusUI(EnemyStatuses* widget) {
  if (!widget) return;
  // Hidden before it is pooled; CreateEnemyStatusUI hands it out again without showing it, so that
  // is left to the taker.
  widget->Hide();
  enemyStatusesPool.emplace_back(widget);
}

void UIController::BindSkillButton(std::shared_ptr<SkillState> skill, InputCmd cmd,
                                   std::function<bool()> checkSkillEnable) {
  const auto& buttons = Deref(UIIndex::Instance()).skillButtonDict;
  // A command without a button is passed over silently, and the skill and its check are dropped.
  if (const auto found = buttons.find(cmd); found != buttons.end()) {
    BindSkillButton(*found->second, std::move(skill), cmd, std::move(checkSkillEnable));
  }
}

void UIController::BindSkillButton(SkillSlotButton& button, std::shared_ptr<SkillState> skill, InputCmd cmd,
                                   std::function<bool()> checkSkillEnable) {
  // A null skill hides the button and skips Init, so the button keeps whatever it was last set up
  // with. The null tests come before the move, which empties the pointer.
  Show(&button, skill != nullptr);
  if (skill) button.Init(std::move(skill), std::move(checkSkillEnable), cmd);
}

namespace {

CursorType currentCursorType = CursorType::Default;  // as set last

}  // namespace

// The engine may put its own cursor back, as when the window is made anew; the same type then sets it again.
void UIController::SetCursor(CursorType type) {
  const CursorShape shape = type == CursorType::Crosshair ? CursorShape::Crosshair
                            : type == CursorType::Arrow   ? CursorShape::Arrow
                                                          : CursorShape::System;
  // Both must match before the call can be skipped. If Crosshair was set last but the mouse now
  // shows System, the type is equal and the shape is not, so the shape is set again.
  if (type == currentCursorType && Mouse::Cursor() == shape) return;
  currentCursorType = type;
  // Types other than Crosshair and Arrow share the System shape; changing between two of those
  // only records the new type.
  if (Mouse::Cursor() != shape) Mouse::SetCursor(shape);
}

}  // namespace game
