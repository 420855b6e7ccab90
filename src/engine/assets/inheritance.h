// "base": how one template or settings file extends another.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/type_info.h"

namespace engine {

// Objects merge member by member; anything else is replaced. Both throw DataError.
Json ExpandAssetBase(Json json, std::string_view source);

// The same at every object of the tree, and also: components merge by type and children by name, and one with
// "remove": true is taken out.
Json ExpandTemplateBases(Json json, std::string_view source);

// The member's text; empty when it is absent or no text.
std::string TextIn(const Json& json, const char* member);

}  // namespace engine
