/*
 * Turns reflected type data into what the inspector shows and starts from: titles made from member
 * names, signature text, checked companion lookups and the JSON that a fresh value begins with.
 * The functions share no state and need no order of calls. The companion lookup and the defaults
 * report a type they cannot serve by throwing, with the type's name in the message.
 */
#include "game/devtools/inspector/reflection_helper.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/json.h"

namespace game::ReflectionHelper {

namespace {
// Plain ASCII ranges, independent of the locale: digits, underscores and the bytes of multi-byte
// characters count as neither case, so StandardizeVarName copies them unchanged.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

std::unique_ptr<engine::Described> CreateInstance(const engine::TypeInfo& type) {
  return type.CreateDescribed();
}

std::string StandardizeVarName(std::string_view name) {
  if (name.size() < 2 || (IsLower(name[0]) && IsUpper(name[1]))) return std::string(name);
  std::string titled;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // A blank goes only between a lower case letter and an upper case one, so runs of capitals
    // stay whole: "maxHP" becomes "Max HP", while "HPMax" stays "HPMax".
    if (i > 0 && IsUpper(c) && IsLower(name[i - 1])) titled += ' ';
    titled += i == 0 && IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return titled;
}

std::string GetMethodDefinition(std::string_view resultType, std::string_view name,
                                std::span<const std::string_view> parameterTypes) {
  std::string parameters;
  for (const std::string_view type : parameterTypes)
    parameters += (parameters.empty() ? "" : ", ") + std::string(type);
  // For a result "int", the name "Add" and the types "int" and "float" this gives "int Add(int,
  // float)"; with no result type and no parameters, "Run" gives "void Run( )".
  return fmt::format("{} {}({})", resultType.empty() ? "void" : resultType, name,
                     parameters.empty() ? " " : parameters);
}

const engine::FieldInfo& GetMethod(const engine::TypeInfo& type, std::string_view name,
                                   const engine::ValueInfo& resultType) {
  const engine::FieldInfo* field = type.FindField(name);
  if (!field || !field->getter) throw std::runtime_error(fmt::format("{}中未定义函数{}", type.name, name));
  // The kind must match in every case. A null type in `resultType` accepts any type of that kind;
  // a set one must equal the field's own.
  const bool same = field->value->kind == resultType.kind &&
                    (resultType.type == nullptr || field->value->type == resultType.type);
  if (!same) throw std::runtime_error(fmt::format("{}.{}的返回值类型不符", type.name, name));
  return *field;
}

engine::Json GetDefaultValue(const engine::ValueInfo& info) {
  using engine::ValueKind;
  switch (info.kind) {
    case ValueKind::String: return "";
    case ValueKind::Bool: return false;
    case ValueKind::Integer:
    case ValueKind::Float: return 0;
    case ValueKind::Enum: {
      const auto& members = info.enumeration().members;
      // An enumeration without members has no name to give, so it falls back to 0. Otherwise the
      // smallest value wins, not the first declared: A = 3, B = 1 gives "B".
      if (members.empty()) return 0;
      const auto lowest = std::ranges::min_element(members, {}, &engine::EnumInfo::Member::value);
      return std::string(lowest->name);
    }
    case ValueKind::Pair:
      return engine::Json::array({GetDefaultValue(*info.key), GetDefaultValue(*info.element)});
    case ValueKind::List:
    case ValueKind::Floats:
    case ValueKind::Integers: return engine::Json::array();
    case ValueKind::Map: return engine::Json::object();
    // Members that a JSON object leaves out keep what the type's constructor gave them.
    case ValueKind::Record: {
      const engine::TypeInfo& type = info.type();
      if (!type.create)
        throw std::invalid_argument(fmt::format("由于{}没有构造函数, 因此无法创建对象", type.name));
      return engine::Json::object();
    }
    default: return nullptr;
  }
}

}  // namespace game::ReflectionHelper
