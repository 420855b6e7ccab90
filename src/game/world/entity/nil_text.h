#pragma once

#include "engine/reflect/type.h"

namespace game {

// Describes a text that saves hold as nil while it is empty.
template <class T>
engine::FieldInfo& NilTextField(engine::Type<T>& type, std::string_view name, std::string T::* member) {
  return type.Property(
      name,
      [member](const T& self) { return (self.*member).empty() ? std::nullopt : std::optional(self.*member); },
      [member](T& self, std::optional<std::string> text) { self.*member = std::move(text).value_or(""); });
}

}  // namespace game
