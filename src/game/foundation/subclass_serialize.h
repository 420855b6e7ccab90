#pragma once

// Holders for designer data whose value is one of several subclasses of a base: they keep which subclass it
// was, by an id, and the subclass's members in typed arrays, and make the object again from them. The
// subclasses of a base are the described types that derive from it, in the fixed order of their names, and
// their members are those of their descriptions, in order. Stored ids and indices depend on both orders.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/type_info.h"
#include "game/prelude.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

// The id under which a class is kept by the holders; annotated on its type, and inherited by its subclasses.
struct SubClassIDAttribute {
  int id = 0;
};

// Marks a member for the inspector's picker of subclasses.
struct SubClassSelectableAttribute {
  // `colorHTML` is a hash sign with hexadecimal digits, or a colour's name; else the inspector's background.
  explicit SubClassSelectableAttribute(bool nullable = false, std::string_view colorHTML = {});

  bool nullable = false;
  Color color;
};

struct SubClassFieldInfo {
  const engine::FieldInfo* fieldInfo = nullptr;
  std::string storeName;  // of the array that holds it
  int storeIndex = 0;
};

struct SubClassInfo {
  const engine::TypeInfo* type = nullptr;
  int id = 0;
  std::vector<SubClassFieldInfo> fields;
};

using SubClassInfos = OrderedMap<int, SubClassInfo>;

namespace SubClassUtility {

// The subclasses that can be made, in order.
std::vector<const engine::TypeInfo*> GetSubClassTypes(const engine::TypeInfo& baseType);
// Abstract ones too.
std::vector<const engine::TypeInfo*> GetAllSubClassTypes(const engine::TypeInfo& baseType);
// The subclass's name without the base's name and "_", as a title: "Lamp_SendCmd" under "Lamp" is
// "Send Cmd". Empty when either is missing.
std::string ExtractSubClassName(const engine::TypeInfo* baseClass, const engine::TypeInfo* subClass);
std::vector<std::string> GetSubClassNames(const engine::TypeInfo& baseType,
                                          const std::vector<const engine::TypeInfo*>& subClasses);
// The first subclass that can be made whose name, without the base's, is `name` in any case. Null when none.
std::unique_ptr<engine::Described> CreateSubClassInstance(const engine::TypeInfo& baseType,
                                                          std::string_view name);

}  // namespace SubClassUtility

// The base of the classes that hold the arrays of a SubClassSerializeHelperPro: public lists, at most one
// for each kind of element.
class SubClassSerializeStoreClass : public engine::Described {
  ENGINE_CLASS(SubClassSerializeStoreClass)

 public:
  // Its lists, by the kind of their elements.
  std::map<const engine::ValueInfo*, const engine::FieldInfo*> GetArrayFieldInfos() const;
  // Each subclass numbers its members from 0 again.
  virtual bool AllowIndexOverlay() const { return true; }
};

class DefaultSubClassSerializeStoreClass final : public SubClassSerializeStoreClass {
  ENGINE_CLASS(DefaultSubClassSerializeStoreClass)

 public:
  std::vector<bool> boolArray;
  std::vector<int> intArray;
  std::vector<float> floatArray;
  std::vector<std::string> stringArray;
  std::vector<Ref<engine::Transform>> transformArray;
  std::vector<Ref<engine::SceneObject>> sceneObjectArray;
};

namespace subclass_serialize {

SubClassInfos BuildProInfos(const engine::TypeInfo& baseClass, const SubClassSerializeStoreClass& store);
SubClassInfos BuildExInfos(const engine::TypeInfo& baseType);
// Answers false, writing nothing, when the object's class is not in the table.
bool SetValue(const SubClassInfos& infos, const engine::Described& object, engine::Described& store,
              int& typeID);
std::unique_ptr<engine::Described> Generate(const SubClassInfos& infos, int typeID, const void* store,
                                            const engine::TypeInfo& storeType, bool timed);

}  // namespace subclass_serialize

struct SubClassSerializeHelperProBase {
  int typeID = 0;
};

// Keeps an object of a subclass of BaseClass as its id and its members in the arrays of a StoreClass.
template <class BaseClass, class StoreClass = DefaultSubClassSerializeStoreClass>
struct SubClassSerializeHelperPro : SubClassSerializeHelperProBase {
  static SubClassSerializeHelperPro Create(const BaseClass& object) {
    SubClassSerializeHelperPro holder;
    holder.SetValue(object);
    return holder;
  }
  static const SubClassInfos& GetSubClassInfos() {
    static const SubClassInfos infos =
        subclass_serialize::BuildProInfos(BaseClass::StaticType(), StoreClass());
    return infos;
  }
  void SetValue(const BaseClass& object) {
    if (!storeClass) storeClass = std::make_shared<StoreClass>();
    subclass_serialize::SetValue(GetSubClassInfos(), object, *storeClass, typeID);
  }
  std::unique_ptr<BaseClass> GenerateSubClass() const {
    const StoreClass empty;
    std::unique_ptr<engine::Described> made =
        subclass_serialize::Generate(GetSubClassInfos(), typeID, storeClass ? storeClass.get() : &empty,
                                     StoreClass::StaticType(), /*timed=*/true);
    return std::unique_ptr<BaseClass>(dynamic_cast<BaseClass*>(made.release()));
  }

