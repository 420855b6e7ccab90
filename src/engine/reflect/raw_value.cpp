/*
 * Describes how a RawValue is saved: its bytes go out unchanged, with nil for none, and one whole
 * value of any kind is read back.
 */
#include "engine/reflect/raw_value.h"

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"

namespace engine {

ENGINE_DESCRIBE(RawValue) {
  type.CustomRecord(
      [](const RawValue& value, RecordWriter& out) {
        value.bytes.empty() ? out.WriteNil() : out.WriteRaw(value.bytes);
      },
      [](RawValue& value, RecordReader& in) {
        if (in.TryReadNil()) return value.bytes.clear();
        // The span points into the reader's input, so its bytes are copied to outlive it.
        const std::span<const uint8_t> read = in.ReadRaw();
        value.bytes.assign(read.begin(), read.end());
      });
}

}  // namespace engine
