/*
 * Lets the inspector read what an editable object says about itself: its described fields, its
 * companion properties, its button tests and its change hooks. A companion lookup starts at the
 * object's type description, passes through FindCompanion, checks the declared value kind, and
 * copies the value out inside a callback. Button tests take the same path through GetCondition,
 * while change hooks are looked up among the described functions instead.
 */
#include "game/foundation/diagnostics/editable_object.h"

#include "engine/reflect/type.h"
#include "game/devtools/inspector/editable_object_handler.h"

namespace game {

// isDirty and Handler are left out of the description, so code that walks the described fields
// does not meet them.
ENGINE_DESCRIBE(EditableObject) {
  ENGINE_FIELDS(EditorLabelWidth, StandardEditorLineHeight, GameEditorLineHeight);
}

ENGINE_DESCRIBE(EditableObject::OptionList) { ENGINE_FIELDS(texts, values); }
ENGINE_DESCRIBE(EditableObject::CustomGroupInfo) { ENGINE_FIELDS(name, showIfContains, elements); }
ENGINE_DESCRIBE(EditableObject::CustomGroupSettings) { ENGINE_FIELDS(groupInfos, currenGroupId); }

// The counter is shared by all callers and starts above zero: the first calls give 10, 20 and 30.
// The result depends on the order of the calls, and nine whole numbers stay free between
// neighbours.
int EditableObject::NextOrder() {
  static int next = 0;
  return next += 10;
}

// The pointer form of any_cast matches the stored type exactly and gives null instead of throwing,
// so a constraint type without a line here is not recognised. The result points into the
// annotation and is valid only while that annotation lives unchanged.
const EditableObject::ConstraintAttribute* EditableObject::AsConstraint(const std::any& annotation) {
  if (const auto* found = std::any_cast<SpecialAttribute>(&annotation)) return found;
  if (const auto* found = std::any_cast<CustomOptionsAttribute>(&annotation)) return found;
  if (const auto* found = std::any_cast<IntOptionsAttribute>(&annotation)) return found;
  if (const auto* found = std::any_cast<IntRangeAttribute>(&annotation)) return found;
  if (const auto* found = std::any_cast<FloatRangeAttribute>(&annotation)) return found;
  if (const auto* found = std::any_cast<SimpleToggleAttribute>(&annotation)) return found;
  if (const auto* found = std::any_cast<ElementNameAttribute>(&annotation)) return found;
  if (const auto* found = std::any_cast<ElementLabelsAttribute>(&annotation)) return found;
  return nullptr;
}

bool EditableObject::TryGetLayoutPair(Layout token, Layout& pair) {
  const int value = static_cast<int>(token);
  // The upper bound is needed because Label (12) and Space (14) are even too. BeginGroup (6) gives
  // EndGroup (7) and true; Space gives itself and false.
  const bool isBegin = value % 2 == 0 && token <= Layout::BeginDynamicContent;
  pair = isBegin ? static_cast<Layout>(value + 1) : token;
  return isBegin;
}

// The cases are those of a button; only the custom test is looked up here, and a missing one is an error at
// each call, since a key or a drawer asks for it only when it is used.
bool EditableObject::IsFunctionValid(FunctionValidCase validCase, const Described& object,
                                     std::string_view name) {
  const auto custom = [&object, name] {
    const std::string test = "IsValid_" + std::string(name);
    const auto* editable = dynamic_cast<const EditableObject*>(&object);
    // An object that is not an EditableObject ends up like one without the test: an error is
    // logged and the button counts as not valid.
    const std::optional<bool> valid = editable ? editable->GetCondition(test) : std::nullopt;
    if (!valid) LogError("未定义'{}'函数", test);
    return valid.value_or(false);
  };
  return EditableFunction::IsFunctionValid(validCase, custom);
}

bool EditableObject::IsFunctionValid(const FunctionInfo& function, const Described& object) {
  const auto* button = function.Annotation<FunctionAttribute>();
  return !button || IsFunctionValid(button->ValidCase, object, function.name);
}

const FieldInfo* EditableObject::FindCompanion(const TypeInfo& type, std::string_view name) {
  const FieldInfo* field = type.FindField(name);
  // An ordinary field that merely has the right name is not accepted; it must carry the Companion
  // mark.
  return field && field->Annotation<Companion>() ? field : nullptr;
}

std::optional<EditableObject::OptionList> EditableObject::GetOptions(std::string_view fullName) const {
  const FieldInfo* field = FindCompanion(GetType(), fullName);
  // The declared type must be exactly OptionList, as the callback below casts an untyped pointer
  // to it.
  if (!field || field->value->kind != ValueKind::Record || field->value->type != &OptionList::StaticType)
    return std::nullopt;
  std::optional<OptionList> options;
  // The list is copied inside the callback, so the result does not depend on how long the
  // pointed-to value lives.
  field->Get(GetType().WholeObject(*this),
             [&](const void* value) { options = *static_cast<const OptionList*>(value); });
  return options;
}

std::optional<bool> EditableObject::GetCondition(std::string_view name) const {
  const FieldInfo* field = FindCompanion(GetType(), name);
  // A companion of another kind counts as absent, which keeps "no such test" apart from a test
  // that answers false.
  if (!field || field->value->kind != ValueKind::Bool) return std::nullopt;
  bool holds = false;
  field->Get(GetType().WholeObject(*this),
             [&](const void* value) { holds = *static_cast<const bool*>(value); });
  return holds;
}

bool EditableObject::CallChangeHook(std::string_view hookName) {
  const std::string name = "OnValueChanged_" + std::string(hookName);
  const FunctionInfo* hook = GetType().FindFunction(name);
  if (!hook) {
    LogError("No callback named '{}'", name);
    return false;
  }
  (*hook)(GetType().WholeObject(*this));
  return true;
}

void EditableObject::SetDirty() {
  // Without an inspector showing the object, this does nothing.
  if (Handler) Handler->SetDirty();
}

}  // namespace game
