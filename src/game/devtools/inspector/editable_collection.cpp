/*
 * Splits a target's JSON value into sub-targets and puts edits of those parts back together. Each
 * read takes a copy from the owning target, and an edit changes that copy, so nothing takes effect
 * until the whole value is handed back. SetValue does this with an announcement; WriteInPlace does
 * it without one, and the edits that use it to add, remove or swap parts call
 * OnCollectionValueChanged at the end, once values and sub-targets agree again. ReSync catches up
 * with changes made elsewhere in lists and dictionaries.
 */
#include "game/devtools/inspector/editable_collection.h"

#include <nlohmann/json.hpp>

#include "game/devtools/inspector/reflection_helper.h"

namespace game {
namespace {

Json Index(int index) { return Json(index); }

// Keys as the type holds them: numbers for integers, names for enumerations and texts.
Json KeyFromName(const std::string& name, const ValueInfo& keyType) {
  // Member names of a JSON object are texts, while keys are later compared as JSON values. The
  // name "12" must become the number 12 here, or a lookup with an integer key would not match it.
  if (keyType.kind == ValueKind::Integer) return ParseJson(name, "key");
  if (keyType.kind == ValueKind::Float) return ParseJson(name, "key");
  return Json(name);
}

// One entry of a dictionary, copied out each time the entry is read: writing to the copy changes nothing.
struct DictionaryKVPair {
  Json key;
  Json value;

