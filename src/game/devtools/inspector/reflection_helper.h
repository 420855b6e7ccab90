#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/type_info.h"

namespace game::ReflectionHelper {

// A member's name as a title: "sendCmd" is "Send Cmd", "OpenPanel" is "Open Panel"; "iPhone", with a lower
// case letter before an upper case one at its start, and names shorter than two letters stay as they are.
std::string StandardizeVarName(std::string_view name);

// What the inspector puts in a new element: an empty text, the lowest value of an enumeration, zero or false,
// or a record as its type makes it, each as JSON. Throws for a type that cannot be made.
engine::Json GetDefaultValue(const engine::ValueInfo& info);

}  // namespace game::ReflectionHelper
