// A saved value kept as its bytes: for a member that may hold anything, which nothing reads back as a record.
#pragma once

#include "engine/reflect/described.h"
#include "engine/reflect/value_of.h"

namespace engine {

struct RawValue {
  ENGINE_RECORD(RawValue)

  Bytes bytes;  // One whole MessagePack value, checked when it was read; empty for nil.

  bool operator==(const RawValue&) const = default;
};

}  // namespace engine