  // The same two-item shape, key first, that the dictionary's Write produces and its
  // CollectionValue reads.
  Json ToJson() const { return Json::array({key, value}); }
};

}  // namespace

const ValueInfo& DictionaryKVPairInfo() {
  // Built once, so the returned reference stays valid. Only the kind is set: the types of the key
  // and the value have to come from the parent dictionary, as
  // EditableDictionaryKVPairCollection::GetSubElementType takes them.
  static const ValueInfo info{.kind = ValueKind::Pair};
  return info;
}

void EditableCollection::OnCollectionValueChanged() {
  // The value is read again here, so call this after the write; a call before it would announce
  // the old value.
  propertyObject->OnValueChanged(propertyObject->GetValue());
}

bool EditableDictionaryKVPairCollection::IsKeyItem(const Json& item) {
  // The type is tested first because get throws on a JSON value that is not a text. Any item other
  // than "key" is treated as the value part.
  return item.is_string() && item.get<std::string>() == "key";
}

bool EditableClassCollection::IsNullValue() const { return PropertyObject().GetValue().is_null(); }

// ---- Lists

EditableListCollection::EditableListCollection(EditableTarget& owner) : EditableCollection(owner) {
  const Json value = CollectionValue();
  // No sub-element vector at all stands for a value of none, and an empty vector for an empty
  // list. ReSync relies on that difference.
  if (value.is_null()) return;
  subElements.emplace();
  for (int i = 0; i < static_cast<int>(value.size()); ++i) Append(i);
}

Json EditableListCollection::CollectionValue() const {
  Json value = PropertyObject().GetValue();
  // Anything but an array is reported as null, so callers need a single test for "no list".
  return value.is_array() ? value : Json();
}

void EditableListCollection::Append(int index) {
  // The element key counts from 0 and the label from 1: index 0 is shown as "1".
  subElements->push_back(
      std::make_unique<EditableSubTarget>(*this, Index(index), std::to_string(index + 1), false));
}

Json EditableListCollection::GetSubValue(const Json& key) const {
  const Json list = CollectionValue();
  if (list.is_null()) throw std::runtime_error(fmt::format("{} is none", PropertyObject().GetPath()));
  // The checked access throws when the list has become shorter than the position, for example when
  // a sub-target is read after a removal elsewhere and before ReSync.
  return list.at(key.get<size_t>());
}

void EditableListCollection::SetSubValue(const Json& key, const Json& value) {
  Json list = CollectionValue();
  if (list.is_null()) throw std::runtime_error(fmt::format("{} is none", PropertyObject().GetPath()));
  list.at(key.get<size_t>()) = value;
  PropertyObject().WriteInPlace(list);
}

Json EditableListCollection::CreateListObject(int count) const {
  Json list = Json::array();
  // The count matters only for fixed arrays: a count of 3 gives three default elements there, and
  // an empty list for a type that can grow.
  if (IsArray()) {
    for (int i = 0; i < count; ++i) list.push_back(ReflectionHelper::GetDefaultValue(ElementType()));
  }
  return list;
}

void EditableListCollection::InsertSubElement(int index, const Json& value) {
  Json list = CollectionValue();
  if (IsArray()) {
    LogWarning("{} has a fixed number of elements", PropertyObject().GetPath());
    return;
  }
  if (list.is_null()) {
    // Fixed arrays have already returned, so this makes an empty list whatever the count. It
    // replaces the none value first, so that the new element is written into a list that exists.
    list = CreateListObject(1);
    PropertyObject().SetValue(list);
  }
  // An index outside the list is moved to the nearest end: with three elements, 9 inserts at 3 and
  // -1 at 0.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, value);
  PropertyObject().WriteInPlace(list);
  if (!subElements) subElements.emplace();
  // The new sub-target goes at the end wherever the value went, since sub-targets are bound to
  // positions. Inserting x at 1 into [a, b] gives [a, x, b]: sub-target 1 now shows x, and a new
  // sub-target 2 shows b. This needs the sub-targets to match the list before the edit.
  Append(static_cast<int>(list.size()) - 1);
  OnCollectionValueChanged();
}

void EditableListCollection::RemoveSubElement(int index) {
  Json list = CollectionValue();
  if (list.is_null() || list.empty() || !subElements || subElements->empty()) return;
  if (IsArray()) {
    LogWarning("{} has a fixed number of elements", PropertyObject().GetPath());
    return;
  }
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  list.erase(list.begin() + index);
  PropertyObject().WriteInPlace(list);
  // The last sub-target goes, not the one at the index. After removing 0 from [a, b, c], the
  // remaining two show b and c.
  subElements->pop_back();
  OnCollectionValueChanged();
}

void EditableListCollection::SwapSubElement(int indexA, int indexB) {
  Json list = CollectionValue();
  if (list.is_null() || list.empty() || !subElements || subElements->empty()) return;
  const int count = static_cast<int>(list.size());
  if (indexA < 0 || indexB < 0 || indexA >= count || indexB >= count) return;
  // Exchanging the values is enough, as the sub-targets keep their positions. Fixed arrays may do
  // this too, because the number of elements does not change.
  std::swap(list[static_cast<size_t>(indexA)], list[static_cast<size_t>(indexB)]);
  PropertyObject().WriteInPlace(list);
  OnCollectionValueChanged();
}

void EditableListCollection::Clear() {
  const Json list = CollectionValue();
  // Nothing is written or announced when there is nothing to clear.
  if (list.is_null() || list.empty()) return;
  PropertyObject().SetValue(CreateListObject(0));
  if (subElements) subElements->clear();
  OnCollectionValueChanged();
}

bool EditableListCollection::ReSync() {
  const Json list = CollectionValue();
  if (list.is_null()) {
    if (!subElements) return false;
    subElements.reset();
    return true;
  }
  // Comparing counts is enough for a list: a sub-target reads its element by position when asked,
  // so changed or reordered values need no new sub-targets.
  const int count = static_cast<int>(list.size());
  if (!subElements) {
    subElements.emplace();
    for (int i = 0; i < count; ++i) Append(i);
    return true;
  }
  if (ElementCount() > count) {
    // Going from five elements to three destroys sub-targets 3 and 4, so references to them from
    // GetSubElement must not be kept across a call.
    subElements->resize(static_cast<size_t>(count));
    return true;
  }
  if (ElementCount() == count) return false;
  for (int i = ElementCount(); i < count; ++i) Append(i);
  return true;
}

// ---- Dictionaries

EditableDictionaryCollection::EditableDictionaryCollection(EditableTarget& owner)
    : EditableCollection(owner) {
  if (const auto entries = CollectionValue()) Rebuild(*entries);
}

std::optional<std::vector<std::pair<Json, Json>>> EditableDictionaryCollection::CollectionValue() const {
  const Json value = PropertyObject().GetValue();
  if (value.is_null()) return std::nullopt;
  std::vector<std::pair<Json, Json>> entries;
  // Two shapes are accepted: an object whose member names are the keys, and an array of [key,
  // value] pairs. With integer keys, {"3": x} and [[3, x]] give the same entry.
  if (value.is_object()) {
    for (const auto& [name, element] : value.items())
      entries.emplace_back(KeyFromName(name, DictionaryKeyType()), element);
  } else {
    for (const Json& pair : value) entries.emplace_back(pair.at(0), pair.at(1));
  }
  return entries;
}

void EditableDictionaryCollection::Write(const std::vector<std::pair<Json, Json>>& entries, bool announce) {
  // Entries are written back as pairs even if they were read from an object, so that keys keep
  // their JSON type instead of turning into member names.
  Json pairs = Json::array();
  for (const auto& [key, value] : entries) pairs.push_back(Json::array({key, value}));
  announce ? PropertyObject().SetValue(pairs) : PropertyObject().WriteInPlace(pairs);
}

void EditableDictionaryCollection::Rebuild(const std::vector<std::pair<Json, Json>>& entries) {
  // All earlier sub-targets are dropped; one lives on only where a caller still holds a shared
  // pointer to it, such as a list from SubElements.
  subElements.emplace();
  for (const auto& [key, value] : entries)
    subElements->push_back(std::make_shared<EditableSubTarget>(*this, key, std::nullopt, false));
}

const ValueInfo& EditableDictionaryCollection::GetSubElementType(const Json&) const {
  return DictionaryKVPairInfo();
}

Json EditableDictionaryCollection::GetSubValue(const Json& key) const {
  return DictionaryKVPair{key, GetKVPairValue(key)}.ToJson();
}

void EditableDictionaryCollection::SetSubValue(const Json&, const Json&) {
  throw std::runtime_error("无法修改字典的键值对");
}

Json EditableDictionaryCollection::GetKVPairValue(const Json& key) const {
  const auto entries = CollectionValue();
  if (!entries) throw std::runtime_error(fmt::format("{} is none", PropertyObject().GetPath()));
  for (const auto& [entryKey, value] : *entries) {
    if (entryKey == key) return value;
  }
  throw std::runtime_error(fmt::format("{} has no key {}", PropertyObject().GetPath(), KeyText(key)));
}

void EditableDictionaryCollection::SetKVPairValue(const Json& key, const Json& value) {
  auto entries = CollectionValue();
  if (!entries) throw std::runtime_error(fmt::format("{} is none", PropertyObject().GetPath()));
  for (auto& [entryKey, entryValue] : *entries) {
    // A key that is not found changes no entry and raises no error, unlike the read in
    // GetKVPairValue.
    if (entryKey == key) entryValue = value;
  }
  Write(*entries, false);
}

void EditableDictionaryCollection::AddDictionaryElement(const Json& key, const Json& value) {
  auto entries = CollectionValue();
  if (!entries) {
    entries.emplace();
    // A dictionary of none is first replaced by an empty one, with an announcement, before the
    // entry is written into it.
    Write(*entries, true);
  }
  // Keys must stay unique: lookups stop at the first match, and ReSync compares key sets on that
  // basis.
  if (std::ranges::any_of(*entries, [&](const auto& entry) { return entry.first == key; })) {
    LogWarning("键'{}'重复", KeyText(key));
    return;
  }
  entries->emplace_back(key, value);
  Write(*entries, false);
  if (!subElements) subElements.emplace();
  subElements->push_back(std::make_shared<EditableSubTarget>(*this, key, std::nullopt, false));
  OnCollectionValueChanged();
}

void EditableDictionaryCollection::RemoveDictionaryElement(const Json& key) {
  auto entries = CollectionValue();
  if (!entries || !subElements) return;
  std::erase_if(*entries, [&](const auto& entry) { return entry.first == key; });
  Write(*entries, false);
  // The sub-target is found by its key, not by position, because the two orders can differ: a
  // changed key moves its entry to the end while its sub-target stays where it was.
  const auto found =
      std::ranges::find_if(*subElements, [&](const auto& entry) { return entry->ElementKey() == key; });
  if (found != subElements->end()) subElements->erase(found);
  OnCollectionValueChanged();
}

void EditableDictionaryCollection::ChangedDictionaryElementKey(const Json& key, const Json& newKey) {
  auto entries = CollectionValue();
  if (!entries) return;
  if (std::ranges::any_of(*entries, [&](const auto& entry) { return entry.first == newKey; })) {
    LogWarning("键'{}'重复", KeyText(newKey));
    return;
  }
  // The shared pointer keeps the sub-target alive until the end of this method, even if the
  // sub-targets are rebuilt during the write.
  std::shared_ptr<EditableSubTarget> moved;
  if (subElements) {
    for (const auto& entry : *subElements) {
      if (entry->ElementKey() == key) moved = entry;
    }
  }
  // The sub-target takes its new key before the write, so that it names an existing entry as soon
  // as the write is done. Between the two steps, reading the entry's value through it would throw.
  if (moved) moved->SetElementKey(newKey);
  Json value;
  for (const auto& [entryKey, entryValue] : *entries) {
    if (entryKey == key) value = entryValue;
  }
  std::erase_if(*entries, [&](const auto& entry) { return entry.first == key; });
  entries->emplace_back(newKey, value);
  Write(*entries, false);
  // The moved entry announces this change itself, where adding and removing go through
  // OnCollectionValueChanged.
  if (moved) moved->NotifyValueChanged();
}

// Counting the entries is not enough: one key may have left while another came, and a sub-target would then
// read a key that is gone.
bool EditableDictionaryCollection::ReSync() {
  const auto entries = CollectionValue();
  if (!entries) {
    if (!subElements) return false;
    subElements.reset();
    return true;
  }
  // With unique keys, equal sizes and a sub-target for each key mean equal key sets. Going from
  // {a, b} to {a, c} keeps the size at 2, but c has no sub-target, so the entries are rebuilt.
  // Order plays no part.
  if (subElements && subElements->size() == entries->size()) {
    bool same = true;
    for (const auto& [key, value] : *entries) {
      same = same &&
             std::ranges::any_of(*subElements, [&](const auto& entry) { return entry->ElementKey() == key; });
    }
    if (same) return false;
  }
  Rebuild(*entries);
  return true;
}

// ---- One entry

EditableDictionaryKVPairCollection::EditableDictionaryKVPairCollection(EditableTarget& entry)
    : EditableCollection(entry) {
  // The two item names are the ones IsKeyItem tells apart; the dictionary key itself stays with
  // the entry's own sub-target.
  key = std::make_unique<EditableSubTarget>(*this, Json("key"), "key", true);
  value = std::make_unique<EditableSubTarget>(*this, Json("value"), "value", false);
}

EditableDictionaryCollection& EditableDictionaryKVPairCollection::ParentDictionary() const {
  // Both casts are unchecked. This collection may be made only for a sub-target whose parent is a
  // dictionary.
  return static_cast<EditableDictionaryCollection&>(
      static_cast<EditableSubTarget&>(PropertyObject()).Parent());
}
const Json& EditableDictionaryKVPairCollection::Key() const {
  return static_cast<EditableSubTarget&>(PropertyObject()).ElementKey();
}
const ValueInfo& EditableDictionaryKVPairCollection::GetSubElementType(const Json& item) const {
  return IsKeyItem(item) ? ParentDictionary().DictionaryKeyType() : ParentDictionary().DictionaryValueType();
}
Json EditableDictionaryKVPairCollection::GetSubValue(const Json& item) const {
  // The value is looked up under the entry's present key at each read, so nothing here needs
  // updating after a key change.
  return IsKeyItem(item) ? Key() : ParentDictionary().GetKVPairValue(Key());
}
void EditableDictionaryKVPairCollection::SetSubValue(const Json& item, const Json& newValue) {
  if (IsKeyItem(item)) {
    // The key is copied because Key() refers to the sub-target's own key, which the call changes
    // before it has finished using the old one. When renaming a to b through a reference, the
    // later search would look for b and leave the entry a in place.
    ParentDictionary().ChangedDictionaryElementKey(Json(Key()), newValue);
  } else {
    ParentDictionary().SetKVPairValue(Key(), newValue);
  }
}

// ---- Tuples

EditableTupleCollection::EditableTupleCollection(EditableTarget& owner) : EditableCollection(owner) {
  // A tuple has exactly two parts, labelled "0" and "1"; their types are the key and element types
  // of the pair.
  for (int i = 0; i < 2; ++i)
    elements.push_back(std::make_unique<EditableSubTarget>(*this, Index(i), std::to_string(i), true));
}

const ValueInfo& EditableTupleCollection::GetSubElementType(const Json& index) const {
  const ValueInfo& pair = PropertyObject().ValueType();
  return index.get<int>() == 0 ? *pair.key : *pair.element;
}

Json EditableTupleCollection::GetSubValue(const Json& index) const {
  const Json tuple = PropertyObject().GetValue();
  // Without a tuple, both parts read as null instead of throwing as list elements do.
  return tuple.is_array() ? tuple.at(index.get<size_t>()) : Json();
}

void EditableTupleCollection::SetSubValue(const Json& index, const Json& value) {
  Json tuple = PropertyObject().GetValue();
  // Both reads give null here, so the write starts from [null, null]: setting part 1 to 5 gives
  // [null, 5].
  if (!tuple.is_array()) tuple = Json::array({GetSubValue(Index(0)), GetSubValue(Index(1))});
  tuple.at(index.get<size_t>()) = value;
  PropertyObject().SetValue(tuple);
}

// ---- Nested objects

EditableClassCollection::EditableClassCollection(EditableTarget& owner) : EditableCollection(owner) {
  // A null object has no field sub-targets until NewValue makes one.
  if (!IsNullValue()) Build();
}

const TypeInfo& EditableClassCollection::ClassType() const { return PropertyObject().ValueType().type(); }

void EditableClassCollection::Build() {
  // The old sub-targets are destroyed, so references taken from Elements end here. The new ones
  // follow the order of the type's fields and are keyed by field name.
  elements.clear();
  fieldsDict.clear();
  for (const FieldInfo& field : ClassType().fields) fieldsDict.emplace(field.name, &field);
  for (const FieldInfo& field : ClassType().fields)
    elements.push_back(
        std::make_unique<EditableSubTarget>(*this, Json(std::string(field.name)), std::nullopt, false));
}

const ValueInfo& EditableClassCollection::GetSubElementType(const Json& fieldName) const {
  const FieldInfo* field = ClassType().FindField(fieldName.get<std::string>());
  if (!field)
    throw std::runtime_error(fmt::format("{} has no field {}", ClassType().name, KeyText(fieldName)));
  return *field->value;
}

Json EditableClassCollection::GetSubValue(const Json& fieldName) const {
  const Json object = PropertyObject().GetValue();
  if (object.is_null()) throw std::runtime_error(fmt::format("{} is none", PropertyObject().GetPath()));
  // A field missing from the JSON object reads as null; only an object of none throws.
  return object.value(fieldName.get<std::string>(), Json());
}

void EditableClassCollection::SetSubValue(const Json& fieldName, const Json& value) {
  Json object = PropertyObject().GetValue();
  if (object.is_null()) throw std::runtime_error(fmt::format("{} is none", PropertyObject().GetPath()));
  // The index operator adds the field if it is missing, so a field that read as null can still be
  // written.
  object[fieldName.get<std::string>()] = value;
  PropertyObject().WriteInPlace(object);
}

// An object as its type makes it: a pointer is given one of its declared type.
void EditableClassCollection::NewValue() {
  const ValueInfo& type = PropertyObject().ValueType();
  PropertyObject().SetValue(type.kind == ValueKind::Pointer ? Json::object()
                                                            : ReflectionHelper::GetDefaultValue(type));
  // The sub-targets are built after the value is set, and anew even if an object was there before.
  Build();
}

void EditableClassCollection::DeleteValue() {
  PropertyObject().SetValue(Json());
  // Reading a field of a null object throws, so its sub-targets are dropped along with the value.
  elements.clear();
  fieldsDict.clear();
}

}  // namespace game
