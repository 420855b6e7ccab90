#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/reflect/type_info.h"

namespace game::ReflectionHelper {

// A new object of the type, as its parameterless constructor makes it; null for an abstract type.
std::unique_ptr<engine::Described> CreateInstance(const engine::TypeInfo& type);

// A member's name as a title: "sendCmd" is "Send Cmd", "OpenPanel" is "Open Panel"; "iPhone", with a lower
// case letter before an upper case one at its start, and names shorter than two letters stay as they are.
std::string StandardizeVarName(std::string_view name);

// A function's signature as text: its result type, a blank, its name, and its parameter types in parentheses,
// a single blank when there are none.
std::string GetMethodDefinition(std::string_view resultType, std::string_view name,
                                std::span<const std::string_view> parameterTypes = {});

// The companion named so on the type, which must answer a value of that kind; throws naming the class and
// the function when it is missing or answers another kind.
const engine::FieldInfo& GetMethod(const engine::TypeInfo& type, std::string_view name,
                                   const engine::ValueInfo& resultType);

// What the inspector puts in a new element: an empty text, the lowest value of an enumeration, zero or false,
// or a record as its type makes it, each as JSON. Throws for a type that cannot be made.
engine::Json GetDefaultValue(const engine::ValueInfo& info);

}  // namespace game::ReflectionHelper

namespace game::SubClassUtility {
using ReflectionHelper::StandardizeVarName;
}  // namespace game::SubClassUtility
