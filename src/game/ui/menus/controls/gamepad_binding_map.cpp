/*
 * Runs the picture of a gamepad, with its labels, highlights and pointer input. Init turns the
 * lists of named objects into tables keyed by control, and must run before anything is presented;
 * Provide does so for the maps that it creates. Each presentation first empties the single
 * controls through Clear, then sets what is visible and fills in either bindings or mapping marks.
 * Pointer events go through a relay on each control to OnPointer, which sets the look and passes a
 * click on to the two selection events. The panel at the end presents either this picture or the
 * keyboard's each time it opens.
 */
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

// Four directions and the press of the stick; the d-pad has no press. ControlsOf cuts
// ControlTypesOrder by these lengths, so its first 14 entries must keep to them.
constexpr size_t kStickControls = 5;
constexpr size_t kDPadControls = 4;
// A control that the order lacks sorts after all of it, by its own value.
constexpr int kUnorderedControls = 9999;

// Null when the child is missing or lacks the component, so these parts of a control are optional.
template <class T>
T* PartOf(const SceneObject& object, std::string_view child) {
  const Transform* found = object.GetTransform().Find(child);
  return found ? found->GetComponent<T>() : nullptr;
}

void ShowAll(const std::vector<Ref<SceneObject>>& objects, bool shown) {
  for (SceneObject* object : objects) Show(object, shown);
}

void SetBlinking(SceneObject& object, bool active, bool blinking) {
  object.SetActive(active);
  if (auto* flash = object.GetComponent<ImageFlash>()) flash->SetFlash(blinking);
}

}  // namespace

ENGINE_DESCRIBE(GamepadBindingMap) {
  type.Base<Component>();
  ENGINE_FIELDS(style, controlObjects, highLightObjects, topText, topIcon, topLine, topTextRoot, lines,
                statusSpriteMappingOk, statusSpriteNotMapping);
}

// The style's value is the index into kSuffixes, and a value past the end throws. The style field
// of the new map is not written here: it comes with the prefab, and must match the style asked
// for, or the next call would build the map again.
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
  // Needs the values of MetaControlType to count from 1 after None, in the order of
  // ControlTypesOrder. A value of 3 starts at (3 - 1) * 5 = 10, which is DPadUp, and takes the 4
  // entries up to DPadRight.
  const size_t first = (static_cast<size_t>(meta) - 1) * kStickControls;
  return std::span(ControlTypesOrder)
      .subspan(first, meta == MetaControlType::DPad ? kDPadControls : kStickControls);
}

void GamepadBindingMap::Init() {
  // The tables are emptied first, so that a second Init leaves no entries of the earlier one
  // behind.
  controls.clear();
  metaControls.clear();
  highlights.clear();
  metaHighlights.clear();
  for (SceneObject* object : controlObjects) AddControl(*object);
  for (SceneObject* object : highLightObjects) AddHighlight(*object);
  controlTypes.clear();
  // The list comes from the highlights, including the parts of compound ones, and not from the
  // labelled controls: a mapping can point at nothing else.
  for (const auto& [control, object] : highlights) controlTypes.push_back(control);
  for (int i = 0; i < std::ssize(ControlTypesOrder); ++i) ControlTypesOrderDict[ControlTypesOrder[i]] = i;
  std::ranges::sort(controlTypes, {}, [this](GamepadControl control) {
    const int* index = FindValue(ControlTypesOrderDict, control);
    return index ? *index : static_cast<int>(control) + kUnorderedControls;
  });
}

// The object's name decides what it stands for: a whole stick or a single control. A name that
// fits neither, or names the whole d-pad, is logged and left out, so it gets no label text and no
// pointer input.
void GamepadBindingMap::AddControl(SceneObject& object) {
  const auto meta = ParseEnum<MetaControlType>(object.name);
  const auto key = ParseEnum<GamepadControl>(object.name);
  if ((!meta || *meta == MetaControlType::DPad || *meta == MetaControlType::None) && !key)
    return LogError("Invalid control name {}", object.name);

  ControlInfo info{.map = this,
                   .key = meta ? None : *key,
                   .metaType = meta.value_or(MetaControlType::None),
                   .icon = PartOf<Image>(object, "Control Icon"),
                   .text = object.GetComponentInChildren<Label>(/*includeInactive=*/true),
                   .uiStatus = object.GetComponent<UIStatuses>(),
                   .obj = &object,
                   .statusIcon = PartOf<Image>(object, "IconStatus")};
  const InputOriginSettings& origins = InputOriginSettings::Instance();
  if (const auto origin =
          meta ? origins.TryGetMetaOriginInfo(*meta) : origins.TryGetGamepadOriginInfo(style, *key)) {
    // Without an origin the icon keeps the picture it came with. The native size is taken again
    // because the new sprite may have other measures.
    Image& icon = Deref(info.icon);
    icon.sprite = origin->icon;
    icon.SetNativeSize();
  }
  PointerRelay& relay = object.GetOrAddComponent<PointerRelay>();
  // A second Init meets the relay of the first one; without this each event would be handled
  // twice.
  relay.Clear();
  for (const PointerEventType event :
       {PointerEventType::Enter, PointerEventType::Exit, PointerEventType::Down, PointerEventType::Up,
        PointerEventType::Click}) {
    // The handler keeps the key and not a pointer, since info is a local that is moved into a
    // table below. Looking the control up when the event comes also finds the binding of that
    // moment.
    relay.Add(event, [this, event, key = info.key, metaType = info.metaType](const PointerEvent&) {
      const ControlInfo* control =
          metaType == MetaControlType::None ? controls.Find(key) : metaControls.Find(metaType);
      if (control) OnPointer(*control, event);
    });
  }
  if (meta) {
    metaControls.insert_or_assign(*meta, std::move(info));
  } else {
    controls.insert_or_assign(*key, std::move(info));
  }
}

