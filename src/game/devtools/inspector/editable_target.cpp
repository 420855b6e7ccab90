/*
 * Moves values between JSON and an object's described members, and finds the hooks and constraints
 * that apply to them. Root targets reach the member through ReadMember and WriteMember; a
 * sub-target asks its parent collection by key, so a nested read or write climbs level by level.
 * The derived constructors end with InitSubElements, which may build a collection from the
 * finished target. Parts of a value share the member's description, so its annotations serve them
 * too, told apart by path or value type.
 */
#include "game/devtools/inspector/editable_target.h"

#include <nlohmann/json.hpp>

#include "game/devtools/inspector/editable_collection.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/devtools/inspector/editable_property_drawer.h"

namespace game {
namespace {

// Empty parts are dropped, so "lamps//2/" gives "lamps" and "2". The segments are views, so the
// text behind `path` must outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> segments;
  for (const auto part : std::views::split(path, '/')) {
    if (!part.empty()) segments.emplace_back(part.begin(), part.end());
  }
  return segments;
}

// Goes by the member's declared type, as WriteMember does, even where Shown gives the target the
// type inside an optional.
Json ReadMember(const EditableObject& owner, const FieldInfo& member) {
  Json value;
  member.Get(owner.GetType().WholeObject(owner),
             [&](const void* place) { value = WriteJsonValue(place, *member.value); });
  return value;
}

void WriteMember(EditableObject& owner, const FieldInfo& member, const Json& value) {
  member.Set(owner.GetType().WholeObject(owner),
             [&](void* place) { ReadJsonValue(value, place, *member.value, {}); });
}

}  // namespace

std::string KeyText(const Json& key) {
  if (key.is_null()) return "";
  return key.is_string() ? key.get<std::string>() : key.dump();
}

std::string ValueTypeName(const ValueInfo& info) {
  // This description is recognised by its address, not its kind, so the test must come before the
  // switch.
  if (&info == &DictionaryKVPairInfo()) return "DictionaryKVPair";
  switch (info.kind) {
    case ValueKind::Bool: return "Boolean";
    // The size is in bytes: a signed integer of 4 gives "Int32", an unsigned one of 1 gives
    // "UInt8".
    case ValueKind::Integer: return fmt::format("{}Int{}", info.isSigned ? "" : "U", info.size * 8);
    case ValueKind::Float: return info.size == 8 ? "Double" : "Single";
    case ValueKind::String: return "String";
    case ValueKind::Enum: return std::string(info.enumeration().name);
    case ValueKind::Record:
    case ValueKind::Pointer: return std::string(info.type().name);
    case ValueKind::Color: return "Color";
    case ValueKind::DateTime: return "DateTime";
    case ValueKind::Bytes: return "Byte[]";
    case ValueKind::Floats:
    case ValueKind::Integers: return fmt::format("Vector{}", info.size / 4);
    case ValueKind::Pair: return "ValueTuple";
    case ValueKind::List: return "List";
    case ValueKind::Map: return "Dictionary";
    case ValueKind::Grid: return "Grid";
    case ValueKind::Optional: return "Nullable";
    case ValueKind::SceneRef:
    case ValueKind::AssetRef:
    case ValueKind::AssetPointer: return "Object";
  }
  return "Object";
}

// Leaves InitSubElements to the derived constructors: a collection is built from the target
// itself, so the target's own fields must be set and its virtual functions in force by then.
EditableTarget::EditableTarget(EditableObject& owner, EditableObjectHandler& handler, const FieldInfo& source,
                               const ValueInfo& valueType, const EditableObject::PropertyAttribute& attribute,
                               std::optional<std::string> name)
    : owner(&owner),
      handler(&handler),
      attribute(attribute),
      valueType(&valueType),
      name(std::move(name)),
      source(&source) {}

EditableTarget::~EditableTarget() = default;

template <>
bool EditableTarget::GetValue<bool>() const {
  const Json value = GetValue();
  if (!value.is_boolean()) throw std::runtime_error(fmt::format("{} is no truth value", GetPath()));
  return value.get<bool>();
}
template <>
int EditableTarget::GetValue<int>() const {
  const Json value = GetValue();
  if (!value.is_number()) throw std::runtime_error(fmt::format("{} is no integer", GetPath()));
  return value.get<int>();
}
template <>
float EditableTarget::GetValue<float>() const {
  const Json value = GetValue();
  if (!value.is_number()) throw std::runtime_error(fmt::format("{} is no number", GetPath()));
  return value.get<float>();
}
template <>
std::optional<std::string> EditableTarget::GetValue<std::optional<std::string>>() const {
  const Json value = GetValue();
  // Null is a proper answer for a text, so it is tested before the kind; the other forms throw for
  // it.
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw std::runtime_error(fmt::format("{} is no text", GetPath()));
  return value.get<std::string>();
}

