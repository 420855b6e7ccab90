/*
 * Keeps the registered types and completes their descriptions. Registrations only store functions;
 * the first call of All runs them and sorts the results, which Find then searches. While a type is
 * described, Inherit copies in what its base has, and Finish afterwards indexes the fields by key.
 */
#include "engine/reflect/type_info.h"

namespace engine {
namespace {

// A local static exists from its first use, so registrations from any file can arrive before this
// file's own globals are set up.
std::vector<const TypeInfo& (*)()>& Registrations() {
  static std::vector<const TypeInfo& (*)()> registrations;
  return registrations;
}

template <class Info>
const Info* FindLastNamed(const std::deque<Info>& infos, std::string_view name) {
  // Inherited entries come first, so searching from the back lets a type's own member hide one of
  // the same name.
  const auto found = std::ranges::find(infos.rbegin(), infos.rend(), name, &Info::name);
  return found == infos.rend() ? nullptr : &*found;
}

}  // namespace

void Annotated::AddAnnotation(std::any annotation) { annotations.push_back(std::move(annotation)); }

void TypeInfo::ReserveKey(int key) { fieldsByKey.resize(std::max<size_t>(fieldsByKey.size(), key + 1)); }

TypeRegistration::TypeRegistration(const TypeInfo& (*type)()) { Registrations().push_back(type); }

std::string_view Described::TypeName() const { return GetType().name; }

std::span<const TypeInfo* const> TypeInfo::All() {
  // Filled once: a type registered after the first call does not appear.
  static const std::vector<const TypeInfo*> all = [] {
    std::vector<const TypeInfo*> types;
    for (const auto describe : Registrations()) types.push_back(&describe());
    std::ranges::stable_sort(types, {}, &TypeInfo::name);
    return types;
  }();
  return all;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
  const auto found = std::ranges::lower_bound(All(), name, {}, &TypeInfo::name);
  // The search stops at the first name not less than the wanted one, which may be a different
  // name.
  return found != All().end() && (*found)->name == name ? *found : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const { return this == &other || (base && base->IsA(other)); }
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  return FindLastNamed(fields, fieldName);
}

const FunctionInfo* TypeInfo::FindFunction(std::string_view functionName) const {
  return FindLastNamed(functions, functionName);
}

std::vector<const TypeInfo*> TypeInfo::Subclasses() const {
  std::vector<const TypeInfo*> found;
  for (const TypeInfo* type : All()) {
    if (type != this && type->create && type->IsA(*this)) found.push_back(type);
  }
  return found;
}

Described* TypeInfo::AsDescribed(void* object) const {
  return describedOffset ? reinterpret_cast<Described*>(static_cast<char*>(object) + *describedOffset)
                         : nullptr;
}

void* TypeInfo::WholeObject(const Described& described) const {
  return reinterpret_cast<char*>(const_cast<Described*>(&described)) - describedOffset.value();
}

std::unique_ptr<Described> TypeInfo::CreateDescribed() const {
  // Both conditions are checked before creating, so no object is made that could not be handed
  // out.
  return std::unique_ptr<Described>(create && describedOffset ? AsDescribed(create()) : nullptr);
}

void TypeInfo::Inherit(const TypeInfo& baseType, size_t baseOffset) {
  // A member at offset 8 of a base that lies at 16 ends up at 24.
  const auto moved = [&](auto member) {
    member.offset += baseOffset;
    return member;
  };
  base = &baseType;
  for (const FieldInfo& field : base->fields) fields.push_back(moved(field));
  for (const FunctionInfo& function : base->functions) functions.push_back(moved(function));
  // These assignments replace hooks set earlier, so a type sets its own after inheriting.
  beforeWrite = moved(base->beforeWrite);
  afterRead = moved(base->afterRead);
  afterLoad = moved(base->afterLoad);
  beforeJsonWrite = moved(base->beforeJsonWrite);
  afterJsonRead = moved(base->afterJsonRead);
  // Only the size is taken over. The base's pointers lead to fields with the base's offsets;
  // Finish enters this type's moved copies instead.
  fieldsByKey.resize(base->fieldsByKey.size());
}

void TypeInfo::Finish() {
  for (const FieldInfo& field : fields) {
    if (field.key < 0) continue;
    if (field.key >= std::ssize(fieldsByKey)) fieldsByKey.resize(field.key + 1);
    // The exchange hands back the previous entry, so a key already used by an inherited field is
    // caught too.
    if (std::exchange(fieldsByKey[field.key], &field)) {
      throw std::logic_error(fmt::format("{} has two members with key {}", name, field.key));
    }
  }
}

}  // namespace engine