// A single control is tried first. Otherwise the object is a compound one, whose direct children
// are its parts.
void GamepadBindingMap::AddHighlight(SceneObject& object) {
  if (const auto key = ParseEnum<GamepadControl>(object.name))
    return highlights.insert_or_assign(*key, &object);
  const auto meta = ParseEnum<MetaControlType>(object.name);
  if (!meta || *meta == MetaControlType::None) return LogError("Invalid control name {}", object.name);
  metaHighlights.insert_or_assign(*meta, &object);
  for (const Transform* part : object.GetTransform().Children()) {
    // A part is named by the rest of its control's name: child "Up" of "LeftStick" gives
    // LeftStickUp. Children that form no such name are passed over.
    if (const auto key = ParseEnum<GamepadControl>(object.name + part->Name()))
      highlights[*key] = &part->Object();
  }
}

std::vector<const GamepadBindingMap::ControlInfo*> GamepadBindingMap::GetAllControlInfos() const {
  std::vector<const ControlInfo*> all;
  for (const auto& [meta, control] : metaControls) all.push_back(&control);
  for (const auto& [key, control] : controls) all.push_back(&control);
  return all;
}

// The whole sticks keep theirs until a presentation writes over them.
void GamepadBindingMap::Clear() {
  for (auto& [key, control] : controls) {
    control.target = {};
    // Makes OnPointer treat the control as dead until Bind or MarkMapping sets it again.
    control.haveBinding = false;
    control.text->SetText("");
  }
}

void GamepadBindingMap::Present() {
  isMapping = false;
  Clear();
  ShowAll(lines, true);
  ShowAll(controlObjects, true);
  ShowAll(highLightObjects, false);
  Show(topTextRoot, false);
  const auto& bindings = InputController::Instance()->CurrentGamepadSetting().game;
  for (int suite = 0; suite < InputDefines::kSuiteCount; ++suite) {
    const auto slot = [suite](InputCmd cmd) {
      return InputBindingTarget{InputCmdTarget::GameButton(cmd), suite, /*isKeyboard=*/false};
    };
    for (const auto& axis : bindings.axes) {
      // An axis is recognised by its first direction alone: LeftStickUp there gives the whole left
      // stick the axis command. An axis that starts with some other control is not shown.
      const GamepadControl up = axis.dir4.front().GetSuiteValue(suite).control;
      for (const MetaControlType meta :
           {MetaControlType::LeftStick, MetaControlType::RightStick, MetaControlType::DPad}) {
        if (ControlsOf(meta).front() == up) Bind(metaControls.Find(meta), slot(axis.cmd));
      }
    }
    for (const auto& button : bindings.buttons)
      Bind(controls.Find(button.binding.GetSuiteValue(suite).control), slot(button.cmd));
  }
}

// A control holds one target, so the last call wins. Present goes suite by suite, and axes before
// buttons: a control bound in two suites shows the later one.
void GamepadBindingMap::Bind(ControlInfo* control, InputBindingTarget target) {
  if (!control) return;  // The picture has no such control.
  control->target = target;
  control->haveBinding = true;
  control->text->SetText(InputController::GetCmdName(target.target));
}

void GamepadBindingMap::PresentMapping() {
  isMapping = true;
  Clear();
  ShowAll(lines, false);
  ShowAll(controlObjects, false);
  // Goes control by control because the parts of a compound highlight are not in highLightObjects
  // themselves; this way they are switched off and stop flashing as well.
  for (const GamepadControl control : controlTypes) SetHightlightActive(control, false, false);
  Show(topTextRoot, false);
}

