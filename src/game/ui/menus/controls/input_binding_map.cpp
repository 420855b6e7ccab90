/*
 * Places a label for each key binding around a picture of the keys and ties it to its key with a
 * leader line. Init measures the keys and the label areas, in the space of this component's own
 * rect, and must come before Present. Present gathers the bindings, gives each label to the
 * nearest group and settles the groups roughly. OnFrame then goes on relaxing them and trades
 * labels whose leaders cross, until no trade is left or the tries run out. A label's index in
 * labels ties together its group item, its pointer handlers and its object.
 */
#include "game/ui/menus/controls/input_binding_map.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/graphics/polyline.h"
#include "game/input/input_controller.h"
#include "game/ui/navigation/ui_statuses.h"

namespace game {
namespace {

// Present runs 150 passes at once. After that each frame adds 10, and a trade is tried on the
// first frame and every third one after it, 10 times at most. The work thus ends by frame 31,
// where the eleventh turn finds the count used up.
constexpr int RelaxCountBefore = 150;
constexpr int RelaxFrameCountAfter = 3;
constexpr int RelaxCountPerFrame = 10;
constexpr int CheckCrossCount = 10;

void SetLook(UIStatuses* looks, UIStatusType look) {
  if (looks) looks->SetStatus(look);
}

}  // namespace

ENGINE_DESCRIBE(InputBindingMap) {
  type.Base<Component>();
  ENGINE_FIELDS(controlRects, labelGroupRects, labelPrefab, tuning);
}

Vec2 InputBindingMap::PlaceOf(UIRect& rect) { return rect.BoundsIn(UIRect::Of(*this)).center; }

void InputBindingMap::Init() {
  labelObjectPool.emplace(*labelPrefab);
  for (UIRect* key : controlRects) key->Sync();
  for (UIRect* rect : controlRects) {
    const Transform& key = rect->GetTransform();
    const std::optional<KeyCode> code = ParseEnum<KeyCode>(key.Name());
    if (!code) {
      LogError("Invalid control name {}", key.Name());
      continue;
    }
    // Where a key has this child, the nearest group is chosen by the child's place. The key's own
    // centre is kept beside it.
    const Transform* standIn = key.Find("VirtualPosition");
    keyIdToControlInfos[static_cast<int>(*code)] = {
        PlaceOf(*rect), PlaceOf(standIn ? UIRect::Of(*standIn) : *rect), key.GetComponent<UIStatuses>()};
  }
  for (UIRect* rect : labelGroupRects) {
    const Bounds area = rect->BoundsIn(UIRect::Of(*this));
    // A wide area becomes a row and a tall one a column. The pivot gives the start and the side:
    // with Min (10, 20), size (300, 40) and pivot (0, 0), the row starts at (10, 20), runs along
    // (1, 0) and has its side direction at (0, 1), into the area.
    const bool isHorizontal = area.Size().x > area.Size().y;
    labelGroups.push_back({.tuning = tuning,
                           .startPosition = area.Min() + area.Size() * rect->Pivot(),
                           .layoutDirection = isHorizontal ? Vec2(1, 0) : Vec2(0, -1),
                           .layoutLength = isHorizontal ? area.Size().x : area.Size().y,
                           .side = rect->Pivot().y < 0.5f ? 1.f : -1.f,
                           .sideDirection = isHorizontal ? Vec2(0, rect->Pivot().y < 0.5f ? 1.f : -1.f)
                                                         : Vec2(rect->Pivot().x < 0.5f ? 1.f : -1.f, 0)});
  }
}

void InputBindingMap::Present() {
  for (const auto& [id, control] : keyIdToControlInfos) SetLook(control.uiStatuses, UIStatusType::Off);
  // Group items refer to labels by index, so the groups, the pool and labels are emptied together.
  for (LabelLayoutGroup& group : labelGroups) group.labelInfos.clear();
  labelObjectPool->Reset();
  labels.clear();

  std::vector<BindingPair> pairs;
  pairs.reserve(50);
  // Adds one pair for each suite that has a key. A command bound in two suites therefore gets two
  // labels, and an unbound slot none.
  const auto addSuites = [&pairs](InputCmdTarget target, const Binding<KeyCode>& binding) {
    for (int suite = 0; suite < InputDefines::kSuiteCount; ++suite) {
      const KeyCode key = binding.GetSuiteValue(suite).control;
      if (key != KeyCode::None)
        pairs.push_back({{target, suite, /*isKeyboard=*/true}, static_cast<int>(key)});
    }
  };
  const auto& bindings = InputController::Instance()->CurrentKeyboardSetting().game;
  for (const auto& axis : bindings.axes) {
    for (int i = 0; i < InputDefines::kDirectionCount; ++i) {
      addSuites(InputCmdTarget::GameAxis(axis.cmd, InputDefines::IndexToDir(i)), axis.dir4[i]);
    }
  }
  for (const auto& button : bindings.buttons)
    addSuites(InputCmdTarget::GameButton(button.cmd), button.binding);
  for (const BindingPair& pair : pairs) AddLabel(pair);

  // Comes after the last AddLabel, so that each group is complete when it is staggered.
  for (LabelLayoutGroup& group : labelGroups) group.Stagger();
  Relax(RelaxCountBefore);
  // Starts the work of OnFrame afresh. The counter of 0 lets the very first frame try a trade.
  relaxFinished = false;
  relaxFrameCounter = 0;
  checkCrossCounter = CheckCrossCount;
}

void InputBindingMap::AddLabel(BindingPair binding) {
  const ControlInfo* control = keyIdToControlInfos.Find(binding.keyId);
  // A key that the picture lacks gets a warning and no label; the other bindings go on.
  if (!control) return LogWarning("Control for binding key id {0} not found.", binding.keyId);
  SetLook(control->uiStatuses, UIStatusType::On);

  SceneObject& object = labelObjectPool->GetOne();
  // Drawn over the keys and the mouse: a leader that crosses a key on its way stays in sight, and its dot
  // sits on the key that it names.
  object.GetTransform().SetAsLastSibling();
  auto& relay = Deref(object.GetComponent<PointerRelay>());
  // A pooled object may still hold handlers from an earlier Present, with an index that now
  // belongs to another label.
  relay.Clear();
  for (const PointerEventType event : EnumValues<PointerEventType>()) {
    // This size is the index that the label gets from the push_back at the end, and the group item
    // takes the same number. Nothing may be added to labels in between.
    relay.Add(event, [this, event, index = labels.size()](const PointerEvent&) { OnPointer(index, event); });
  }
  Label& text = Deref(object.GetComponent<Label>());
  // Set before the group is chosen, because the preferred size handed to it depends on the text.
  text.SetText(InputController::GetCmdName(binding.target.target));

  const auto distance = [&](const LabelLayoutGroup& group) {
    return group.DistanceTo(control->virtualPosition);
  };
  // Needs at least one group. On equal distances the earlier group gets the label.
  std::ranges::min_element(labelGroups, {}, distance)
      ->Add({labels.size(),
             {text.PreferredWidth(), text.PreferredHeight()},
             control->position,
             control->virtualPosition});
  labels.push_back({binding, &object, &UIRect::Of(object)});
}

void InputBindingMap::Relax(int passes) {
  for (LabelLayoutGroup& group : labelGroups) {
    for (int i = 0; i < passes; ++i) group.Relax();
    for (const LabelLayoutGroup::Item& item : group.labelInfos) {
      UIRect& rect = *labels[item.id].rt;
      const Vec2 center = group.CenterOf(item);
      rect.SetOffsets(center - item.size / 2.f, center + item.size / 2.f);
      // The line and the dot belong to the label, so their points are taken from its centre: with
      // the centre at (100, 50), an end at (130, 20) becomes (30, -30).
      const auto [start, bend, end] = group.LeaderOf(item);
      Deref(rect.GetComponentInChildren<Polyline>(/*includeInactive=*/true)).points = {
          start - center, bend - center, end - center};
      if (Transform* dot = rect.GetTransform().Find("Dot"))
        UIRect::Of(*dot).SetAnchoredPosition(end - center);
    }
  }
}

void InputBindingMap::OnFrame() {
  if (relaxFinished) return;
  if (--relaxFrameCounter <= 0) {
    // Finishes when the tries are used up or when no group has anything to trade. The passes below
    // still run on that last frame.
    relaxFinished = --checkCrossCounter < 0 || !UncrossOne();
    relaxFrameCounter = RelaxFrameCountAfter;
  }
  Relax(RelaxCountPerFrame);
}

// Makes one trade per call at most. The passes that follow move the labels, so the next crossing
// is judged on the new places.
bool InputBindingMap::UncrossOne() {
  for (LabelLayoutGroup& group : labelGroups) {
    const auto traded = group.Uncross();
    if (!traded) continue;
    LogInfo("Exchange {}<=>{}", LabelText(traded->first), LabelText(traded->second));
    return true;
  }
  return false;
}

std::string InputBindingMap::LabelText(size_t index) const {
  const Label* text =
      index < labels.size() && labels[index].obj ? labels[index].obj->GetComponent<Label>() : nullptr;
  return text ? std::string(text->Text()) : std::string();
}

void InputBindingMap::OnPointer(size_t index, PointerEventType event) {
  if (index >= labels.size()) return;
  // A copy, because a listener of OnSelectItem that calls Present empties labels while the target
  // is still in use.
  const LabelInfo label = labels[index];
  const bool canRebind = InputDefines::IsConfigurable(label.binding.target.target.cmd, /*isKeyboard=*/true) &&
                         OnSelectItem.HasListeners();
  if (event == PointerEventType::Enter || event == PointerEventType::Exit) {
    // Hovering lights up every label of the same command, so its keys in other suites and, for an
    // axis, its other directions show as well. A press marks just the label under the pointer.
    for (const LabelInfo& other : labels) {
      if (other.binding.target.target.cmd != label.binding.target.target.cmd) continue;
      SetLook(other.obj->GetComponent<UIStatuses>(),
              event == PointerEventType::Enter ? UIStatusType::PointerEnter : UIStatusType::Default);
    }
  }
  if (event == PointerEventType::Down && canRebind)
    SetLook(label.obj->GetComponent<UIStatuses>(), UIStatusType::PointerDown);
  if (event == PointerEventType::Up) SetLook(label.obj->GetComponent<UIStatuses>(), UIStatusType::Default);
  if (event == PointerEventType::Click && canRebind) OnSelectItem(label.binding.target);
}

}  // namespace game
