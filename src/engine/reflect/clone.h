// Deep copies of what is described. Members that a description leaves out keep their defaults in the copy.
#pragma once

#include "engine/reflect/value_of.h"

namespace engine {

// Answers what a reference in the copy should point at, given what it points at in the original.
using RefMapper = FunctionRef<Referable*(Referable*)>;

void CloneValue(const void* from, void* to, const ValueInfo& info, RefMapper mapRef);
void CloneFields(const void* from, void* to, const TypeInfo& type, RefMapper mapRef);

// What its pointers own is copied too, as its exact type; references and assets are shared.
template <class T>
T DeepClone(const T& value) {
  T copy{};
  CloneValue(&value, &copy, kValueOf<T>, [](Referable* target) { return target; });
  return copy;
}

}  // namespace engine
