// Saved records: described values as MessagePack. A record is an array indexed by its members' keys, or a map
// by their names; a pointer is nil or its record; a union is nil or [tag, record]. docs/formats/data.md has
// the rest. The reader trusts nothing: its input may be damaged or hostile.
#pragma once

#include <span>
#include <stdexcept>

#include "engine/reflect/value_of.h"

namespace engine {

class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends values to a buffer. Integers and headers take their shortest form.
class RecordWriter {
 public:
  explicit RecordWriter(Bytes& out) : out(out) {}

  template <class T>
  void Write(const T& value) {
    WriteValue(&value, kValueOf<T>);
  }
  void WriteValue(const void* value, const ValueInfo& info, std::string_view inUnion = {});

  void WriteNil();
  void WriteBool(bool value);
  void WriteInt(int64_t value);
  void WriteUnsigned(uint64_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteString(std::string_view text);
  void WriteBytes(std::span<const uint8_t> bytes);
  void WriteDateTime(DateTime utc);
  void WriteArrayHeader(size_t count);
  void WriteMapHeader(size_t count);
  // One whole value that was encoded before.
  void WriteRaw(std::span<const uint8_t> encoded);

 private:
  void WriteRecord(const void* object, const TypeInfo& type);
  void WriteField(const void* object, const FieldInfo& field);
  void WritePointer(const void* pointer, const ValueInfo& info, std::string_view inUnion);
  void WriteElements(const void* container, const ValueInfo& info, std::string_view inUnion);

  Bytes& out;
};

// Reads values one after another, and throws RecordError at the first thing that does not fit.
class RecordReader {
 public:
  static constexpr int kMaxDepth = 500;

  enum class Token { Nil, Bool, Integer, Float, String, Binary, Array, Map, Extension };

  explicit RecordReader(std::span<const uint8_t> bytes) : bytes(bytes) {}

  // Members that the data does not reach keep their values; elements that no member has are skipped.
  template <class T>
  void Read(T& value) {
    ReadValue(&value, kValueOf<T>);
  }
  template <class T>
  T Read() {
    T value{};
    Read(value);
    return value;
  }
  void ReadValue(void* value, const ValueInfo& info, std::string_view inUnion = {});
  void ReadRecord(void* object, const TypeInfo& type);

  Token Peek() const;
  bool AtEnd() const { return position == bytes.size(); }
  // Consumes the next value only when it is nil.
  bool TryReadNil();
  bool ReadBool();
  int ReadInt();
  int64_t ReadInt64();
  uint64_t ReadUnsigned();
  float ReadFloat() { return static_cast<float>(ReadDouble()); }
  double ReadDouble();
  // Both point into the input.
  std::string_view ReadString();
  std::span<const uint8_t> ReadBytes();
  DateTime ReadDateTime();
  // Never more than the bytes left could hold.
  size_t ReadArrayHeader();
  size_t ReadMapHeader();
  void Skip();
  // The next value as it stands, checked as Skip checks it. It points into the input.
  std::span<const uint8_t> ReadRaw();

 private:
  class Nesting;

  uint8_t PeekCode() const;
  [[noreturn]] void FailOnCode(uint8_t code) const;
  std::span<const uint8_t> Take(size_t count);
  uint64_t TakeBigEndian(size_t size);
  uint8_t TakeCode(Token expected);
  size_t CheckedCount(uint64_t count, size_t bytesEach) const;
  int64_t ReadIntBetween(int64_t min, int64_t max);
  std::pair<int8_t, std::span<const uint8_t>> ReadExtension();

  void ReadInteger(void* value, const ValueInfo& info);
  void ReadComponents(void* value, const ValueInfo& info);
  void ReadField(void* object, const FieldInfo* field);
  void ReadPointer(void* pointer, const ValueInfo& info, std::string_view inUnion);
  void ReadContainer(void* container, const ValueInfo& info, std::string_view inUnion);
  size_t ReadContainerHeader(void* container, const ValueInfo& info);

  std::span<const uint8_t> bytes;
  size_t position = 0;
  int depth = 0;
};

template <class T>
Bytes EncodeRecord(const T& value) {
  Bytes bytes;
  RecordWriter(bytes).Write(value);
  return bytes;
}

template <class T>
T DecodeRecord(std::span<const uint8_t> bytes) {
  return RecordReader(bytes).Read<T>();
}

}  // namespace engine
