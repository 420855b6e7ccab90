// Describing a type, once, in its .cpp file:
//
//   ENGINE_DESCRIBE(Lantern) {
//     type.Base<BubbleObjectStatus>().Tag("IRenderObjectStatus", 13);
//     type.Field("fuel", &Lantern::fuel).Key(4);
//     ENGINE_FIELD(litBy).Key(6);
//     ENGINE_FIELDS(radius, color, flickers);
//   }
//
// That drives JSON (json.h), templates, cloning (clone.h) and saved records (record.h).
#pragma once

#include "engine/reflect/value_of.h"

namespace engine {

// What a Describe function writes its description with. A derived type has all of its base's members and
// hooks, so Base comes first.
template <class T>
class Type {
 public:
  explicit Type(TypeInfo& info) : info(info) {}

  template <class B>
  Type& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info.Inherit(B::StaticType(), OffsetOfBase<typename B::DescribedAs>());
    return *this;
  }

  template <class Value, class Owner>
    requires(!std::is_function_v<Value>)
  FieldInfo& Field(std::string_view name, Value Owner::* member) {
    const Storage storage;
    return Add(name, kValueOf<std::remove_const_t<Value>>, storage.OffsetOf(&(storage.object.*member)));
  }

  // A value reached through functions, which may be members or lambdas that take the object first.
  template <class Getter, class Setter>
  FieldInfo& Property(std::string_view name, Getter get, Setter set) {
    using Value = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
    FieldInfo& field = Add(name, kValueOf<Value>, 0);
    field.getter = [get](const void* object, FieldInfo::Visit visit) {
      const Value& value = std::invoke(get, Self(object));
      visit(&value);
    };
    field.setter = [set](void* object, FieldInfo::Fill fill) {
      Value value{};
      fill(&value);
      std::invoke(set, Self(object), std::move(value));
    };
    return field;
  }

  // Written, never read back.
  template <class Getter>
  FieldInfo& Property(std::string_view name, Getter get) {
    return Property(name, get, [](T&, auto&&) {}).WriteOnly();
  }

  template <class Callable>
  FunctionInfo& Function(std::string_view name, Callable function) {
    FunctionInfo& added = info.functions.emplace_back(Bind(function));
    added.name = name;
    return added;
  }

  // Around saving and reading it as a record. BeforeRead runs once the record is known not to be nil, for a
  // record whose members the data does not reach are to be something else than what they held.
  Type& BeforeWrite(auto hook) { return info.beforeWrite = Bind(hook), *this; }
  Type& BeforeRead(auto hook) { return info.beforeRead = Bind(hook), *this; }
  Type& AfterRead(auto hook) { return info.afterRead = Bind(hook), *this; }
  // After it was read from JSON or cloned. What it throws is reported with the file and the member.
  Type& AfterLoad(auto hook) { return info.afterLoad = Bind(hook), *this; }
  // Around writing it as JSON and reading it from JSON alone (a clone is not read).
  Type& BeforeJsonWrite(auto hook) { return info.beforeJsonWrite = Bind(hook), *this; }
  Type& AfterJsonRead(auto hook) { return info.afterJsonRead = Bind(hook), *this; }

  // Its record is a map by member name, in the order of the description, and not an array by key.
  Type& NamedKeys() { return info.hasNamedKeys = true, *this; }
  // Its record has at least this key, which is nil unless a member has it.
  Type& ReserveKey(int key) { return info.ReserveKey(key), *this; }
  // Nil in its place fails the read, and it is read into a new value, so that what the data does not reach
  // is as a new one has it. Other records held by value are read in place, and nil leaves them as they are.
  Type& ValueRecord() { return info.isValueRecord = true, *this; }
  // Every pointer declared as pointing at exactly this type is saved as that union.
  Type& Union(std::string_view unionName) { return info.pointerUnion = unionName, *this; }
  // Its number in a union. Not inherited: a type without one is saved as nil.
  Type& Tag(std::string_view unionName, int tag) { return info.taggedIn = unionName, info.tag = tag, *this; }

  // Takes over its bytes: write(const T&, RecordWriter&) and read(T&, RecordReader&).
  Type& CustomRecord(auto write, auto read) {
    info.writeRecord = [write](const void* object, RecordWriter& out) {
      std::invoke(write, Self(object), out);
    };
    info.readRecord = [read](void* object, RecordReader& in) { std::invoke(read, Self(object), in); };
    return *this;
  }

