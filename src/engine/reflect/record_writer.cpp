/*
 * Turns described objects into msgpack bytes appended to `out`. WriteRecord walks the fields of a
 * type, WriteField fetches each value, and WriteValue picks the encoding by kind, calling back
 * into WriteRecord for nested records and pointers. Array and map headers carry a count and go out
 * before their contents, so exactly that many values must follow. Small writers go through a
 * short-lived Packer, which keeps nothing between calls, so they mix freely with direct appends to
 * `out`.
 */
#include <msgpack/pack.hpp>

#include "engine/reflect/record.h"
#include "engine/reflect/scalars.h"

namespace engine {
namespace {

using value_of::As;

struct Sink {
  void write(const char* data, size_t size) {
    if (size == 1) return out.push_back(*data);
    const auto* first = reinterpret_cast<const uint8_t*>(data);
    out.insert(out.end(), first, first + size);
  }

  Bytes& out;
};

class Packer : private Sink, public msgpack::packer<Sink> {
 public:
  // Sink is listed first among the bases, so it is constructed before the packer that takes a
  // reference to it.
  explicit Packer(Bytes& out) : Sink{out}, packer(static_cast<Sink&>(*this)) {}
};

void AppendBigEndian(Bytes& out, uint64_t value, int size) {
  // With size 4 the shifts are 24, 16, 8 and 0, so the highest byte goes first.
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(value >> shift));
}

bool IsEmpty(const void* value, const ValueInfo& info) {
  // A kind without a count function is never empty, so a number 0 is not taken for nothing.
  return info.kind == ValueKind::String ? As<std::string>(value).empty()
                                        : info.count && info.count(value) == 0;
}

}  // namespace

void RecordWriter::WriteNil() { Packer(out).pack_nil(); }
void RecordWriter::WriteBool(bool value) { value ? Packer(out).pack_true() : Packer(out).pack_false(); }
void RecordWriter::WriteInt(int64_t value) { Packer(out).pack_int64(value); }
void RecordWriter::WriteUnsigned(uint64_t value) { Packer(out).pack_uint64(value); }
void RecordWriter::WriteArrayHeader(size_t count) { Packer(out).pack_array(count); }
void RecordWriter::WriteMapHeader(size_t count) { Packer(out).pack_map(count); }

// The library would write a whole float as an integer; a record's floats always keep their width.
void RecordWriter::WriteFloat(float value) {
  // The marker of a 32-bit float, then its bits: 1.0f becomes ca 3f 80 00 00.
  out.push_back(0xca);
  AppendBigEndian(out, std::bit_cast<uint32_t>(value), 4);
}

void RecordWriter::WriteDouble(double value) {
  out.push_back(0xcb);
  AppendBigEndian(out, std::bit_cast<uint64_t>(value), 8);
}

void RecordWriter::WriteString(std::string_view text) {
  Packer(out).pack_str(text.size()).pack_str_body(text.data(), text.size());
}

