/*
 * Builds the non-value entries of an inspected object: buttons, self-drawing functions and layout
 * tokens. The entries copy their attributes but keep plain pointers to the owner and its
 * reflection data, so those must outlive them. Custom validity and dynamic block states are not
 * worked out here: they are kept as delegates that read the owner afresh on each call.
 */
#include "game/devtools/inspector/editable_function.h"

#include "game/devtools/inspector/editable_object_handler.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"

namespace game {

EditableFunction::EditableFunction(EditableObject& owner, EditableObjectHandler& handler,
                                   const FunctionInfo& method,
                                   const EditableObject::FunctionAttribute& attribute)
    : owner(&owner), handler(&handler), method(&method), attribute(attribute) {
  if (attribute.ValidCase != EditableObject::FunctionValidCase::CustomMethod) return;
  // A method named Fire looks for a companion named IsValid_Fire. Without one the delegate stays
  // empty, and IsFunctionValid then answers false, so the button never becomes valid.
  const std::string test = "IsValid_" + std::string(method.name);
  const FieldInfo* companion = EditableObject::FindCompanion(owner.GetType(), test);
  if (!companion) {
    LogWarning("未定义'bool {}()'函数", test);
    return;
  }
  // One that answers something else is a mistake in the description, which the member scan reports.
  if (companion->value->kind != ValueKind::Bool)
    throw std::runtime_error(fmt::format("{}.{}的返回值类型不符", owner.GetType().name, test));
  // The name is captured by value because the local string is gone when this runs, while owner is
  // captured by reference. A condition that yields no value counts as false.
  delegate_IsValid = [&owner, test] { return owner.GetCondition(test).value_or(false); };
}

std::string_view EditableFunction::Name() const {
  if (!attribute.Name.empty()) return attribute.Name;
  return method->label.empty() ? method->name : method->label;
}

bool EditableFunction::IsFunctionValid(EditableObject::FunctionValidCase validCase,
                                       const CheckValidDelegate& custom) {
  using enum EditableObject::FunctionValidCase;
  switch (validCase) {
    case All:
    case Playing: return true;
    case Editor: return false;
    case GameInited: return Game::HaveInited();
    case GameScene:
    // The instance is tested first, so the phase is asked for only while a controller exists.
    case MainGameScene: return GameController::Instance() && GameController::IsInGamePhase();
    case TestGameScene:
      return GameController::Instance() && GameController::IsInGamePhase() &&
             GameController::IsMonsterTestLevel();
    // Calling an empty std::function throws, so the delegate is tested before the call.
    case CustomMethod: return custom && custom();
  }
  return false;
}

void EditableFunction::Execute() const { (*method)(owner->GetType().WholeObject(*owner)); }

EditableInstantGUIFunction::EditableInstantGUIFunction(
    EditableObject& owner, EditableObjectHandler& handler, const FunctionInfo& method,
    const EditableObject::InstantGUIFunctionAttribute& attribute)
    : owner(&owner), handler(&handler), method(&method), attribute(attribute) {}

void EditableInstantGUIFunction::Call() const { (*method)(owner->GetType().WholeObject(*owner)); }

// The path joins member name and token name, such as speed/BeginGroup, and is the key under which
// the drawer keeps fold and visibility state.
EditableLayout::EditableLayout(EditableObject& owner, const EditableObject::LayoutAttribute& attribute,
                               const Annotated& member, MemberKind memberKind)
    : attribute(attribute),
      path(std::string(member.name) + "/" +
           std::string(DescribeEnum(attribute.Token).NameOf(static_cast<int>(attribute.Token)))) {
  if (attribute.Token != EditableObject::Layout::BeginDynamicContent) return;
  // Only a property is read through FieldInfo here. For a function the pointer stays null, both
  // tests below fail and content stays empty.
  const auto* property =
      memberKind == MemberKind::Property ? static_cast<const FieldInfo*>(&member) : nullptr;
  if (memberKind == MemberKind::Field || (property && !property->getter)) {
    throw std::runtime_error(fmt::format("{}未定义符合要求的函数或属性: {}或者{}", path,
                                         ReflectionHelper::GetDelegateDefinition("Boolean"),
                                         ReflectionHelper::GetDelegateDefinition("DynamicContentState")));
  }
  // Enum types are told apart by the address of their description, so only a DynamicContentState
  // property matches.
  const bool states = property && property->value->kind == ValueKind::Enum &&
                      &property->value->enumeration() == &DescribeEnum(EditableObject::DynamicContentState{});
  const bool truths = property && property->value->kind == ValueKind::Bool;
  if (!states && !truths) return;
  const TypeInfo& type = owner.GetType();
  EditableObject* object = &owner;
  if (states) {
    content = [object, &type, property] {
      auto state = EditableObject::DynamicContentState::Normal;
      property->Get(type.WholeObject(*object), [&](const void* value) {
        state = *static_cast<const EditableObject::DynamicContentState*>(value);
      });
      return state;
    };
  } else {
    content = [object, &type, property] {
      bool shown = true;
      property->Get(type.WholeObject(*object),
                    [&](const void* value) { shown = *static_cast<const bool*>(value); });
      return shown ? EditableObject::DynamicContentState::Normal : EditableObject::DynamicContentState::Hide;
    };
  }
}

}  // namespace game