  // In JSON, anything but an object is the value of its first field. Without this, an array gives its
  // fields in order.
  Type& Shorthand() { return info.hasShorthand = true, *this; }
  // read(T&, const Json&) is asked first, and answers whether it took the value. It throws to refuse one.
  Type& FromJson(auto read) {
    info.readJson = [read](void* object, const Json& json) { return std::invoke(read, Self(object), json); };
    return *this;
  }
  // write(const T&, Json&).
  Type& ToJson(auto write) {
    info.writeJson = [write](const void* object, Json& json) { std::invoke(write, Self(object), json); };
    return *this;
  }

  Type& Label(std::string_view text) { return info.label = text, *this; }
  Type& Annotate(std::any annotation) { return info.AddAnnotation(std::move(annotation)), *this; }

  static const TypeInfo* Build(std::string_view name) {
    auto* info = new TypeInfo;  // Lasts as long as the process.
    info->name = name;
    if constexpr (std::is_base_of_v<Described, T>) info->describedOffset = OffsetOfBase<Described>();
    if constexpr (std::is_default_constructible_v<T>) {
      info->create = []() -> void* { return new T(); };
      info->createShared = []() -> std::shared_ptr<void> { return std::shared_ptr<T>(new T()); };
    }
    Type type(*info);
    T::Describe(type);
    if constexpr (std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>) {
      if (info->isValueRecord && !info->beforeRead) info->beforeRead = Bind([](T& value) { value = T(); });
    }
    info->Finish();
    return info;
  }

 private:
  // Room for a T that is never constructed, to measure where its members lie.
  struct Storage {
    size_t OffsetOf(const void* inner) const { return static_cast<const char*>(inner) - bytes; }

    alignas(T) char bytes[sizeof(T)];
    const T& object = *reinterpret_cast<const T*>(bytes);

    Storage() {}
  };

  template <class B>
  static size_t OffsetOfBase() {
    const Storage storage;
    return storage.OffsetOf(static_cast<const B*>(&storage.object));
  }

  static T& Self(const void* object) { return *static_cast<T*>(const_cast<void*>(object)); }

  static FunctionInfo Bind(auto function) {
    FunctionInfo bound;
    bound.function = [function](void* object) { std::invoke(function, Self(object)); };
    return bound;
  }

  FieldInfo& Add(std::string_view name, const ValueInfo& value, size_t offset) {
    FieldInfo& field = info.fields.emplace_back();
    field.name = name;
    field.value = &value;
    field.offset = offset;
    return field;
  }

  TypeInfo& info;
};

}  // namespace engine

#define ENGINE_JOIN_EXPANDED(a, b) a##b
#define ENGINE_JOIN(a, b) ENGINE_JOIN_EXPANDED(a, b)

// Begins the description of a class, whose name in JSON is spelled as here.
#define ENGINE_DESCRIBE(Class)                                                                           \
  const ::engine::TypeInfo& Class::StaticType() {                                                        \
    static const ::engine::TypeInfo* const info = ::engine::Type<Class>::Build(#Class);                  \
    return *info;                                                                                        \
  }                                                                                                      \
  static const ::engine::TypeRegistration ENGINE_JOIN(kRegisteredType, __COUNTER__)(&Class::StaticType); \
  void Class::Describe([[maybe_unused]] ::engine::Type<Class>& type)

// A field that is described under its own name, and up to 64 such that need no key.
#define ENGINE_FIELD(member) type.Field(#member, &DescribedAs::member)
#define ENGINE_FIELDS(...) ENGINE_RESCAN_64(ENGINE_FIRST_FIELD(__VA_ARGS__)) static_assert(true)

#define ENGINE_FIRST_FIELD(member, ...) \
  ENGINE_FIELD(member);                 \
  __VA_OPT__(ENGINE_NEXT_FIELD ENGINE_NO_ARGUMENTS(__VA_ARGS__))
#define ENGINE_NEXT_FIELD() ENGINE_FIRST_FIELD
#define ENGINE_NO_ARGUMENTS ()
#define ENGINE_RESCAN_64(...) \
  ENGINE_RESCAN_16(ENGINE_RESCAN_16(ENGINE_RESCAN_16(ENGINE_RESCAN_16(__VA_ARGS__))))
#define ENGINE_RESCAN_16(...) ENGINE_RESCAN_4(ENGINE_RESCAN_4(ENGINE_RESCAN_4(ENGINE_RESCAN_4(__VA_ARGS__))))
#define ENGINE_RESCAN_4(...) ENGINE_RESCAN(ENGINE_RESCAN(ENGINE_RESCAN(ENGINE_RESCAN(__VA_ARGS__))))
#define ENGINE_RESCAN(...) __VA_ARGS__