void GamepadBindingMap::PresentAsManualMapping(std::shared_ptr<Gamepad> device) {
  isMapping = true;
  Clear();
  // Stored before the marks are made, as isReported reads it. The device must not be null.
  currentMappingDevice = std::move(device);
  ShowAll(lines, true);
  ShowAll(controlObjects, true);
  ShowAll(highLightObjects, false);
  Show(topTextRoot, false);
  const auto isReported = [this](GamepadControl key) {
    return std::ranges::count(currentMappingDevice->Controls(), key) > 0;
  };
  for (auto& [key, control] : controls) MarkMapping(control, isReported(key));
  // A whole stick counts as mapped when all 5 of its controls are reported: four directions
  // without the press still give the other sprite.
  for (auto& [meta, control] : metaControls)
    MarkMapping(control, std::ranges::all_of(ControlsOf(meta), isReported));
}

void GamepadBindingMap::MarkMapping(ControlInfo& control, bool isMapped) {
  // Set with no binding behind it, since OnPointer lets a control be selected only with this flag.
  control.haveBinding = true;
  control.text->SetText("");
  if (!control.statusIcon) return;
  control.statusIcon->sprite = isMapped ? statusSpriteMappingOk : statusSpriteNotMapping;
  control.statusIcon->SetNativeSize();
  Show(control.statusIcon, true);
}

// A part can be seen only while its parent is active, so both are switched together. A parent
// outside highLightObjects is a plain container and stays untouched. Controls without a highlight,
// None among them, are ignored.
void GamepadBindingMap::SetHightlightActive(GamepadControl control, bool active, bool flash) {
  SceneObject* object = highlights.GetOr(control);
  if (!object) return;
  SetBlinking(*object, active, active && flash);
  SceneObject& parent = object->GetTransform().Parent()->Object();
  if (std::ranges::count(highLightObjects, Ref(&parent)) > 0) SetBlinking(parent, active, active && flash);
}

void GamepadBindingMap::ShowMappingHint(GamepadControl control) {
  // The old one goes off before the new one comes on. From LeftStickUp to LeftStickDown both share
  // a parent, and the other order would hide it again along with the new part.
  SetHightlightActive(showingMapping, false, false);
  SetHightlightActive(control, true, true);
  showingMapping = control;
  Show(topTextRoot, true);
  SetMLText(topText, MLKey::ui_options_unknownGamepad_pressThisButton);
  const auto origin = InputOriginSettings::Instance().TryGetGamepadOriginInfo(style, control);
  topIcon->sprite = origin ? origin->icon : nullptr;
  if (origin) topIcon->SetNativeSize();
  // With no sprite known for the control, the text stands alone without an empty image.
  Show(topIcon, topIcon->sprite.IsSet());
  Show(topLine, false);
}

void GamepadBindingMap::EndShowingHint() {
  // Resetting to None makes a second call harmless. The text above the picture stays visible until
  // a presentation hides it.
  SetHightlightActive(std::exchange(showingMapping, None), false, false);
}

void GamepadBindingMap::OnPointer(const ControlInfo& control, PointerEventType event) {
  const InputCmd cmd = control.target.target.cmd;
  // A control without a command is live too, as when a pad is being mapped. A command that may not
  // be reassigned gets no hover look and no click.
  const bool isLive = control.haveBinding &&
                      (cmd == InputCmd::None || InputDefines::IsConfigurable(cmd, /*isKeyboard=*/false));
  // With no listener the picture still answers to hovering, but shows no press that would lead
  // nowhere.
  const bool isHeard = OnSelectItem.HasListeners() || OnSelectControlInfo.HasListeners();
  UIStatuses* looks = control.uiStatus;
  switch (event) {
    case PointerEventType::Enter:
      if (isLive && looks) looks->SetStatus(UIStatusType::PointerEnter);
      break;
    case PointerEventType::Down:
      if (isLive && isHeard && looks) looks->SetStatus(UIStatusType::PointerDown);
      break;
    case PointerEventType::Exit:
    case PointerEventType::Up:
      // Not tied to isLive, so a look set earlier is taken back even if the control has lost its
      // binding since.
      if (looks) looks->SetStatus(UIStatusType::Default);
      break;
    case PointerEventType::Click:
      if (!isLive) break;
      OnSelectItem(control.target);
      OnSelectControlInfo(control);
      break;
    default: break;
  }
}

ENGINE_DESCRIBE(PanelInputBindingMap) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(keyboardBindingMap, gamepadBindingMap);
}

void PanelInputBindingMap::OnInit() {
  UIPanel::OnInit();
  keyboardBindingMap->Init();
  gamepadBindingMap->Init();
}

void PanelInputBindingMap::OnOpen() {
  UIPanel::OnOpen();
  // Asked at each opening, so the panel follows a device that changed while it was closed.
  const bool isGamepad = InputController::Instance()->ShouldShowJoystickHint();
  Show(keyboardBindingMap, !isGamepad);
  Show(gamepadBindingMap, isGamepad);
  isGamepad ? gamepadBindingMap->Present() : keyboardBindingMap->Present();
}

}  // namespace game
