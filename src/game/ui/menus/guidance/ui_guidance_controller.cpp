/*
 * Walks the player through a lesson of steps, each pointing at a named part of the screen. The
 * controller finds the part and hands it to the highlight panel with a callback; confirm, cancel
 * or a press on the backdrop calls it, which brings up the next step. One call after the last step
 * closes the panel and records the lesson in the account, so StartOnce passes it over while that
 * record stands.
 */
#include "game/ui/menus/guidance/ui_guidance_controller.h"

#include "engine/reflect/type.h"
#include "game/foundation/ui_index.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/menu_parts.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr float kFrameMargin = 14;
constexpr float kWindowGap = 40;

UIRect* FindShownPart(const std::string& name) {
  const Transform* canvas = UIController::Instance()->GetRoot(UILayer::All);
  for (UIRect* part : Deref(canvas).GetComponentsInChildren<UIRect>()) {
    if (part->Name() == name) return part;
  }
  return nullptr;
}

}  // namespace

ENGINE_DESCRIBE(UIGuidance) { ENGINE_FIELDS(key, steps); }

ENGINE_DESCRIBE(UIGuidanceController) {
  type.Base<Component>();
  ENGINE_FIELDS(guidances);
}

void UIGuidanceController::StartOnce(UIGuidance::Key key) {
  UIGuidanceController* controller =
      UIIndex::Instance() ? UIIndex::Instance()->uiGuidanceController.Get() : nullptr;
  if (controller && !UserDataManager::UserData().finishedUIGuidances.contains(static_cast<int>(key)))
    controller->StartGuidance(key);
}

void UIGuidanceController::StartGuidance(UIGuidance::Key key) {
  const auto found = std::ranges::find(guidances, key, &UIGuidance::key);
  if (found == guidances.end()) return LogError("Invalid UI Guidnce Key: {}", key);
  // This points into the guidances list, which therefore must not change while a lesson runs.
  running = &*found;
  stepIndex = 0;
  ExecuteNextGuidanceStep();
}

void UIGuidanceController::ExecuteNextGuidanceStep() {
  if (!running) return;
  auto& highlight =
      Deref(UIController::Instance()->GetPanel<PanelGuidanceHighlight>(PanelType::GuidanceHighlight));
  if (stepIndex == running->steps.size()) {
    UserDataManager::UserData().finishedUIGuidances.insert(
        static_cast<int>(std::exchange(running, nullptr)->key));
    UserDataManager::SaveUserData();
    return highlight.Pop();
  }
  // Taking the name moves stepIndex on, so below it is the step's number counted from 1: the first
  // step reads index 0 and the text of step 1.
  UIRect* part = FindShownPart(running->steps[stepIndex++]);
  highlight.ShowStep(part,
                     MLKeyExtension::GetMLKey_guidance_uiHighlight_x_stepx_textx(
                         running->key, static_cast<int>(stepIndex), 1),
                     [self = Ref(this)] { self->ExecuteNextGuidanceStep(); });
  highlight.PushAndPause(/*dontResumeDirectly=*/true, /*showPlayingUI=*/true);
}

ENGINE_DESCRIBE(PanelGuidanceHighlight) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(frame, window, text, backdrop);
}

void PanelGuidanceHighlight::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("guidance highlight");
  layer.ManualShowHint = true;
  const auto next = [this] {
    // Called through a copy, because the callback leads back to ShowStep, which replaces onNext
    // while the call is still running.
    if (const auto callback = onNext) callback();
  };
  layer.BindCmd(InputCmd::Confirm, next, MLKey::ui_common_goOn);
  layer.BindCmd(InputCmd::Cancel, next);
  layer.BindVirtualElement(backdrop, next);
}

void PanelGuidanceHighlight::ShowStep(UIRect* part, const MLString& words, std::function<void()> next) {
  target = part;
  onNext = std::move(next);
  RichTextUpdaterExtension::SetMLTexWithRichText(text, words.Key());
}

// The window goes beside the part, on the side that has more room.
void PanelGuidanceHighlight::OnLateFrame() {
  UIRect& screen = UIRect::Of(*this);
  Bounds hole = target ? target->BoundsIn(screen) : Bounds();
  if (target) hole.extents += kFrameMargin;
  frame->SetOffsets(hole.Min(), hole.Max());

  const Vec2 half = window->Size() / 2.f;
  // Farthest the window's centre may lie from the middle of the screen. A 600 by 200 window on a
  // 1920 by 1080 screen gets 620 and 400.
  const Vec2 reach = screen.Size() / 2.f - half - kWindowGap;
  const Vec2 beside =
      hole.center - Vec2(Sign(hole.center.x), Sign(hole.center.y)) * (hole.extents + half + kWindowGap);
  // Above or below is preferred, and sideways is taken when that would leave the reach. With those
  // sizes, a part centred at (0, 300) with extents (100, 50) grows to (114, 64) and beside.y is
  // 300 - (64 + 100 + 40) = 96, so the window sits under it at (0, 96).
  const Vec2 place = !target                         ? Vec2()
                     : std::abs(beside.y) <= reach.y ? Vec2(hole.center.x, beside.y)
                                                     : Vec2(beside.x, hole.center.y);
  window->SetAnchoredPosition(glm::min(glm::max(place, -reach), reach));
}

}  // namespace game
