// A pull reader of our own, since the library only unpacks into a tree, which sizes its arrays by counts that
// it has not checked and cannot step over the bare values that some records hold.
#include "engine/reflect/record.h"
#include "engine/reflect/scalars.h"

namespace engine {
namespace {

using Token = RecordReader::Token;
using value_of::As;

constexpr uint8_t kNil = 0xc0;
// MessagePack assigns no meaning to this code. TokenOf files it under Nil, so Peek tests for it
// first, and TryReadNil compares with kNil itself.
constexpr uint8_t kNeverUsed = 0xc1;
constexpr const char* kNilForValue = "typecode is null, struct not supported";

// The ranges are tested in rising order, so each line needs only its upper bound. Codes below 0x80
// and from 0xe0 up are small integers in themselves, and 0x93 is an array of 3 elements.
Token TokenOf(uint8_t code) {
  if (code < 0x80 || code >= 0xe0) return Token::Integer;
  if (code < 0x90) return Token::Map;
  if (code < 0xa0) return Token::Array;
  if (code < 0xc0) return Token::String;
  if (code < 0xc2) return Token::Nil;
  if (code < 0xc4) return Token::Bool;
  if (code < 0xc7) return Token::Binary;
  if (code < 0xca) return Token::Extension;
  if (code < 0xcc) return Token::Float;
  if (code < 0xd4) return Token::Integer;
  if (code < 0xd9) return Token::Extension;
  if (code < 0xdc) return Token::String;
  return code < 0xde ? Token::Array : Token::Map;
}

// The table is built once, at the first call, so a type that joins TypeInfo::All() later is not
// found. An unknown tag gives null, which makes ReadPointer skip the record.
const TypeInfo* FindTagged(std::string_view unionName, int tag) {
  static const auto tagged = [] {
    std::map<std::pair<int, std::string_view>, const TypeInfo*> types;
    for (const TypeInfo* type : TypeInfo::All()) {
      if (!type->taggedIn.empty()) types[{type->tag, type->taggedIn}] = type;
    }
    return types;
  }();
  const auto found = tagged.find({tag, unionName});
  return found == tagged.end() ? nullptr : found->second;
}

// A set of flags has three single bits for members at least, one of them 4 or above, and after them only
// unions of those bits, such as All. A count such as 0 1 2 3 4 is no set of flags, and holds only its
// members.
uint32_t FlagsOf(const EnumInfo& names) {
  uint32_t bits = 0;
  int singles = 0;
  bool combined = false;
  for (const EnumInfo::Member& member : names.members) {
    const auto value = static_cast<uint32_t>(member.value);
    if (value == 0) continue;
    // Clearing the lowest set bit leaves zero only for a single bit: 4 & 3 is 0, but 6 & 5 is 4.
    if ((value & (value - 1)) == 0) {
      // In 0 1 2 3 4 the 3 counts as a union of 1 and 2, and the 4 that follows it shows a plain
      // count.
      if (combined) return 0;
      bits |= value;
      ++singles;
    } else if ((value & ~bits) != 0) {
      return 0;
    } else {
      combined = true;
    }
  }
  // Members 1, 2, 4 and 7 give 7. The test on bits matters where one bit has two names: 1, 1 and 2
  // count as three singles but reach only 3.
  return singles >= 3 && bits >= 4 ? bits : 0;
}

// A saved value that no member stands for, even where its digest holds, is damage: the game would act on a
// mode, a kind or a state that does not exist.
void CheckEnumerated(const EnumInfo& names, int64_t value) {
  if (!names.NameOf(static_cast<int>(value)).empty()) return;
  // Enumerations come in runs, such as the cells of a map.
  thread_local const EnumInfo* last = nullptr;
  // The flags are worked out again only when the enumeration changes. Each thread has its own
  // copy, so readers on several threads need no lock.
  thread_local uint32_t lastFlags = 0;
  if (&names != last) {
    last = &names;
    lastFlags = FlagsOf(names);
  }
  const auto bits = static_cast<uint32_t>(value);
  // With flags 1, 2 and 4 the unnamed value 5 passes and 8 does not. Zero passes only where a
  // member is named for it, in the lookup above.
  if (lastFlags != 0 && bits != 0 && (bits & ~lastFlags) == 0) return;
  throw RecordError(fmt::format("{} holds no value {}", names.name, value));
}

}  // namespace

// Counts one level for as long as it lives, also when an exception unwinds the stack. ReadRecord
// and Skip recurse once per level of the input, so the limit turns hostile nesting into a
// RecordError before the stack runs out.
class RecordReader::Nesting {
 public:
  explicit Nesting(RecordReader& reader) : depth(reader.depth) {
    // Thrown before the count goes up: the destructor of a half-built object does not run, so
    // there must be nothing to undo.
    if (depth >= kMaxDepth) throw RecordError("The record is nested too deeply.");
    ++depth;
  }
  ~Nesting() { --depth; }

