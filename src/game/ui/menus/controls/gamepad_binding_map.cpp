#include "game/ui/menus/controls/gamepad_binding_map.h"

#include "engine/platform/gamepad.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/components/small_components.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/ml_string.h"
#include "game/input/input_controller.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/menus/controls/input_binding_map.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using enum GamepadControl;

constexpr size_t kStickControls = 5;
constexpr size_t kDPadControls = 4;
// A control that the order lacks sorts after all of it, by its own value.
constexpr int kUnorderedControls = 9999;

template <class T>
T* PartOf(const SceneObject& object, std::string_view child) {
  const Transform* found = object.GetTransform().Find(child);
  return found ? found->GetComponent<T>() : nullptr;
}

void ShowAll(const std::vector<Ref<SceneObject>>& objects, bool shown) {
  for (SceneObject* object : objects) Show(object, shown);
}

void SetBlinking(SceneObject& object, bool on) {
  object.SetActive(on);
  if (auto* flash = object.GetComponent<ImageFlash>()) flash->SetFlash(on);
}

}  // namespace

ENGINE_DESCRIBE(GamepadBindingMap) {
  type.Base<Component>();
  ENGINE_FIELDS(style, controlObjects, highLightObjects, lines, topTextRoot, topText, topIcon,
                statusSpriteMappingOk, statusSpriteNotMapping);
}

bool GamepadBindingMap::Provide(Ref<GamepadBindingMap>& map, GamepadStyle style, Transform& parent) {
  constexpr std::array kSuffixes{"Gamepad", "Gamepad_Xbox", "Gamepad_PS5", "Gamepad_NsPro"};
  if (map && map->style == style) return false;
  if (map) Destroy(&map->Object());
  const std::string name = std::string("Subs/InputBindingMap_") + kSuffixes.at(static_cast<size_t>(style));
  map = Instantiate(Deref(ResourceManager::GetResourceGO(ResType::PrefabUI, name)), {.parent = &parent})
            .GetComponent<GamepadBindingMap>();
  map->Init();
  return true;
}

std::span<const GamepadControl> GamepadBindingMap::ControlsOf(MetaControlType meta) {
  if (meta == MetaControlType::None) return {};
  const size_t first = (static_cast<size_t>(meta) - 1) * kStickControls;
  return std::span(ControlTypesOrder)
      .subspan(first, meta == MetaControlType::DPad ? kDPadControls : kStickControls);
}

void GamepadBindingMap::Init() {
  for (SceneObject* object : controlObjects) AddControl(*object);
  for (SceneObject* object : highLightObjects) AddHighlight(*object);
  for (const auto& [control, object] : highlights) controlTypes.push_back(control);
  for (int i = 0; i < std::ssize(ControlTypesOrder); ++i) ControlTypesOrderDict[ControlTypesOrder[i]] = i;
  std::ranges::sort(controlTypes, {}, [this](GamepadControl control) {
    const int* index = FindValue(ControlTypesOrderDict, control);
    return index ? *index : static_cast<int>(control) + kUnorderedControls;
  });
}

void GamepadBindingMap::AddControl(SceneObject& object) {
  const auto meta = ParseEnum<MetaControlType>(object.name);
  const auto key = ParseEnum<GamepadControl>(object.name);
  if (!meta && !key) return LogError("Invalid control name {}", object.name);

  const InputOriginSettings& origins = InputOriginSettings::Instance();
  if (const auto origin =
          meta ? origins.TryGetMetaOriginInfo(*meta) : origins.TryGetGamepadOriginInfo(style, *key)) {
    Deref(PartOf<Image>(object, "Control Icon")).sprite = origin->icon;
  }
  for (const PointerEventType event : EnumValues<PointerEventType>()) {
    object.GetOrAddComponent<PointerRelay>().Add(
        event, [this, event, index = controls.size()](const PointerEvent&) { OnPointer(index, event); });
  }
  controls.push_back({.key = key.value_or(None),
                      .metaType = meta.value_or(MetaControlType::None),
                      .obj = &object,
                      .text = object.GetComponentInChildren<Label>(/*includeInactive=*/true),
                      .statusIcon = PartOf<Image>(object, "IconStatus")});
}

void GamepadBindingMap::AddHighlight(SceneObject& object) {
  if (const auto key = ParseEnum<GamepadControl>(object.name))
    return highlights.insert_or_assign(*key, &object);
  if (!ParseEnum<MetaControlType>(object.name)) return LogError("Invalid control name {}", object.name);
  for (const Transform* part : object.GetTransform().Children()) {
    if (const auto key = ParseEnum<GamepadControl>(object.name + part->Name()))
      highlights[*key] = &part->Object();
  }
}

void GamepadBindingMap::Clear(bool showLabels) {
  for (ControlInfo& control : controls) {
    control.target = {};
    control.haveBinding = false;
    control.text->SetText("");
    Show(control.statusIcon, false);
  }
  for (const GamepadControl control : controlTypes) SetHightlightActive(control, false);
  showingMapping = None;
  ShowAll(lines, showLabels);
  ShowAll(controlObjects, showLabels);
  Show(topTextRoot, false);
}