void RecordWriter::WriteBytes(std::span<const uint8_t> bytes) {
  Packer(out).pack_bin(bytes.size());
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The timestamp extension, in the shortest of its three sizes.
void RecordWriter::WriteDateTime(DateTime utc) {
  const int64_t seconds = utc.UnixSeconds();
  const uint64_t nanoseconds = std::abs(utc.ticks % DateTime::kTicksPerSecond) * 100;
  // Negative seconds stay non-zero after the shift and so take 12 bytes. Without a fraction,
  // 4294967295 seconds still fit in 4 bytes, and 4294967296 need 8.
  const int size = seconds >> 34 ? 12 : nanoseconds || seconds >> 32 ? 8 : 4;
  Packer(out).pack_ext(size, -1);
  // The seconds fill the low 34 bits and the nanoseconds the bits above. In the 4-byte size the
  // nanoseconds are zero, so the seconds stand alone.
  if (size < 12) return AppendBigEndian(out, nanoseconds << 34 | seconds, size);
  AppendBigEndian(out, nanoseconds, 4);
  AppendBigEndian(out, seconds, 8);
}

// The bytes go in as they are, so they must already be msgpack, and one whole value wherever a
// header counted one.
void RecordWriter::WriteRaw(std::span<const uint8_t> encoded) {
  out.insert(out.end(), encoded.begin(), encoded.end());
}

void RecordWriter::WriteValue(const void* value, const ValueInfo& info, std::string_view inUnion) {
  switch (info.kind) {
    case ValueKind::Bool: return WriteBool(As<bool>(value));
    case ValueKind::Integer:
    case ValueKind::Enum:
      // Passed through int64_t, the greatest uint64_t would be written as -1, hence the separate
      // path.
      return IsUnsigned64(info) ? WriteUnsigned(As<uint64_t>(value)) : WriteInt(LoadInteger(value, info));
    case ValueKind::Float:
      return info.size == 4 ? WriteFloat(As<float>(value)) : WriteDouble(As<double>(value));
    case ValueKind::String: return WriteString(As<std::string>(value));
    case ValueKind::Bytes: return WriteBytes(As<Bytes>(value));
    case ValueKind::Floats:
    case ValueKind::Color:
      WriteArrayHeader(info.size / sizeof(float));
      for (const float number : ComponentsOf<float>(value, info)) WriteFloat(number);
      return;
    case ValueKind::Integers:
      WriteArrayHeader(info.size / sizeof(int));
      for (const int number : ComponentsOf<int>(value, info)) WriteInt(number);
      return;
    case ValueKind::DateTime: return WriteDateTime(As<DateTime>(value));
    case ValueKind::Record: return WriteRecord(value, info.type());
    // Kinds that break here have only their header written so far; WriteElements below adds the
    // contents.
    case ValueKind::Pair: WriteArrayHeader(2); break;
    case ValueKind::List: WriteArrayHeader(info.count(value)); break;
    case ValueKind::Map: WriteMapHeader(info.count(value)); break;
    case ValueKind::Grid:
      // Three values: the two sizes, then a nested array with all the cells.
      WriteArrayHeader(3);
      WriteInt(info.gridSize(value).first);
      WriteInt(info.gridSize(value).second);
      WriteArrayHeader(info.count(value));
      break;
    case ValueKind::Optional:
      // A filled optional gets no header, so it looks just like the bare value it holds.
      if (info.count(value) == 0) return WriteNil();
      break;
    case ValueKind::Pointer: return WritePointer(value, info, inUnion);
    case ValueKind::AssetRef: return WriteString(As<AnyAssetRef>(value).Address());
    case ValueKind::SceneRef:
    case ValueKind::AssetPointer: return WriteNil();
  }
  WriteElements(value, info, inUnion);
}

void RecordWriter::WriteElements(const void* container, const ValueInfo& info, std::string_view inUnion) {
  info.forEach(container, [&](const void* key, const void* element) {
    // Keys are written without the field's union, which applies to elements only.
    if (key) WriteValue(key, *info.key);
    WriteValue(element, *info.element, inUnion);
  });
}

void RecordWriter::WriteRecord(const void* object, const TypeInfo& type) {
  // Runs ahead of a custom writer too, and may change the object although it came in as const.
  if (type.beforeWrite) type.beforeWrite(const_cast<void*>(object));
  if (type.writeRecord) return type.writeRecord(object, *this);
  if (type.hasNamedKeys) {
    // Must count the same fields that the loop below does not skip.
    WriteMapHeader(std::ranges::count(type.fields, true, &FieldInfo::isSaved));
    for (const FieldInfo& field : type.fields) {
      if (!field.isSaved) continue;
      WriteString(field.name);
      WriteField(object, field);
    }
    return;
  }
  // The position is the key, so gaps are filled: keys 0 and 2 alone give three entries with nil in
  // the middle.
  WriteArrayHeader(type.fieldsByKey.size());
  for (const FieldInfo* field : type.fieldsByKey) field ? WriteField(object, *field) : WriteNil();
}

void RecordWriter::WriteField(const void* object, const FieldInfo& field) {
  field.Get(object, [&](const void* value) {
    if (field.isNilWhenEmpty && IsEmpty(value, *field.value)) return WriteNil();
    WriteValue(value, *field.value, field.inUnion);
  });
}

void RecordWriter::WritePointer(const void* pointer, const ValueInfo& info, std::string_view inUnion) {
  const auto [target, exactType] = info.target(pointer);
  if (!target) return WriteNil();
  const TypeInfo& declared = info.type();
  // A union named on the field wins over the one of the declared type.
  if (inUnion.empty()) inUnion = declared.pointerUnion;
  // Field offsets count from the start of the declared type, which may lie further inside a
  // derived object, so the address is moved there by way of the shared Described base.
  if (inUnion.empty()) {
    // Without a tag a reader could not tell a derived type, so only the declared one is written.
    return WriteRecord(
        exactType == &declared ? target : declared.WholeObject(*exactType->AsDescribed(target)), declared);
  }
  // An exact type that is not tagged in this very union is saved as nil, even if its base is.
  if (exactType->taggedIn != inUnion) return WriteNil();
  WriteArrayHeader(2);
  // Fixed width: the tag 13 takes five bytes, not one.
  Packer(out).pack_fix_int32(exactType->tag);
  WriteRecord(target, *exactType);
}

}  // namespace engine