// The hook without parameters, or else the one that takes a value of this target's type; each level of a
// change looks for its own.
void EditableTarget::OnValueChanged(const Json& value) {
  // The annotation sits on the member, so a part of its value looks for the same hook name.
  // Without a given name, a member `fuel` leads to "OnValueChanged_fuel".
  const auto* hook = source->Annotation<EditableObject::OnValueChangedAttribute>();
  if (!hook) return;
  const std::string hookName =
      "OnValueChanged_" + std::string(hook->Name.empty() ? source->name : hook->Name);
  if (const FunctionInfo* function = OwnerType().FindFunction(hookName)) {
    (*function)(OwnerType().WholeObject(*owner));
    return;
  }
  // Starts at the object's own type and goes up through its bases, so the most derived match wins
  // and at most one hook runs. The parameter is compared by address, so a list's element finds a
  // hook for the element's type, not one for the list.
  for (const TypeInfo* type = &OwnerType(); type; type = type->base) {
    for (const std::any& annotation : type->annotations) {
      const auto* valued = std::any_cast<ValueChangedHook>(&annotation);
      if (!valued || valued->name != hookName || valued->parameter != valueType) continue;
      valued->call(*owner, [&](void* place) { ReadJsonValue(value, place, *valueType, {}); });
      return;
    }
  }
  LogError("未找到'public void {}()'或'public void {}({})'的函数", hookName, hookName,
           ValueTypeName(*valueType));
}

// Matched at the first call and then kept. The pointers lead into the member's annotations, which
// must stay in place meanwhile.
const std::vector<const std::any*>& EditableTarget::GetConstraintAttributes() {
  if (!constraintAttributes) constraintAttributes = FindMatchPropertyConstraintAttributes();
  return *constraintAttributes;
}

std::vector<const std::any*> EditableTarget::FindMatchPropertyConstraintAttributes() const {
  const std::string path = GetPath();
  const std::vector<std::string_view> given = Segments(path);
  std::vector<const std::any*> matching;
  for (const std::any& annotation : source->annotations) {
    const EditableObject::ConstraintAttribute* constraint = EditableObject::AsConstraint(annotation);
    if (!constraint) continue;
    const std::string wanted = std::string(source->name) + std::string(constraint->Path);
    bool matches = wanted == path;
    if (!matches) {
      const std::vector<std::string_view> pattern = Segments(wanted);
      matches = pattern.size() == given.size();
      for (size_t i = 0; matches && i < pattern.size(); ++i)
        matches = pattern[i] == "*" || pattern[i] == given[i];
    }
    if (matches) matching.push_back(&annotation);
  }
  return matching;
}

// The state is held by the handler under path and status name, such as "lamps/2/open"; the target
// itself keeps no copy.
bool EditableTarget::GetPersistentBoolValue(std::string_view statusName, bool defaultValue) const {
  return handler->GetBoolStatus(GetPath() + "/" + std::string(statusName), defaultValue);
}
void EditableTarget::SetPersistentBoolValue(std::string_view statusName, bool value) const {
  handler->SetBoolStatus(GetPath() + "/" + std::string(statusName), value);
}

// Leaves `collection` null for a value that is edited whole; IsCollection then answers false.
void EditableTarget::InitSubElements() {
  const ValueInfo& info = *valueType;
  if (&info == &DictionaryKVPairInfo()) {
    collection = std::make_unique<EditableDictionaryKVPairCollection>(*this);
    return;
  }
  switch (info.kind) {
    case ValueKind::SceneRef:
    case ValueKind::AssetRef:
    case ValueKind::AssetPointer: return;
    case ValueKind::List: collection = std::make_unique<EditableListCollection>(*this); return;
    case ValueKind::Map: collection = std::make_unique<EditableDictionaryCollection>(*this); return;
    case ValueKind::Pair: collection = std::make_unique<EditableTupleCollection>(*this); return;
    case ValueKind::Record:
      if (!info.type().Annotation<EditableObject::ICustomDrawer>())
        collection = std::make_unique<EditableClassCollection>(*this);
      return;
    case ValueKind::Pointer:
      // Decided by the declared type alone, whether or not the pointer is null at the moment.
      if (info.type().create) collection = std::make_unique<EditableClassCollection>(*this);
      return;
    default: return;
  }
}

// ---- Members of the object