  std::shared_ptr<StoreClass> storeClass;
};

struct SubClassSerializeHelperExBase {
  ENGINE_RECORD(SubClassSerializeHelperExBase)

  int typeID = 0;
  std::vector<bool> boolArray;
  std::vector<int> intArray;
  std::vector<float> floatArray;
  std::vector<int> enumArray;
  std::vector<std::string> stringArray;
  std::vector<Ref<engine::Transform>> transformArray;
  std::vector<Ref<engine::SceneObject>> sceneObjectArray;
};

// The same with arrays of its own; it only makes the object.
template <class BaseType>
struct SubClassSerializeHelperEx : SubClassSerializeHelperExBase {
  static const SubClassInfos& GetSubClassInfos() {
    static const SubClassInfos infos = subclass_serialize::BuildExInfos(BaseType::StaticType());
    return infos;
  }
  std::unique_ptr<BaseType> GenerateSubClass() const {
    std::unique_ptr<engine::Described> made = subclass_serialize::Generate(
        GetSubClassInfos(), typeID, static_cast<const SubClassSerializeHelperExBase*>(this),
        SubClassSerializeHelperExBase::StaticType(), /*timed=*/false);
    return std::unique_ptr<BaseType>(dynamic_cast<BaseType*>(made.release()));
  }
};

struct SubClassSerializeHelperBase {
  ENGINE_RECORD(SubClassSerializeHelperBase)

  int typeIndex = 0;
  bool bool_1 = false;
  int int_1 = 0;
  float float_1 = 0;
  int enum_1 = 0;
  Ref<engine::Transform> transform_1;
  Ref<engine::SceneObject> sceneObject_1;
};

namespace subclass_serialize {
std::unique_ptr<engine::Described> GenerateByIndex(const std::vector<const engine::TypeInfo*>& types,
                                                   const SubClassSerializeHelperBase& slots);
}  // namespace subclass_serialize

// The older holder: the subclass's index, and one value for each kind of member.
template <class BaseType>
struct SubClassSerializeHelper : SubClassSerializeHelperBase {
  static const std::vector<const engine::TypeInfo*>& GetSubClassTypes() {
    static const std::vector<const engine::TypeInfo*> _subClassTypes =
        SubClassUtility::GetAllSubClassTypes(BaseType::StaticType());
    return _subClassTypes;
  }
  std::unique_ptr<BaseType> GenerateSubClass() const {
    std::unique_ptr<engine::Described> made = subclass_serialize::GenerateByIndex(GetSubClassTypes(), *this);
    return std::unique_ptr<BaseType>(dynamic_cast<BaseType*>(made.release()));
  }
};

struct SubClassSerializeHelperRefBase {};

namespace subclass_serialize {
// A new object of the same class with the same members.
std::shared_ptr<engine::Described> CloneDescribed(const engine::Described& object);
}  // namespace subclass_serialize

// Holds the object itself; its pointer keeps the exact class when it is saved.
template <class BaseClass>
struct SubClassSerializeHelperRef : SubClassSerializeHelperRefBase {
  static SubClassSerializeHelperRef Create(std::shared_ptr<BaseClass> object) {
    SubClassSerializeHelperRef holder;
    holder.obj = std::move(object);
    return holder;
  }
  const std::shared_ptr<BaseClass>& GetSubClass() const { return obj; }
  void SetSubClass(std::shared_ptr<BaseClass> object) { obj = std::move(object); }
  SubClassSerializeHelperRef Clone() const {
    if (!obj) return {};
    return Create(std::dynamic_pointer_cast<BaseClass>(subclass_serialize::CloneDescribed(*obj)));
  }

  std::shared_ptr<BaseClass> obj;
};

// Gives its object an id for the whole process just before it is saved; an object keeps its id.
template <class T>
struct RefObject {
  int GetRefId() const {
    if (const auto known = g_ObjToIdDict.find(obj); known != g_ObjToIdDict.end()) return known->second;
    g_ObjToIdDict[obj] = ++g_currentId;
    return g_currentId;
  }
  void OnBeforeSerialize() { id = GetRefId(); }
  void OnAfterDeserialize() {}

  int id = 0;
  T obj{};

  static inline std::map<T, int> g_ObjToIdDict;
  static inline int g_currentId = 0;
};

}  // namespace game
