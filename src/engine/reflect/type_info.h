// Descriptions with their types erased. JSON, cloning and the record codec each walk these in one .cpp file,
// so that describing a type instantiates next to nothing.
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/function_ref.h"
#include "engine/reflect/described.h"

namespace engine {

class RecordReader;
class RecordWriter;

// Keeps the members of an object in the order they were written.
using Json = nlohmann::ordered_json;

enum class ValueKind : uint8_t {
  Bool,
  Integer,
  Float,  // Of 4 or 8 bytes.
  String,
  Bytes,
  Enum,
  Floats,    // Vec2, Vec3, Vec4, Rect, Bounds.
  Integers,  // Vec2i, Vec3i.
  Color,
  DateTime,
  Record,
  Pair,
  List,  // Also arrays, queues and sets.
  Map,
  Grid,
  Optional,
  Pointer,       // shared_ptr or unique_ptr to a described type.
  SceneRef,      // Ref to a scene object or component.
  AssetRef,      // AssetRef: an address, loaded when first used.
  AssetPointer,  // Pointer to an Asset, loaded with its holder.
};

// How to reach into one C++ type. Only the members that its kind needs are set.
struct ValueInfo {
  // Both get null for the key, except in a Map or a Pair.
  using Visit = FunctionRef<void(const void* key, const void* element)>;
  using Fill = FunctionRef<void(void* key, void* element)>;

  ValueKind kind;
  uint32_t size = 0;
  bool isSigned = false;
  bool isTrivial = false;               // Its bytes can simply be copied.
  uint32_t fixedCount = 0;              // Of a std::array.
  const TypeInfo& (*type)() = nullptr;  // Of a record, or of what a pointer or reference points at.
  const EnumInfo& (*enumeration)() = nullptr;
  const ValueInfo* key = nullptr;
  const ValueInfo* element = nullptr;

  // Pairs, lists, maps, grids and optionals.
  size_t (*count)(const void* container) = nullptr;
  void (*forEach)(const void* container, Visit visit) = nullptr;
  void (*clear)(void* container) = nullptr;
  // Has `fill` write the element with this index, which is the next one.
  void (*add)(void* container, size_t index, Fill fill) = nullptr;

  std::pair<int, int> (*gridSize)(const void* grid) = nullptr;
  void (*resizeGrid)(void* grid, int width, int height) = nullptr;

  // Pointers. `target` answers the whole object and its exact type; `reset` makes a new one of that type, or
  // none when the pointer cannot hold it.
  std::pair<void*, const TypeInfo*> (*target)(const void* pointer) = nullptr;
  void* (*reset)(void* pointer, const TypeInfo* exactType) = nullptr;
};

// Data that a description carries for others to read, such as an inspector's labels.
struct Annotated {
  template <class A>
  const A* Annotation() const {
    for (const std::any& annotation : annotations) {
      if (const A* found = std::any_cast<A>(&annotation)) return found;
    }
    return nullptr;
  }

  // Out of line, so that a description does not build the list's code in every file.
  void AddAnnotation(std::any annotation);

  std::string_view name;
  std::string_view label;
  std::vector<std::any> annotations;
};

struct FieldInfo : Annotated {
  using Visit = FunctionRef<void(const void* value)>;
  using Fill = FunctionRef<void(void* value)>;

  // `object` is an object of the type whose `fields` hold this one.
  void Get(const void* object, Visit visit) const {
    const void* place = static_cast<const char*>(object) + offset;
    getter ? getter(place, visit) : visit(place);
  }
  void Set(void* object, Fill fill) const {
    void* place = static_cast<char*>(object) + offset;
    getter ? setter(place, fill) : fill(place);
  }

