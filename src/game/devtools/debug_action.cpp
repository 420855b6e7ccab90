#include "game/devtools/debug_action.h"

#include "engine/platform/devices.h"
#include "engine/reflect/type_info.h"
#include "game/devtools/inspector/editable_function.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "game/foundation/diagnostics/debug_settings.h"

namespace game::DebugAction {
namespace {

std::map<DebugActionKey, std::function<void()>> gActionBindings;
std::set<DebugActionKey> invokingKeys;

}  // namespace

void Invoke(DebugActionKey key) { invokingKeys.insert(key); }
bool IsInvoked(DebugActionKey key, bool reset) {
  return reset ? invokingKeys.erase(key) > 0 : invokingKeys.contains(key);
}
void BindAction(DebugActionKey key, std::function<void()> action) {
  gActionBindings[key] = std::move(action);
}
void UnbindAction(DebugActionKey key, const std::function<void()>&) { gActionBindings.erase(key); }

// Both loops walk copies, since what they call may bind and unbind.
void Update() {
  for (const auto& [key, action] : std::map(gActionBindings)) {
    if (IsInvoked(key)) action();
  }
  if (!Keyboard::AnyWentDown()) return;
  // Only a developer's start of the game has the inspector's key.
  if (DebugSettings::Instance().developerTools && Keyboard::WentDown(KeyCode::BackQuote))
    DebugInspector::Toggle();
  for (const auto functionKeys = DebugSettings::Instance().DebugFunctionKeys;
       const auto& [key, name] : functionKeys) {
    if (Keyboard::WentDown(key)) DoFunction(name);
  }
}

// A key may name a function that does not exist (any more): that is refused as one that cannot run now.
void DoFunction(std::string_view name) {
  const FunctionInfo* function = DebugSettings::StaticType().FindFunction(name);
  DebugSettings& settings = DebugSettings::Instance();
  if (!function || !IsFunctionValid(*function)) return LogWarning("当前情景无法触发Function: {}", name);
  (*function)(&settings);
}

bool IsFunctionValid(const FunctionInfo& function) {
  const auto* button = function.Annotation<EditableObject::FunctionAttribute>();
  return !button || EditableFunction::IsFunctionValid(
                        button->ValidCase, [&function] { return IsCustomFunctionValid(function); });
}

bool IsCustomFunctionValid(const FunctionInfo& function) {
  const std::string test = "IsValid_" + std::string(function.name);
  const std::optional<bool> valid = DebugSettings::Instance().GetCondition(test);
  if (!valid) LogError("未定义'{}'函数", test);
  return valid.value_or(false);
}

}  // namespace game::DebugAction
