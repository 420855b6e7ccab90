/*
 * Flattens the members of a subclass into typed arrays held by a store object, and rebuilds an
 * instance from those arrays. BuildProInfos or BuildExInfos first makes a table that gives each
 * subclass an id and each supported member an array name and an index. SetValue uses that table to
 * write an object's members out and report its id, and Generate uses it to turn an id and a store
 * back into an object, so both must work from the same numbering. GenerateByIndex is a simpler
 * route without a table, with one slot per kind of value. The reflection data supplies types,
 * fields and accessors throughout, and members that no array accepts are warned about and left
 * out.
 */
#include "game/foundation/subclass_serialize.h"

#include "engine/core/strings.h"
#include "engine/reflect/clone.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/devtools/inspector/reflection_helper.h"

namespace game {
namespace {

using engine::FieldInfo;
using engine::TypeInfo;
using engine::ValueInfo;
using engine::ValueKind;

// What the inspector draws its panels on, for a picker that names no colour of its own.
constexpr Color kInspectorBackground{0.22f, 0.22f, 0.22f, 1};

// The nearest declaration up the base chain wins, so a subclass without an id of its own inherits
// its base's. If both are in one table they clash, and BuildInfos lets the first keep the id.
const SubClassIDAttribute* DeclaredId(const TypeInfo& type) {
  for (const TypeInfo* each = &type; each; each = each->base) {
    if (const auto* id = each->Annotation<SubClassIDAttribute>()) return id;
  }
  return nullptr;
}

// A member's kind, as the warnings name it.
std::string KindName(const ValueInfo& value) {
  // An enumeration or a described type answers with its own name; the rest are spelled from their
  // byte size, so an integer of size 2 gives "int16" and floats of size 12 give "Vec3".
  if (value.kind == ValueKind::Enum && value.enumeration) return std::string(value.enumeration().name);
  if (value.type) return std::string(value.type().name);
  switch (value.kind) {
    case ValueKind::Bool: return "bool";
    case ValueKind::Integer: return value.size == 4 ? "int" : fmt::format("int{}", value.size * 8);
    case ValueKind::Float: return value.size == 4 ? "float" : "double";
    case ValueKind::String: return "string";
    case ValueKind::Floats: return fmt::format("Vec{}", value.size / 4);
    case ValueKind::Integers: return fmt::format("Vec{}i", value.size / 4);
    default: return fmt::format("kind {}", static_cast<int>(value.kind));
  }
}

// The value type that an enumeration is kept as.
const ValueInfo& Stored(const ValueInfo& value) {
  // Returns a reference to the shared descriptor rather than a copy, because BuildProInfos looks
  // element types up by address.
  return value.kind == ValueKind::Enum ? engine::kValueOf<int> : value;
}

// Reads as signed whatever the enumeration's underlying type: a byte 0xFF comes back as -1.
// WriteInteger cuts -1 down to 0xFF again, so the bits survive the round trip. A size other than
// 1, 2 or 8 is taken as 4 bytes.
int64_t ReadInteger(const void* place, uint32_t size) {
  switch (size) {
    case 1: return *static_cast<const int8_t*>(place);
    case 2: return *static_cast<const int16_t*>(place);
    case 8: return *static_cast<const int64_t*>(place);
    default: return *static_cast<const int32_t*>(place);
  }
}

void WriteInteger(void* place, uint32_t size, int64_t value) {
  switch (size) {
    case 1: *static_cast<int8_t*>(place) = static_cast<int8_t>(value); break;
    case 2: *static_cast<int16_t*>(place) = static_cast<int16_t>(value); break;
    case 8: *static_cast<int64_t*>(place) = value; break;
    default: *static_cast<int32_t*>(place) = static_cast<int32_t>(value); break;
  }
}

// Copies a member's value to a stored element of `stored` type, or back; an enumeration passes as an int.
void CopyOut(const void* member, const ValueInfo& memberType, void* element, const ValueInfo& stored) {
  // The element is written through an int pointer, so the array that receives enumerations must
  // hold ints.
  if (memberType.kind == ValueKind::Enum) {
    *static_cast<int*>(element) = static_cast<int>(ReadInteger(member, memberType.size));
  } else if (memberType.kind == ValueKind::Bool && stored.kind == ValueKind::Bool) {
    *static_cast<bool*>(element) = *static_cast<const bool*>(member);
  } else {
    // The callback returns the target it is given, so a copied reference points at the same object
    // as the member does.
    engine::CloneValue(member, element, stored, [](engine::Referable* target) { return target; });
  }
}

// The reverse of CopyOut: the stored int is narrowed to the enumeration's own size, so that
// neighbouring members are not overwritten.
void CopyIn(const void* element, const ValueInfo& stored, void* member, const ValueInfo& memberType) {
  if (memberType.kind == ValueKind::Enum) {
    WriteInteger(member, memberType.size, *static_cast<const int*>(element));
  } else {
    engine::CloneValue(element, member, stored, [](engine::Referable* target) { return target; });
  }
}

// The element at `index` of a list, or null beyond its end. A std::vector<bool> has no addressable element:
// its value is copied into `bit`.
const void* ElementAt(const void* list, const ValueInfo& listType, size_t index, bool& bit) {
  // Null tells Generate that nothing was stored at this index, which happens when the arrays were
  // filled from a subclass with fewer members of the kind.
  if (index >= listType.count(list)) return nullptr;
  if (listType.element->kind == ValueKind::Bool) {
    bit = (*static_cast<const std::vector<bool>*>(list))[index];
    // The result points into the caller's variable, so `bit` must live as long as the pointer is
    // used, and writing through it would not reach the list.
    return &bit;
  }
  const void* found = nullptr;
  size_t at = 0;
  // The visit has no early exit here, so a lookup costs a walk over the whole list.
  listType.forEach(list, [&](const void*, const void* element) {
    if (at++ == index) found = element;
  });
  return found;
}

using StoreFor = std::function<const FieldInfo*(const ValueInfo& member)>;
using Warn = std::function<void(const ValueInfo& member)>;

// Numbers each subclass's members within the arrays of their kinds, and gives each subclass its declared id,
// or, when it has none or another took it first, the lowest id left over.
SubClassInfos BuildInfos(const TypeInfo& base, const StoreFor& storeFor, const Warn& warn, bool overlay) {
  // With `overlay`, indexes restart for each subclass and the subclasses share array elements;
  // without it they run on, so each subclass has its own. For A with two ints and B with one, B's
  // int gets index 0 with overlay and 2 without.
  SubClassInfos infos;
  std::vector<SubClassInfo> waiting;
  std::map<std::string_view, int> nextIndex;
  for (const TypeInfo* type : SubClassUtility::GetAllSubClassTypes(base)) {
    SubClassInfo info{.type = type};
    for (const FieldInfo& field : type->fields) {
      const FieldInfo* store = storeFor(*field.value);
      if (!store) {
        warn(*field.value);
        // A skipped member uses up no index, and it keeps its default when the object is
        // generated.
        continue;
      }
      info.fields.push_back({.fieldInfo = &field,
                             .storeName = std::string(store->name),
                             .storeIndex = nextIndex[store->name]++});
    }
    // The indexes above are handed out before the id is settled, so a clash over ids does not
    // change a member's place in the arrays.
    const SubClassIDAttribute* declared = DeclaredId(*type);
    if (declared && !infos.Find(declared->id)) {
      info.id = declared->id;
      infos[declared->id] = std::move(info);
    } else {
      LogWarning("SubClass '{}' 未定义ID或ID冲突.", type->name);
      waiting.push_back(std::move(info));
    }
    if (overlay) nextIndex.clear();
  }
  // Leftover ids are given out only after all declared ones are in the table, so they cannot take
  // one of those. With 0 and 2 declared, two waiting subclasses get 1 and 3.
  int free = 0;
  for (SubClassInfo& info : waiting) {
    while (infos.Find(free)) ++free;
    info.id = free;
    infos[free] = std::move(info);
  }
  return infos;
}

const FieldInfo* FindNamed(const TypeInfo& type, std::string_view name) { return type.FindField(name); }

}  // namespace

SubClassSelectableAttribute::SubClassSelectableAttribute(bool nullable, std::string_view colorHTML)
    : nullable(nullable), color(kInspectorBackground) {
  // An empty or unparsable colour leaves the inspector background set by the initializer.
  if (colorHTML.empty()) return;
  if (const std::optional<Color> parsed = Color::Parse(colorHTML)) color = *parsed;
}

ENGINE_DESCRIBE(SubClassSerializeStoreClass) {}

ENGINE_DESCRIBE(DefaultSubClassSerializeStoreClass) {
  type.Base<SubClassSerializeStoreClass>();
  ENGINE_FIELDS(boolArray, intArray, floatArray, stringArray, transformArray, sceneObjectArray);
}

// BuildExInfos finds these arrays by their literal names, so a renamed field has to be renamed
// there as well; otherwise its kind is treated as unsupported.
ENGINE_DESCRIBE(SubClassSerializeHelperExBase) {
  ENGINE_FIELDS(typeID, boolArray, intArray, floatArray, enumArray, stringArray, transformArray,
                sceneObjectArray);
}

ENGINE_DESCRIBE(SubClassSerializeHelperBase) {
  ENGINE_FIELDS(typeIndex, bool_1, int_1, float_1, enum_1, transform_1, sceneObject_1);
}

// Keyed by the address of the element's type descriptor. If two lists hold the same element type,
// the later field replaces the earlier one and the first list receives nothing.
std::map<const ValueInfo*, const FieldInfo*> SubClassSerializeStoreClass::GetArrayFieldInfos() const {
  std::map<const ValueInfo*, const FieldInfo*> arrays;
  for (const FieldInfo& field : GetType().fields) {
    if (field.value->kind == ValueKind::List && field.value->element) arrays[field.value->element] = &field;
  }
  return arrays;
}

namespace SubClassUtility {

std::vector<const TypeInfo*> GetSubClassTypes(const TypeInfo& baseType) { return baseType.Subclasses(); }

// Takes in indirect descendants but not the base itself. The order is that of TypeInfo::All(), and
// BuildInfos numbers members and settles id clashes in that order.
std::vector<const TypeInfo*> GetAllSubClassTypes(const TypeInfo& baseType) {
  std::vector<const TypeInfo*> found;
  for (const TypeInfo* type : TypeInfo::All()) {
    if (type != &baseType && type->IsA(baseType)) found.push_back(type);
  }
  return found;
}

namespace {

std::string WithoutBaseName(const TypeInfo& baseClass, const TypeInfo& subClass) {
  std::string name(subClass.name);
  const std::string prefix = std::string(baseClass.name) + "_";
  // The search resumes where the text was cut, so repeated prefixes go too: with base "Skill",
  // "Skill_Skill_Dash" becomes "Skill_Dash" and then "Dash".
  for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
    name.erase(at, prefix.size());
  return name;
}

}  // namespace

// Gives an empty string when either type is null.
std::string ExtractSubClassName(const TypeInfo* baseClass, const TypeInfo* subClass) {
  if (!baseClass || !subClass) return {};
  return ReflectionHelper::StandardizeVarName(WithoutBaseName(*baseClass, *subClass));
}

std::vector<std::string> GetSubClassNames(const TypeInfo& baseType,
                                          const std::vector<const TypeInfo*>& subClasses) {
  std::vector<std::string> names;
  for (const TypeInfo* subClass : subClasses) names.push_back(ExtractSubClassName(&baseType, subClass));
  return names;
}

// Matches the name with only the base prefix removed, ignoring case, and not the standardized form
// that GetSubClassNames returns. The first match is created; without one the result is null.
std::unique_ptr<engine::Described> CreateSubClassInstance(const TypeInfo& baseType, std::string_view name) {
  for (const TypeInfo* type : GetSubClassTypes(baseType)) {
    if (engine::EqualsIgnoringCase(WithoutBaseName(baseType, *type), name))
      return ReflectionHelper::CreateInstance(*type);
  }
  return nullptr;
}

}  // namespace SubClassUtility

namespace subclass_serialize {

SubClassInfos BuildProInfos(const TypeInfo& baseClass, const SubClassSerializeStoreClass& store) {
  const auto arrays = store.GetArrayFieldInfos();
  const std::string_view storeName = store.GetType().name;
  return BuildInfos(
      baseClass,
      [&](const ValueInfo& member) -> const FieldInfo* {
        // Enumerations are looked up as int, so they share the int array and its numbering with
        // the int members: an enumeration followed by an int gets indexes 0 and 1 there.
        const auto found = arrays.find(&Stored(member));
        return found == arrays.end() ? nullptr : found->second;
      },
      [&](const ValueInfo& member) {
        LogWarning("{}",
                   FormatText("SubClassSerializeHelperPro的StoreClass'{0}'不包含'{1}'类型的可序列化数组",
                              storeName, KindName(member)));
      },
      store.AllowIndexOverlay());
}

SubClassInfos BuildExInfos(const TypeInfo& baseType) {
  const TypeInfo& holder = SubClassSerializeHelperExBase::StaticType();
  return BuildInfos(
      baseType,
      [&](const ValueInfo& member) -> const FieldInfo* {
        const auto is = [&](const ValueInfo& other) { return &member == &other; };
        // Unlike in BuildProInfos, enumerations have an array of their own, so an enumeration and
        // an int in one subclass can both have index 0.
        if (member.kind == ValueKind::Enum) return FindNamed(holder, "enumArray");
        if (is(engine::kValueOf<bool>)) return FindNamed(holder, "boolArray");
        if (is(engine::kValueOf<int>)) return FindNamed(holder, "intArray");
        if (is(engine::kValueOf<float>)) return FindNamed(holder, "floatArray");
        if (is(engine::kValueOf<std::string>)) return FindNamed(holder, "stringArray");
        if (is(engine::kValueOf<Ref<engine::Transform>>)) return FindNamed(holder, "transformArray");
        if (is(engine::kValueOf<Ref<engine::SceneObject>>)) return FindNamed(holder, "sceneObjectArray");
        return nullptr;
      },
      [](const ValueInfo& member) {
        LogWarning("{}", FormatText("SubClassSerializeHelperEx不支持'{0}'类型的序列化", KindName(member)));
      },
      /*overlay=*/true);
}

// Returns false, with `typeID` and the store untouched, when the object's exact type is not in the
// table; an entry for one of its bases does not count. Elements that the type does not use keep
// what they held.
bool SetValue(const SubClassInfos& infos, const engine::Described& object, engine::Described& store,
              int& typeID) {
  const TypeInfo& exact = object.GetType();
  const SubClassInfo* entry = nullptr;
  for (const auto& [id, info] : infos) {
    if (info.type == &exact) entry = &info;
    if (entry) break;
  }
  if (!entry) return false;
  typeID = entry->id;
  const void* whole = exact.WholeObject(object);
  const TypeInfo& storeType = store.GetType();
  // Field accessors work on the address of the complete object, which can differ from that of the
  // Described base.
  void* storeWhole = storeType.WholeObject(store);
  for (const SubClassFieldInfo& field : entry->fields) {
    const FieldInfo* array = storeType.FindField(field.storeName);
    if (!array) continue;
    const ValueInfo& stored = Stored(*field.fieldInfo->value);
    field.fieldInfo->Get(whole, [&](const void* member) {
      array->Set(storeWhole, [&](void* list) {
        const ValueInfo& listType = *array->value;
        // The list grows until the index exists and is never shortened: index 2 on an empty list
        // makes three elements, of which this step fills the last.
        const size_t wanted = static_cast<size_t>(field.storeIndex) + 1;
        while (listType.count(list) < wanted) listType.add(list, listType.count(list), [](void*, void*) {});
        // Bools are written through the vector itself, since ElementAt could only hand back a
        // copy.
        if (stored.kind == ValueKind::Bool) {
          (*static_cast<std::vector<bool>*>(list))[field.storeIndex] = *static_cast<const bool*>(member);
          return;
        }
        bool unused = false;
        void* element = const_cast<void*>(ElementAt(list, listType, field.storeIndex, unused));
        if (element) CopyOut(member, *field.fieldInfo->value, element, stored);
      });
    });
  }
  return true;
}

// `store` must be the address of the complete object of `storeType`, as WholeObject gives it.
// `timed` switches on both the warning for an unknown id and the log of the time taken.
std::unique_ptr<engine::Described> Generate(const SubClassInfos& infos, int typeID, const void* store,
                                            const TypeInfo& storeType, bool timed) {
  const SubClassInfo* entry = infos.Find(typeID);
  if (!entry) {
    if (timed) LogWarning("未选择有效的子类因此无法创建实例");
    return nullptr;
  }
  const double start = Clock::RealTime();
  // The object starts with its default member values, and the loop below replaces those for which
  // an element was stored.
  std::unique_ptr<engine::Described> made = entry->type->CreateDescribed();
  if (!made) return nullptr;
  void* whole = entry->type->WholeObject(*made);
  for (const SubClassFieldInfo& field : entry->fields) {
    const FieldInfo* array = storeType.FindField(field.storeName);
    if (!array) continue;
    array->Get(store, [&](const void* list) {
      bool bit = false;
      const void* element = ElementAt(list, *array->value, field.storeIndex, bit);
      if (!element) return;  // beyond what was stored: the member keeps its default
      const ValueInfo& stored = Stored(*field.fieldInfo->value);
      field.fieldInfo->Set(whole,
                           [&](void* member) { CopyIn(element, stored, member, *field.fieldInfo->value); });
    });
  }
  if (timed) {
    LogInfo("{}", FormatText("Create Sub Class '{0}' in {1}ms", entry->type->name,
                             static_cast<int64_t>((Clock::RealTime() - start) * 1000)));
  }
  return made;
}

std::unique_ptr<engine::Described> GenerateByIndex(const std::vector<const TypeInfo*>& types,
                                                   const SubClassSerializeHelperBase& slots) {
  // `typeIndex` is a position in `types`, not an id from a table; a negative or too large one
  // gives null.
  if (slots.typeIndex < 0 || slots.typeIndex >= std::ssize(types)) return nullptr;
  const TypeInfo& type = *types[static_cast<size_t>(slots.typeIndex)];
  std::unique_ptr<engine::Described> made = type.CreateDescribed();
  if (!made) return nullptr;
  void* whole = type.WholeObject(*made);
  for (const FieldInfo& field : type.fields) {
    const ValueInfo& value = *field.value;
    const auto is = [&](const ValueInfo& other) { return &value == &other; };
    // There is one slot per kind, so two int members of a type both receive int_1. Kinds without a
    // slot, strings among them, are warned about and keep their defaults.
    const void* slot = nullptr;
    if (value.kind == ValueKind::Enum) {
      slot = &slots.enum_1;
    } else if (is(engine::kValueOf<float>)) {
      slot = &slots.float_1;
    } else if (is(engine::kValueOf<int>)) {
      slot = &slots.int_1;
    } else if (is(engine::kValueOf<bool>)) {
      slot = &slots.bool_1;
    } else if (is(engine::kValueOf<Ref<engine::Transform>>)) {
      slot = &slots.transform_1;
    } else if (is(engine::kValueOf<Ref<engine::SceneObject>>)) {
      slot = &slots.sceneObject_1;
    } else {
      LogWarning("{}", FormatText("不支持'{0}'类型的序列化设定", KindName(value)));
      continue;
    }
    // Passing the stored type makes an enumeration's slot read as an int and narrowed to the
    // member's size.
    field.Set(whole, [&](void* member) { CopyIn(slot, Stored(value), member, value); });
  }
  return made;
}

// Copies by the object's actual type, not the static one. Referenced objects are shared with the
// original rather than cloned, and the result is null if the type cannot be created.
std::shared_ptr<engine::Described> CloneDescribed(const engine::Described& object) {
  const TypeInfo& type = object.GetType();
  std::unique_ptr<engine::Described> copy = type.CreateDescribed();
  if (!copy) return nullptr;
  engine::CloneFields(type.WholeObject(object), type.WholeObject(*copy), type,
                      [](engine::Referable* target) { return target; });
  return copy;
}

}  // namespace subclass_serialize

}  // namespace game
