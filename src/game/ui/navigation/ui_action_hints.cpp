/*
 * Keeps the list of command hints shown on screen, and a cursor frame with direction marks. Hint
 * buttons come from a pool of template clones, and each entry ties a button to its binding, order
 * and anchor, so removing an entry also returns its button. New entries go at the end until
 * SortHints orders the list and the scene objects together. The cursor hint is held by the UI
 * index, starts hidden and is laid over a control when its directions are shown.
 */
#include "game/ui/navigation/ui_action_hints.h"

#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/ui_index.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/show.h"

namespace game {
namespace {

int UsualOrder(InputCmd cmd) {
  static const OrderedMap<InputCmd, int> cmdsOrder = {
      {InputCmd::Interact, 30},   {InputCmd::Last, 40},       {InputCmd::Next, 50},
      {InputCmd::SecondLast, 55}, {InputCmd::SecondNext, 58}, {InputCmd::Action1, 60},
      {InputCmd::Action2, 70},    {InputCmd::Confirm, 100},   {InputCmd::Cancel, 200}};
  return cmdsOrder.GetOr(cmd, UIActionHints::OrderMax);
}

}  // namespace

ENGINE_DESCRIBE(UIActionHints) {
  type.Base<Component>();
  ENGINE_FIELDS(root, hintTemplate);
}

int UIActionHints::HintInfo::Priority() const {
  const int order = sortPriority == kUsualOrder ? UsualOrder(target.target.cmd) : sortPriority;
  // Packs the sort keys into one number: order first, then direction, then click before hold.
  // Order 100, direction value 2 and a hold give 25600 + 32 + 1 = 25633. Direction values must
  // stay below 16, or they would spill into the order.
  return order << 8 | static_cast<int>(target.target.direction) << 4 | static_cast<int>(target.isHold);
}

void UIActionHints::Init() {
  // The pool is made once, on first need; AddHint calls this itself.
  if (objPool) return;
  hintTemplate->SetActive(false);
  objPool.emplace(*hintTemplate, root ? *root : GetTransform());
}

bool UIActionHints::Visible() const { return Object().ActiveSelf(); }

void UIActionHints::SetVisible(bool visible) { Object().SetActive(visible); }

void UIActionHints::ClearAllHints() {
  hints.clear();
  if (objPool) objPool->Reset();
}

InputHintButton* UIActionHints::AddHint(const InputCmdActionBinding& binding, const MLString& text, int order,
                                        int anchorId) {
  const bool isValid = !text.IsEmpty() && binding.target.cmd != InputCmd::None;
  if (!isValid) {
    // An anchored hint may come without text, which is how SetHint clears its anchor, so only
    // unanchored ones are logged.
    if (anchorId == kNoAnchor) LogWarning("无效Hint");
    return nullptr;
  }
  if (std::ranges::any_of(hints, [&](const HintInfo& hint) { return hint.target == binding; })) {
    LogWarning("所给提示的InputCmd({0})重复, 检查UINavigationLayer的动作绑定是否重复", binding.target.cmd);
    return nullptr;
  }
  Init();
  auto* button = objPool->GetOne(InstantiateClone, /*setState=*/false).GetComponent<InputHintButton>();
  Deref(button).SetCmd(binding.target.cmd, binding.isHold, text, binding.target.direction);
  // Shown last, since a pooled button may still carry the command and text of an earlier hint.
  Show(button, true);
  hints.push_back({binding, text, order, anchorId, button});
  return button;
}

void UIActionHints::TryRemoveHint(InputCmd cmd) {
  // Runs backwards because RemoveHint shifts the later entries down; going forwards would skip the
  // one after each removal. Click and hold hints of the command both go.
  for (size_t i = hints.size(); i-- > 0;) {
    if (hints[i].target.target.cmd == cmd) RemoveHint(i);
  }
}

void UIActionHints::RemoveHint(size_t index) {
  // Returned before the erase, as the entry is what leads to the button.
  objPool->Return(&hints.at(index).button->Object());
  hints.erase(hints.begin() + static_cast<std::ptrdiff_t>(index));
}

void UIActionHints::SetHint(int anchorId, const InputCmdActionBinding& binding, const MLString& text,
                            int order) {
  const auto old = std::ranges::find(hints, anchorId, &HintInfo::anchorId);
  // The old hint goes first, so that setting the same binding again is not refused as a duplicate.
  if (old != hints.end()) RemoveHint(old - hints.begin());
  AddHint(binding, text, order, anchorId);
}

void UIActionHints::SetSelectingActionHint(const InputCmdActionBinding& binding, const MLString& text,
                                           int order) {
  SetHint(SelectingElementAnchorId, binding, text, order);
}

void UIActionHints::SortHints() {
  // Stable, so hints of equal priority keep the order in which they stand.
  std::ranges::stable_sort(hints, {}, &HintInfo::Priority);
  for (int i = 0; i < std::ssize(hints); ++i) hints[i].button->GetTransform().SetSiblingIndex(i);
}

ENGINE_DESCRIBE(UICursorHint) {
  type.Base<Component>();
  ENGINE_FIELDS(directionIndicator, directionImages);
}

UICursorHint* UICursorHint::Create() {
  UIIndex& index = Deref(UIIndex::Instance());
  if (const Template* model = ResourceManager::GetResourceGO(ResType::PrefabUI, "UICursorHint")) {
    index.uiCursorHint =
        Instantiate(*model, {.parent = &index.canvas->GetTransform()}).GetComponent<UICursorHint>();
  }
  return index.uiCursorHint;
}

void UICursorHint::Delete() {
  if (UIIndex* index = UIIndex::Instance(); index && index->uiCursorHint) {
    // The index is cleared before the object is destroyed, so a second call finds nothing to
    // delete.
    Destroy(&std::exchange(index->uiCursorHint, nullptr)->Object());
  }
}

void UICursorHint::OnCreate() {
  // With both anchors at the parent's lower left corner, the offsets set later are plain distances
  // from that corner.
  directionIndicator->SetAnchors(Vec2(0), Vec2(0));
  Hide();
}

void UICursorHint::ShowDirection(Selectable& control, bool left, bool up, bool right, bool down) {
  SetDirectionIndicator(control);
  // This order must match that of directionImages; a missing image is skipped.
  const bool isOpen[] = {left, up, right, down};
  for (int i = 0; i < static_cast<int>(std::size(isOpen)); ++i) SetDirectionImage(i, isOpen[i]);
  Show(directionIndicator, true);
}

void UICursorHint::SetDirectionIndicator(Selectable& control) {
  UIRect& parent = Deref(directionIndicator->ParentRect());
  const Bounds frame = control.GetRect().BoundsIn(parent);
  // With the parent's corner at (-960, -540), a control starting at (-100, -50) gets the offset
  // (860, 490).
  directionIndicator->SetOffsets(frame.Min() - parent.LocalBounds().Min(),
                                 frame.Max() - parent.LocalBounds().Min());
}

void UICursorHint::SetDirectionImage(int index, bool valid) {
  if (index >= 0 && index < std::ssize(directionImages)) Show(directionImages[index], valid);
}

void UICursorHint::Hide() { Show(directionIndicator, false); }

}  // namespace game