namespace {
// A member that may be none is shown as its value, none being null.
const ValueInfo& Shown(const FieldInfo& member) {
  return member.value->kind == ValueKind::Optional ? *member.value->element : *member.value;
}

// Hiding wins over a given name; then come the attribute's name, the member's label and its plain
// name. An empty text counts as not given.
std::optional<std::string> MemberLabel(const FieldInfo& member,
                                       const EditableObject::PropertyAttribute& attribute) {
  if (attribute.HideLabel) return std::nullopt;
  if (!attribute.Name.empty()) return std::string(attribute.Name);
  if (!member.label.empty()) return std::string(member.label);
  return std::string(member.name);
}
}  // namespace

// Writing takes both a setter and `isReadBack`; with either missing, WriteInPlace throws before it
// touches the object.
EditableRootProperty::EditableRootProperty(EditableObject& owner, EditableObjectHandler& handler,
                                           const FieldInfo& property,
                                           const EditableObject::PropertyAttribute& attribute)
    : EditableTarget(owner, handler, property, Shown(property), attribute, MemberLabel(property, attribute)),
      property(&property),
      canWrite(static_cast<bool>(property.setter) && property.isReadBack) {
  InitSubElements();
}

Json EditableRootProperty::GetValue() const { return ReadMember(*owner, *property); }
void EditableRootProperty::WriteInPlace(const Json& value) {
  if (!canWrite) throw std::runtime_error(fmt::format("{} cannot be written", property->name));
  WriteMember(*owner, *property, value);
}
// The write comes first, so that the hooks find the new value in the object.
void EditableRootProperty::SetValue(const Json& value) {
  WriteInPlace(value);
  OnValueChanged(value);
}
void EditableRootProperty::OnValueChanged(const Json& value) {
  EditableTarget::OnValueChanged(value);
  owner->OnValueChanged(property->name);
}

EditableRootField::EditableRootField(EditableObject& owner, EditableObjectHandler& handler,
                                     const FieldInfo& field,
                                     const EditableObject::PropertyAttribute& attribute)
    : EditableTarget(owner, handler, field, Shown(field), attribute, MemberLabel(field, attribute)),
      field(&field) {
  InitSubElements();
}

Json EditableRootField::GetValue() const { return ReadMember(*owner, *field); }
void EditableRootField::WriteInPlace(const Json& value) { WriteMember(*owner, *field, value); }
void EditableRootField::SetValue(const Json& value) {
  WriteInPlace(value);
  OnValueChanged(value);
}
void EditableRootField::OnValueChanged(const Json& value) {
  EditableTarget::OnValueChanged(value);
  owner->OnValueChanged(field->name);
}

// ---- Parts of a collection

EditableSubTarget::EditableSubTarget(EditableCollection& parent, Json elementKey,
                                     std::optional<std::string> name, bool isNonRef)
    : EditableTarget(parent.PropertyObject().Owner(), parent.PropertyObject().Handler(),
                     parent.PropertyObject().Source(), parent.GetSubElementType(elementKey),
                     parent.PropertyObject().Attribute(), name ? std::move(name) : KeyText(elementKey)),
      parent(&parent),
      elementKey(std::make_unique<Json>(std::move(elementKey))),
      isNonRef(isNonRef) {
  // The constraint lookup needs the path, and so `parent` and `elementKey`, which is why it stands
  // in the body. A name found here replaces both the given one and the key's text.
  if (const auto* renamed = GetConstraintAttribute<EditableObject::ElementNameAttribute>())
    this->name = std::string(renamed->name);
  InitSubElements();
}

// Asks upwards until a root target answers, so a read-only property makes its whole value
// read-only.
bool EditableSubTarget::Editable() const { return parent->PropertyObject().Editable(); }
void EditableTarget::NotifyValueChanged() { OnValueChanged(GetValue()); }

EditableSubTarget::~EditableSubTarget() = default;

// The path and later reads and writes follow the new key; nothing is written or announced here.
void EditableSubTarget::SetElementKey(Json key) { *elementKey = std::move(key); }

Json EditableSubTarget::GetValue() const { return parent->GetSubValue(*elementKey); }
// Grows by one key per level, as in "lamps", "lamps/2", "lamps/2/color". Constraints and stored
// states are found by this text.
std::string EditableSubTarget::GetPath() const {
  return parent->PropertyObject().GetPath() + "/" + KeyText(*elementKey);
}
void EditableSubTarget::WriteInPlace(const Json& value) { parent->SetSubValue(*elementKey, value); }
// With `isNonRef` the parent's write already announces the change at the owning level, so
// announcing here as well would repeat it.
void EditableSubTarget::SetValue(const Json& value) {
  parent->SetSubValue(*elementKey, value);
  if (!isNonRef) OnValueChanged(value);
}
void EditableSubTarget::OnValueChanged(const Json& value) {
  EditableTarget::OnValueChanged(value);
  parent->OnCollectionValueChanged();
}

}  // namespace game
