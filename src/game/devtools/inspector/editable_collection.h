// The parts of a target whose value is made of values: list elements, dictionary entries and their key and
// value, tuple items and a nested object's fields. A collection makes one sub-target per part, reads and
// writes the values behind them, carries out the structural edits the drawers offer, and then has its owning
// target announce the change.
#pragma once

#include "game/devtools/inspector/editable_target.h"

namespace game {

class EditableCollection {
 public:
  explicit EditableCollection(EditableTarget& propertyObject) : propertyObject(&propertyObject) {}
  virtual ~EditableCollection() = default;

  EditableTarget& PropertyObject() const { return *propertyObject; }
  virtual const ValueInfo& GetSubElementType(const Json& key) const = 0;
  virtual Json GetSubValue(const Json& key) const = 0;
  virtual void SetSubValue(const Json& key, const Json& value) = 0;
  // Brings the sub-targets in line with the current value; whether that changed them.
  virtual bool ReSync() { return false; }

  void OnCollectionValueChanged();

 protected:
  EditableTarget* propertyObject;
};

// Sub-targets are bound to positions: sub-target i always shows element i.
class EditableListCollection final : public EditableCollection {
 public:
  explicit EditableListCollection(EditableTarget& owner);

  Json CollectionValue() const;  // Null while the value is none.
  bool IsArray() const { return PropertyObject().ValueType().fixedCount > 0; }
  const ValueInfo& ElementType() const { return *PropertyObject().ValueType().element; }
  const ValueInfo& GetSubElementType(const Json& /*key*/) const override { return ElementType(); }
  int ElementCount() const { return subElements ? static_cast<int>(subElements->size()) : 0; }
  EditableSubTarget& GetSubElement(int index) const { return *(*subElements)[static_cast<size_t>(index)]; }
  Json GetSubValue(const Json& key) const override;
  void SetSubValue(const Json& key, const Json& value) override;
  Json CreateListObject(int count) const;

  void InsertSubElement(int index, const Json& value);
  void RemoveSubElement(int index);
  void SwapSubElement(int indexA, int indexB);
  void Clear();
  bool ReSync() override;

 private:
  void Append(int index);

  std::optional<std::vector<std::unique_ptr<EditableSubTarget>>> subElements;
};

class EditableDictionaryCollection final : public EditableCollection {
 public:
  explicit EditableDictionaryCollection(EditableTarget& owner);

  // The entries as (key, value) pairs in the dictionary's order, or none.
  std::optional<std::vector<std::pair<Json, Json>>> CollectionValue() const;
  int ElementCount() const { return subElements ? static_cast<int>(subElements->size()) : 0; }
  EditableSubTarget& GetSubElementByIndex(int index) const {
    return *(*subElements)[static_cast<size_t>(index)];
  }
  // Shared, so that an entry removed while the entries are walked stays alive until the walk ends.
  std::vector<std::shared_ptr<EditableSubTarget>> SubElements() const {
    return subElements ? *subElements : std::vector<std::shared_ptr<EditableSubTarget>>{};
  }
  const ValueInfo& DictionaryKeyType() const { return *PropertyObject().ValueType().key; }
  const ValueInfo& DictionaryValueType() const { return *PropertyObject().ValueType().element; }
  const ValueInfo& GetSubElementType(const Json&) const override;
  Json GetSubValue(const Json& key) const override;
  // A whole entry cannot be written; its key and value parts can.
  void SetSubValue(const Json& key, const Json& value) override;
  Json GetKVPairValue(const Json& key) const;
  void SetKVPairValue(const Json& key, const Json& value);

  void AddDictionaryElement(const Json& key, const Json& value);
  void RemoveDictionaryElement(const Json& key);
  void ChangedDictionaryElementKey(const Json& key, const Json& newKey);
  // Rebuilds the entries whenever the keys differ from those of the sub-targets.
  bool ReSync() override;

 private:
  void Write(const std::vector<std::pair<Json, Json>>& entries, bool announce);
  void Rebuild(const std::vector<std::pair<Json, Json>>& entries);

  std::optional<std::vector<std::shared_ptr<EditableSubTarget>>> subElements;
};

// One entry of a dictionary, as its "key" and "value" parts.
class EditableDictionaryKVPairCollection final : public EditableCollection {
 public:
  explicit EditableDictionaryKVPairCollection(EditableTarget& entry);

  EditableDictionaryCollection& ParentDictionary() const;
  const Json& Key() const;
  static bool IsKeyItem(const Json& item);
  const ValueInfo& GetSubElementType(const Json& item) const override;
  Json GetSubValue(const Json& item) const override;
  void SetSubValue(const Json& item, const Json& value) override;

  EditableSubTarget& keyPropertyObject() const { return *key; }
  EditableSubTarget& valuePropertyObject() const { return *value; }

 private:
  std::unique_ptr<EditableSubTarget> key, value;
};

class EditableTupleCollection final : public EditableCollection {
 public:
  explicit EditableTupleCollection(EditableTarget& owner);

  int ElementCount() const { return static_cast<int>(elements.size()); }
  EditableSubTarget& GetSubElement(int index) const { return *elements[static_cast<size_t>(index)]; }
  const ValueInfo& GetSubElementType(const Json& index) const override;
  Json GetSubValue(const Json& index) const override;
  // Writes a new tuple through the owning target, which announces it.
  void SetSubValue(const Json& index, const Json& value) override;

 private:
  std::vector<std::unique_ptr<EditableSubTarget>> elements;
};

class EditableClassCollection final : public EditableCollection {
 public:
  explicit EditableClassCollection(EditableTarget& owner);

  bool IsNullValue() const;
  const TypeInfo& ClassType() const;
  const std::vector<std::unique_ptr<EditableSubTarget>>& Elements() const { return elements; }
  const ValueInfo& GetSubElementType(const Json& fieldName) const override;
  Json GetSubValue(const Json& fieldName) const override;
  void SetSubValue(const Json& fieldName, const Json& value) override;
  void NewValue();
  void DeleteValue();

 private:
  void Build();

  std::vector<std::unique_ptr<EditableSubTarget>> elements;
  std::map<std::string, const FieldInfo*, std::less<>> fieldsDict;
};

// The declared type of a dictionary entry's sub-target: a detached pair of the entry's key and value.
const ValueInfo& DictionaryKVPairInfo();

}  // namespace game