  // Its index in a keyed record. Without one it is left out of the record.
  FieldInfo& Key(int index) { return key = index, *this; }
  // Its pointers are saved with the tag of their exact type; see Type::Tag.
  FieldInfo& Union(std::string_view unionName) { return inUnion = unionName, *this; }
  // Leaves it out of a record with named keys.
  FieldInfo& NotSaved() { return isSaved = false, *this; }
  // Written to records, but read and thrown away.
  FieldInfo& WriteOnly() { return isReadBack = false, *this; }
  // An empty text or list is saved as nil.
  FieldInfo& NilWhenEmpty() { return isNilWhenEmpty = true, *this; }
  FieldInfo& Label(std::string_view text) { return label = text, *this; }
  FieldInfo& Annotate(std::any annotation) { return AddAnnotation(std::move(annotation)), *this; }

  const ValueInfo* value = nullptr;
  size_t offset = 0;  // Of the member; of the declaring class for a property.
  int key = -1;
  bool isSaved = true;
  bool isReadBack = true;
  bool isNilWhenEmpty = false;
  std::string_view inUnion;
  std::function<void(const void* object, Visit)> getter;
  std::function<void(void* object, Fill)> setter;
};

// A member function without parameters: a hook, or one that can be called by name.
struct FunctionInfo : Annotated {
  explicit operator bool() const { return static_cast<bool>(function); }
  void operator()(void* object) const { function(static_cast<char*>(object) + offset); }

  FunctionInfo& Label(std::string_view text) { return label = text, *this; }
  FunctionInfo& Annotate(std::any annotation) { return AddAnnotation(std::move(annotation)), *this; }

  std::function<void(void* object)> function;
  size_t offset = 0;
};

// One described type, with all that it inherits.
struct TypeInfo : Annotated {
  // Null when there is none.
  static const TypeInfo* Find(std::string_view name);
  // By name, so the order does not depend on the linker.
  static std::span<const TypeInfo* const> All();

  bool IsA(const TypeInfo& other) const;
  const FieldInfo* FindField(std::string_view fieldName) const;
  const FunctionInfo* FindFunction(std::string_view functionName) const;
  // The types that derive from this one and can be created, by name.
  std::vector<const TypeInfo*> Subclasses() const;

  // Between the whole object and its Described base.
  Described* AsDescribed(void* object) const;
  void* WholeObject(const Described& described) const;

  // Null when the type is abstract or is no T.
  template <class T>
  std::unique_ptr<T> Create() const {
    std::unique_ptr<Described> object = CreateDescribed();
    return std::unique_ptr<T>(dynamic_cast<T*>(object.get()) ? dynamic_cast<T*>(object.release()) : nullptr);
  }
  std::unique_ptr<Described> CreateDescribed() const;

  // For Type and ENGINE_DESCRIBE.
  void Inherit(const TypeInfo& baseType, size_t baseOffset);
  void Finish();
  // Makes room in `fieldsByKey` for that key.
  void ReserveKey(int key);

  const TypeInfo* base = nullptr;
  std::deque<FieldInfo> fields;
  std::deque<FunctionInfo> functions;
  void* (*create)() = nullptr;
  std::shared_ptr<void> (*createShared)() = nullptr;
  std::optional<size_t> describedOffset;

  FunctionInfo beforeWrite;
  FunctionInfo beforeRead;  // Not inherited.
  FunctionInfo afterRead;
  FunctionInfo afterLoad;
  FunctionInfo beforeJsonWrite;
  FunctionInfo afterJsonRead;

  std::vector<const FieldInfo*> fieldsByKey;  // Null where no member has the key.
  bool hasNamedKeys = false;
  bool isValueRecord = false;
  bool hasShorthand = false;
  std::string_view pointerUnion;
  std::string_view taggedIn;
  int tag = 0;
  std::function<void(const void* object, RecordWriter&)> writeRecord;
  std::function<void(void* object, RecordReader&)> readRecord;
  std::function<bool(void* object, const Json&)> readJson;
  std::function<void(const void* object, Json&)> writeJson;
};

struct TypeRegistration {
  explicit TypeRegistration(const TypeInfo& (*type)());
};

}  // namespace engine