 private:
  int& depth;
};

uint8_t RecordReader::PeekCode() const {
  if (AtEnd()) throw RecordError("The data ends inside a value.");
  return bytes[position];
}

Token RecordReader::Peek() const {
  if (PeekCode() == kNeverUsed) FailOnCode(kNeverUsed);
  return TokenOf(PeekCode());
}

void RecordReader::FailOnCode(uint8_t code) const {
  // Indexed by Token, so the order must follow that enumeration. Code 0xc3 reads as "195 (bool)".
  static constexpr std::array kNames{"nil", "bool", "int", "float", "str", "bin", "array", "map", "ext"};
  const char* name = code == kNeverUsed ? "never used" : kNames[static_cast<int>(TokenOf(code))];
  throw RecordError(fmt::format("Unexpected msgpack code {0} ({1}) encountered.", code, name));
}

// Checks before it moves, so a failed call leaves the position where it was. The span points into
// the input and is not a copy.
std::span<const uint8_t> RecordReader::Take(size_t count) {
  CheckedCount(count, 1);
  return bytes.subspan(std::exchange(position, position + count), count);
}

uint64_t RecordReader::TakeBigEndian(size_t size) {
  uint64_t value = 0;
  // The first byte is the most significant: 0x01 0x02 gives 258.
  for (const uint8_t byte : Take(size)) value = value << 8 | byte;
  return value;
}

// Consumes the code of the next value, which must be of this kind.
uint8_t RecordReader::TakeCode(Token expected) {
  const uint8_t code = PeekCode();
  if (TokenOf(code) != expected) FailOnCode(code);
  ++position;
  return code;
}

// Every element takes at least one byte and every map entry two, so a larger count is damage and
// is caught before anything is sized or looped by it. A map of 3 entries with 5 bytes left fails,
// as 6 > 5. The position never passes the end, so the subtraction cannot wrap.
size_t RecordReader::CheckedCount(uint64_t count, size_t bytesEach) const {
  if (count * bytesEach > bytes.size() - position) throw RecordError("The data ends inside a value.");
  return count;
}

bool RecordReader::TryReadNil() {
  if (PeekCode() != kNil) return false;
  ++position;
  return true;
}

bool RecordReader::ReadBool() { return TakeCode(Token::Bool) == 0xc3; }
int RecordReader::ReadInt() { return static_cast<int>(ReadIntBetween(kIntMin, kIntMax)); }
int64_t RecordReader::ReadInt64() { return ReadIntBetween(INT64_MIN, INT64_MAX); }

uint64_t RecordReader::ReadUnsigned() {
  // Only the 8-byte unsigned form, 0xcf, can exceed INT64_MAX. Any other integer takes the common
  // path, where the lower bound of 0 refuses negative values.
  if (PeekCode() != 0xcf) return ReadIntBetween(0, INT64_MAX);
  ++position;
  return TakeBigEndian(8);
}

int64_t RecordReader::ReadIntBetween(int64_t min, int64_t max) {
  const uint8_t code = TakeCode(Token::Integer);
  // A small integer is its own code: 0x05 is 5, and 0xff is -1.
  int64_t value = static_cast<int8_t>(code);
  if (code >= 0xcc && code < 0xe0) {
    // The low two bits give the width in both runs of codes: 0xcd and 0xd1 both end in 1, so 2
    // bytes follow.
    const int size = 1 << (code & 3);
    const bool isSigned = code >= 0xd0;
    const int unused = isSigned ? 64 - 8 * size : 0;
    // Shifting up and back down copies the sign bit into the unused part. For 0xd1 with the bytes
    // 0xff 0xfe, unused is 48 and the result is -2. Unsigned forms shift by 0.
    value = static_cast<int64_t>(TakeBigEndian(size) << unused) >> unused;
    // Only an 8-byte unsigned value above INT64_MAX looks negative here, and it must not pass for
    // a negative number.
    if (!isSigned && value < 0) FailOnCode(code);
  }
  if (value < min || value > max) FailOnCode(code);
  return value;
}

double RecordReader::ReadDouble() {
  // Integers are accepted as floating point, so a saved 3 reads as 3.0. The code 0xcf goes its own
  // way because ReadInt64 refuses its upper half.
  if (PeekCode() == 0xcf) return static_cast<double>(ReadUnsigned());
  if (Peek() == Token::Integer) return static_cast<double>(ReadInt64());
  if (TakeCode(Token::Float) == 0xcb) return std::bit_cast<double>(TakeBigEndian(8));
  return std::bit_cast<float>(static_cast<uint32_t>(TakeBigEndian(4)));
}

std::string_view RecordReader::ReadString() {
  if (TryReadNil()) return {};
  const uint8_t code = TakeCode(Token::String);
  // Short strings keep their length in the low five bits of the code, so 0xa3 has 3 bytes. The
  // codes 0xd9 to 0xdb are followed by a length of 1, 2 or 4 bytes.
  const auto text = Take(code < 0xc0 ? code & 0x1f : TakeBigEndian(1 << (code - 0xd9)));
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

std::span<const uint8_t> RecordReader::ReadBytes() {
  if (TryReadNil()) return {};
  return Take(TakeBigEndian(1 << (TakeCode(Token::Binary) - 0xc4)));
}

std::pair<int8_t, std::span<const uint8_t>> RecordReader::ReadExtension() {
  const uint8_t code = TakeCode(Token::Extension);
  // The codes 0xd4 to 0xd8 stand for bodies of 1, 2, 4, 8 and 16 bytes. The others carry a length,
  // which comes before the type byte, so the order of these reads is fixed.
  const size_t size = code >= 0xd4 ? 1 << (code - 0xd4) : TakeBigEndian(1 << (code - 0xc7));
  const auto type = static_cast<int8_t>(TakeBigEndian(1));
  return {type, Take(size)};
}

DateTime RecordReader::ReadDateTime() {
  constexpr int64_t kLastSecond = 253'402'300'799;  // Of the year 9999.
  const uint8_t code = PeekCode();
  const auto [type, body] = ReadExtension();
  // Extension type -1 is the MessagePack timestamp. Its body is 4 bytes of seconds, 8 bytes with
  // both parts packed, or 12 bytes with the nanoseconds ahead of 8 bytes of signed seconds.
  if (type != -1 || (body.size() != 4 && body.size() != 8 && body.size() != 12)) FailOnCode(code);
  RecordReader fields(body);
  uint64_t nanoseconds = body.size() == 12 ? fields.TakeBigEndian(4) : 0;
  uint64_t seconds = fields.TakeBigEndian(std::min<size_t>(body.size(), 8));
  if (body.size() == 8) {
    // The packed form holds nanoseconds in the upper 30 bits and seconds in the lower 34, so the
    // shift must come before the mask overwrites them.
    nanoseconds = seconds >> 34;
    seconds &= (uint64_t{1} << 34) - 1;
  }
  const auto signedSeconds = static_cast<int64_t>(seconds);
  if (signedSeconds < DateTime().UnixSeconds() || signedSeconds > kLastSecond) FailOnCode(code);
  // A tick is 100 nanoseconds and the rest is dropped: 1,550 nanoseconds add 15 ticks.
  return {DateTime::FromUnixSeconds(signedSeconds).ticks + static_cast<int64_t>(nanoseconds / 100)};
}

size_t RecordReader::ReadArrayHeader() {
  const uint8_t code = TakeCode(Token::Array);
  // The code 0xdc is followed by a count of 2 bytes and 0xdd by one of 4.
  return CheckedCount(code < 0xa0 ? code & 0x0f : TakeBigEndian(2 << (code - 0xdc)), 1);
}

size_t RecordReader::ReadMapHeader() {
  const uint8_t code = TakeCode(Token::Map);
  return CheckedCount(code < 0x90 ? code & 0x0f : TakeBigEndian(2 << (code - 0xde)), 2);
}

// Steps over one whole value, nested ones included, with the same checks on codes and lengths as a
// real read, so the next read starts at a value.
void RecordReader::Skip() {
  switch (const Token token = Peek()) {
    case Token::Nil:
    case Token::Bool: ++position; break;
    case Token::Integer:
    case Token::Float: ReadDouble(); break;
    case Token::String: ReadString(); break;
    case Token::Binary: ReadBytes(); break;
    case Token::Extension: ReadExtension(); break;
    case Token::Array:
    case Token::Map: {
      const Nesting nesting(*this);
      // A map of 3 entries holds 6 values, keys and values alike.
      for (size_t left = token == Token::Map ? 2 * ReadMapHeader() : ReadArrayHeader(); left > 0; --left)
        Skip();
    }
  }
}

std::span<const uint8_t> RecordReader::ReadRaw() {
  const size_t start = position;
  Skip();
  return bytes.subspan(start, position - start);
}

// The union's name matters only to pointers, and containers hand it on to their elements. A
// RecordError leaves the target partly filled.
void RecordReader::ReadValue(void* value, const ValueInfo& info, std::string_view inUnion) {
  switch (info.kind) {
    case ValueKind::Bool: As<bool>(value) = ReadBool(); break;
    case ValueKind::Integer: ReadInteger(value, info); break;
    case ValueKind::Enum:
      ReadInteger(value, info);
      // Loaded back from the member, so that the check sees the value as it is now held.
      CheckEnumerated(info.enumeration(), LoadInteger(value, info));
      break;
    case ValueKind::Float:
      info.size == 4 ? As<float>(value) = ReadFloat() : As<double>(value) = ReadDouble();
      break;
    case ValueKind::String: As<std::string>(value) = ReadString(); break;
    case ValueKind::Bytes: {
      const auto read = ReadBytes();
      As<Bytes>(value).assign(read.begin(), read.end());
      break;
    }
    case ValueKind::Floats:
    case ValueKind::Color:
    case ValueKind::Integers: ReadComponents(value, info); break;
    case ValueKind::DateTime: As<DateTime>(value) = ReadDateTime(); break;
    case ValueKind::Record: ReadRecord(value, info.type()); break;
    case ValueKind::Pair:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Grid:
    case ValueKind::Optional: ReadContainer(value, info, inUnion); break;
    case ValueKind::Pointer: ReadPointer(value, info, inUnion); break;
    case ValueKind::AssetRef: As<AnyAssetRef>(value) = AnyAssetRef(std::string(ReadString())); break;
    case ValueKind::SceneRef:
    // Neither is restored from a record: the saved value is stepped over and the member keeps what
    // it had.
    case ValueKind::AssetPointer: Skip(); break;
  }
}

void RecordReader::ReadInteger(void* value, const ValueInfo& info) {
  const auto [min, max] = IntegerRange(info);
  // An unsigned 64-bit value may use its full range, which int64_t bounds cannot express, so it
  // passes through the cast with its bits intact.
  StoreInteger(value, info,
               IsUnsigned64(info) ? static_cast<int64_t>(ReadUnsigned()) : ReadIntBetween(min, max));
}

void RecordReader::ReadComponents(void* value, const ValueInfo& info) {
  if (TryReadNil()) throw RecordError(kNilForValue);
  for (size_t i = 0, count = ReadArrayHeader(); i < count; ++i) {
    // Both int and float components take 4 bytes, so a value of 12 bytes has 3. A fourth saved
    // element is skipped, and components that the data lacks keep their values.
    if (i >= info.size / sizeof(float)) {
      Skip();
    } else if (info.kind == ValueKind::Integers) {
      ComponentsOf<int>(value, info)[i] = ReadInt();
    } else {
      ComponentsOf<float>(value, info)[i] = ReadFloat();
    }
  }
}

void RecordReader::ReadRecord(void* object, const TypeInfo& type) {
  const Nesting nesting(*this);
  // A custom reader must deal with nil by itself. It gets no beforeRead, but afterRead still
  // follows.
  if (type.readRecord) {
    type.readRecord(object, *this);
    if (type.afterRead) type.afterRead(object);
    return;
  }
  // For a record that may be nil, the object stays untouched and neither hook runs.
  if (TryReadNil()) {
    if (type.isValueRecord) throw RecordError(kNilForValue);
    return;
  }
  if (type.beforeRead) type.beforeRead(object);
  if (type.hasNamedKeys) {
    for (size_t left = ReadMapHeader(); left > 0; --left) {
      const FieldInfo* field = type.FindField(ReadString());
      ReadField(object, field && field->isSaved ? field : nullptr);
    }
  } else {
    for (size_t key = 0, count = ReadArrayHeader(); key < count; ++key) {
      // The position in the array is the member's key. With 3 entries in fieldsByKey, an array of
      // 5 has its last two elements skipped, and an array of 2 leaves the third member as it was.
      ReadField(object, key < type.fieldsByKey.size() ? type.fieldsByKey[key] : nullptr);
    }
  }
  if (type.afterRead) type.afterRead(object);
}

void RecordReader::ReadField(void* object, const FieldInfo* field) {
  if (!field) return Skip();
  if (!field->isReadBack) {
    // Still read as what it is, so that a save with something else there is as damaged as any other.
    const ValueInfo& info = *field->value;
    // A scratch value, aligned for the widest scalar, takes the result and is thrown away. Range
    // and enumeration checks run as usual, while other kinds are only skipped.
    alignas(int64_t) std::array<std::byte, sizeof(int64_t)> dropped{};
    const bool isScalar = (info.kind == ValueKind::Bool || info.kind == ValueKind::Integer ||
                           info.kind == ValueKind::Enum || info.kind == ValueKind::Float) &&
                          info.size <= dropped.size();
    return isScalar ? ReadValue(dropped.data(), info) : Skip();
  }
  field->Set(object, [&](void* value) { ReadValue(value, *field->value, field->inUnion); });
}

void RecordReader::ReadPointer(void* pointer, const ValueInfo& info, std::string_view inUnion) {
  // Done first, so that nil and each skip below leave the pointer null rather than at its old
  // object.
  info.reset(pointer, nullptr);
  if (TryReadNil()) return;
  const TypeInfo* type = &info.type();
  // A union named by the member goes before the one that the type names for its pointers. With
  // neither, the record stands alone, without a tag.
  if (inUnion.empty()) inUnion = type->pointerUnion;
  if (!inUnion.empty()) {
    if (ReadArrayHeader() != 2)
      throw RecordError(fmt::format("Invalid Union data was detected. Type:global::{}", inUnion));
    type = FindTagged(inUnion, ReadInt());
    // For [2, nil] the pointer stays null. Peek consumes nothing, so the Skip below still steps
    // over the nil.
    if (Peek() == Token::Nil) type = nullptr;
  }
  // An unknown tag, or a type that cannot be created, costs only this record: it is skipped whole
  // and reading goes on behind it.
  if (!type || !type->create) return Skip();
  void* object = info.reset(pointer, type);
  if (!object) return Skip();  // The tag names a type that this member cannot hold.
  ReadRecord(object, *type);
}

void RecordReader::ReadContainer(void* container, const ValueInfo& info, std::string_view inUnion) {
  // Emptied before the nil test, so that saved elements replace the old ones and nil leaves none.
  if (info.clear) info.clear(container);
  if (info.resizeGrid) info.resizeGrid(container, 0, 0);
  // A fixed array is a tuple in the saved form: never nil, and always of its own length.
  if (TryReadNil()) {
    if (info.fixedCount > 0) throw RecordError("Data is Nil, ValueTuple can not be null.");
    return;
  }
  const size_t count = ReadContainerHeader(container, info);
  if (info.fixedCount > 0 && count != info.fixedCount) throw RecordError("Invalid ValueTuple count");
  for (size_t i = 0; i < count; ++i) {
    // The key precedes its element in the data, so it must be read first. Lists have no key.
    info.add(container, i, [&](void* key, void* element) {
      if (key) ReadValue(key, *info.key);
      ReadValue(element, *info.element, inUnion);
    });
  }
}

// Answers how many elements follow.
size_t RecordReader::ReadContainerHeader(void* container, const ValueInfo& info) {
  switch (info.kind) {
    // A present optional has no header of its own: the value itself follows, and nil was handled
    // before.
    case ValueKind::Optional: return 1;
    case ValueKind::Map: return ReadMapHeader();
    case ValueKind::Pair:
      if (ReadArrayHeader() != 2) throw RecordError("A pair must have 2 elements.");
      // The two halves are read as the key and element of a single entry.
      return 1;
    case ValueKind::Grid: {
      constexpr const char* kBadGrid = "Invalid T[,] format";
      if (ReadArrayHeader() != 3) throw RecordError(kBadGrid);
      const int width = ReadInt();
      const int height = ReadInt();
      const size_t count = ReadArrayHeader();
      // A grid is [width, height, cells], so 2 by 3 needs 6 cells. The signs are tested before the
      // cast, and the product must match a count already held against the bytes left, all before
      // the grid is resized.
      if (width < 0 || height < 0 || static_cast<size_t>(width) * height != count)
        throw RecordError(kBadGrid);
      info.resizeGrid(container, width, height);
      return count;
    }
    default: return ReadArrayHeader();
  }
}

}  // namespace engine