void GamepadBindingMap::Present() {
  isMapping = false;
  Clear(/*showLabels=*/true);
  const auto& bindings = InputController::Instance()->CurrentGamepadSetting().game;
  for (int suite = 0; suite < InputDefines::kSuiteCount; ++suite) {
    const auto slot = [suite](InputCmd cmd) {
      return InputBindingTarget{InputCmdTarget::GameButton(cmd), suite, /*isKeyboard=*/false};
    };
    for (const auto& axis : bindings.axes) {
      const GamepadControl up = axis.dir4.front().GetSuiteValue(suite).control;
      for (const MetaControlType meta :
           {MetaControlType::LeftStick, MetaControlType::RightStick, MetaControlType::DPad}) {
        if (ControlsOf(meta).front() == up) Bind(None, meta, slot(axis.cmd));
      }
    }
    for (const auto& button : bindings.buttons) {
      Bind(button.binding.GetSuiteValue(suite).control, MetaControlType::None, slot(button.cmd));
    }
  }
}

void GamepadBindingMap::Bind(GamepadControl key, MetaControlType metaType, InputBindingTarget target) {
  for (ControlInfo& control : controls) {
    if (control.key != key || control.metaType != metaType) continue;
    control.target = target;
    control.haveBinding = true;
    control.text->SetText(InputController::GetCmdName(target.target));
  }
}

void GamepadBindingMap::PresentMapping() {
  isMapping = true;
  Clear(/*showLabels=*/false);
}

void GamepadBindingMap::PresentAsManualMapping(const Gamepad& pad) {
  isMapping = true;
  Clear(/*showLabels=*/true);
  const auto isReported = [&](GamepadControl key) { return std::ranges::count(pad.Controls(), key) > 0; };
  for (ControlInfo& control : controls) {
    control.haveBinding = true;
    const bool isMapped = control.key == None ? std::ranges::all_of(ControlsOf(control.metaType), isReported)
                                              : isReported(control.key);
    if (control.statusIcon)
      control.statusIcon->sprite = isMapped ? statusSpriteMappingOk : statusSpriteNotMapping;
    Show(control.statusIcon, true);
  }
}

void GamepadBindingMap::SetHightlightActive(GamepadControl control, bool active) {
  SceneObject* object = highlights.GetOr(control);
  if (!object) return;
  SetBlinking(*object, active);
  SceneObject& parent = object->GetTransform().Parent()->Object();
  if (std::ranges::count(highLightObjects, Ref(&parent)) > 0) SetBlinking(parent, active);
}

void GamepadBindingMap::ShowMappingHint(GamepadControl control) {
  EndShowingHint();
  SetHightlightActive(control, true);
  showingMapping = control;
  Show(topTextRoot, true);
  SetMLText(topText, MLKey::ui_options_unknownGamepad_pressThisButton);
  const auto origin = InputOriginSettings::Instance().TryGetGamepadOriginInfo(style, control);
  topIcon->sprite = origin ? origin->icon : nullptr;
  Show(topIcon, topIcon->sprite.IsSet());
}

void GamepadBindingMap::EndShowingHint() { SetHightlightActive(std::exchange(showingMapping, None), false); }

void GamepadBindingMap::OnPointer(size_t index, PointerEventType event) {
  const ControlInfo control = controls[index];
  const InputCmd cmd = control.target.target.cmd;
  const bool isLive = control.haveBinding &&
                      (cmd == InputCmd::None || InputDefines::IsConfigurable(cmd, /*isKeyboard=*/false));
  if (event == PointerEventType::Click) {
    if (!isLive) return;
    OnSelectItem(control.target);
    return OnSelectControlInfo(control);
  }
  UIStatusType look = UIStatusType::Default;
  if (isLive && event == PointerEventType::Enter) look = UIStatusType::PointerEnter;
  const bool isHeard = OnSelectItem.HasListeners() || OnSelectControlInfo.HasListeners();
  if (isLive && isHeard && event == PointerEventType::Down) look = UIStatusType::PointerDown;
  if (auto* looks = control.obj->GetComponent<UIStatuses>()) looks->SetStatus(look);
}

ENGINE_DESCRIBE(PanelInputBindingMap) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(keyboardBindingMap, gamepadBindingMap);
}

void PanelInputBindingMap::OnInit() {
  keyboardBindingMap->Init();
  gamepadBindingMap->Init();
}

void PanelInputBindingMap::OnOpen() {
  const bool isGamepad = InputController::Instance()->ShouldShowJoystickHint();
  Show(keyboardBindingMap, !isGamepad);
  Show(gamepadBindingMap, isGamepad);
  isGamepad ? gamepadBindingMap->Present() : keyboardBindingMap->Present();
}

}  // namespace game
