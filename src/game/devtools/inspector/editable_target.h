// One value that the inspector shows and changes: a member of an editable object, or below it an element,
// an entry or its key or value, a tuple's item or a nested object's field. Targets read and write their
// values as JSON through their parents, are known by a path of member name and element keys, and announce a
// change from the innermost level outwards, the object's OnValueChanged last.
#pragma once

#include <functional>
#include <memory>
// Values pass as JSON all through the inspector.

#include "engine/core/function_ref.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/value_of.h"
#include "game/foundation/diagnostics/editable_object.h"

namespace game {

class EditableCollection;
class EditablePropertyDrawer;
class EditableObjectHandler;

// A change hook that receives the new value. A described function takes no parameters, so such a hook is
// given on the description of the object's type instead:
//   type.Annotate(ValueChangedHook::Make<Lantern, int>("OnValueChanged_fuel", [](Lantern&, int) {...}));
// The hook without parameters is preferred when a type has both.
struct ValueChangedHook {
  using Fill = FunctionRef<void(void* value)>;

  template <class Owner, class Value, class Hook>
  static ValueChangedHook Make(std::string_view name, Hook hook) {
    return {name, &kValueOf<Value>, [hook](EditableObject& object, Fill fill) {
              Value value{};
              fill(&value);
              std::invoke(hook, dynamic_cast<Owner&>(object), std::as_const(value));
            }};
  }

  std::string_view name;
  const ValueInfo* parameter;
  std::function<void(EditableObject& object, Fill fill)> call;
};

class EditableTarget {
 public:
  EditableTarget(EditableObject& owner, EditableObjectHandler& handler, const FieldInfo& source,
                 const ValueInfo& valueType, const EditableObject::PropertyAttribute& attribute,
                 std::optional<std::string> name);
  virtual ~EditableTarget();
  EditableTarget(const EditableTarget&) = delete;
  EditableTarget& operator=(const EditableTarget&) = delete;

  virtual const std::optional<std::string>& Name() const { return name; }
  virtual bool Editable() const = 0;
  // None is null.
  virtual Json GetValue() const = 0;
  // Writes the value and announces the change.
  virtual void SetValue(const Json& value) = 0;
  // Runs the member's change hook; the kinds of target add the levels above.
  virtual void OnValueChanged(const Json& value);
  virtual std::string GetPath() const = 0;
  // Writes without announcing, for a collection that changes its value in place.
  virtual void WriteInPlace(const Json& value) = 0;

  EditableObject& Owner() const { return *owner; }
  const TypeInfo& OwnerType() const { return owner->GetType(); }
  EditableObjectHandler& Handler() const { return *handler; }
  const EditableObject::PropertyAttribute& Attribute() const { return attribute; }
  const ValueInfo& ValueType() const { return *valueType; }
  const FieldInfo& Source() const { return *source; }
  std::string_view SourceName() const { return source->name; }
  EditableCollection* Collection() const { return collection.get(); }
  bool IsCollection() const { return collection != nullptr; }

  void NotifyValueChanged();
  // The value as a truth value, an integer, a number, or a text (none for null); throws for none or another
  // kind.
  template <class T>
  T GetValue() const;

  template <class A>
  const A* GetAttribute() const {
    return source->Annotation<A>();
  }
  template <class A>
  std::vector<const A*> GetAttributes() const {
    std::vector<const A*> found;
    for (const std::any& annotation : source->annotations) {
      if (const A* one = std::any_cast<A>(&annotation)) found.push_back(one);
    }
    return found;
  }
  // The constraints of the member whose paths reach this target, in the order they are attached.
  const std::vector<const std::any*>& GetConstraintAttributes();
  template <class A>
  const A* GetConstraintAttribute() {
    for (const std::any* annotation : GetConstraintAttributes()) {
      if (const A* found = std::any_cast<A>(annotation)) return found;
    }
    return nullptr;
  }
  template <class A>
  bool TryGetConstraintAttribute(const A*& found) {
    found = GetConstraintAttribute<A>();
    return found != nullptr;
  }

  bool GetPersistentBoolValue(std::string_view statusName, bool defaultValue) const;
  void SetPersistentBoolValue(std::string_view statusName, bool value) const;

  // The drawer chosen for the target, kept once chosen.
  std::unique_ptr<EditablePropertyDrawer> Drawer;

 protected:
  // Gives the value its collection, by the kind of its declared type.
  void InitSubElements();
  std::vector<const std::any*> FindMatchPropertyConstraintAttributes() const;

  EditableObject* owner;
  EditableObjectHandler* handler;
  EditableObject::PropertyAttribute attribute;
  std::optional<std::vector<const std::any*>> constraintAttributes;
  const ValueInfo* valueType;
  std::optional<std::string> name;
  const FieldInfo* source;
  std::unique_ptr<EditableCollection> collection;
};

// A property: a member read and written through accessors. It is editable when it has a setter.
class EditableRootProperty final : public EditableTarget {
 public:
  EditableRootProperty(EditableObject& owner, EditableObjectHandler& handler, const FieldInfo& property,
                       const EditableObject::PropertyAttribute& attribute);

  bool Editable() const override { return canWrite; }
  using EditableTarget::GetValue;
  Json GetValue() const override;
  void SetValue(const Json& value) override;
  void OnValueChanged(const Json& value) override;
  std::string GetPath() const override { return std::string(property->name); }
  void WriteInPlace(const Json& value) override;

 private:
  const FieldInfo* property;
  bool canWrite;
};

// A field of the object itself; always editable.
class EditableRootField final : public EditableTarget {
 public:
  EditableRootField(EditableObject& owner, EditableObjectHandler& handler, const FieldInfo& field,
                    const EditableObject::PropertyAttribute& attribute);

  bool Editable() const override { return true; }
  using EditableTarget::GetValue;
  Json GetValue() const override;
  void SetValue(const Json& value) override;
  void OnValueChanged(const Json& value) override;
  std::string GetPath() const override { return std::string(field->name); }
  void WriteInPlace(const Json& value) override;

 private:
  const FieldInfo* field;
};

// A part of a collection's value, known by its key there.
class EditableSubTarget final : public EditableTarget {
 public:
  // `isNonRef`: the parent's write replaces the value at the owning level, and announces it there.
  EditableSubTarget(EditableCollection& parent, Json elementKey, std::optional<std::string> name,
                    bool isNonRef);
  ~EditableSubTarget() override;

  bool Editable() const override;
  using EditableTarget::GetValue;
  Json GetValue() const override;
  void SetValue(const Json& value) override;
  void OnValueChanged(const Json& value) override;
  std::string GetPath() const override;
  void WriteInPlace(const Json& value) override;

  const Json& ElementKey() const { return *elementKey; }
  void SetElementKey(Json key);
  EditableCollection& Parent() const { return *parent; }

 private:
  EditableCollection* parent;
  std::unique_ptr<Json> elementKey;  // held apart, so that this header needs no JSON library
  bool isNonRef;
};

template <>
bool EditableTarget::GetValue<bool>() const;
template <>
int EditableTarget::GetValue<int>() const;
template <>
float EditableTarget::GetValue<float>() const;
template <>
std::optional<std::string> EditableTarget::GetValue<std::optional<std::string>>() const;

// A key's text form: a text as it is, anything else as JSON.
std::string KeyText(const Json& key);
// A type's name for messages.
std::string ValueTypeName(const ValueInfo& info);

}  // namespace game
