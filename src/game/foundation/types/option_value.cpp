/*
 * Stores an option value as a tagged record and packs compound values into strings. The value type
 * says what the option means, and the serialize type says which field holds it; vectors and float
 * arrays therefore travel as text and are parsed again on each read. Serialize and Deserialize
 * must keep the same order and the same branches, since the record has no field names or count.
 */
#include "game/foundation/types/option_value.h"

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"
#include "game/foundation/helpers/table_strings.h"

namespace game::Options {

// The stored form: the two types and then the part that carries the value, as two or three bare values and
// not an array, so that whoever holds one must read it as a ValueStruct and never skip it.
struct ValueStructFormatter {
  static void Serialize(const ValueStruct& value, RecordWriter& out) {
    // Both tags are narrowed to a byte, so their enumerators have to stay within 0 to 255.
    out.WriteInt(static_cast<uint8_t>(value.type));
    out.WriteInt(static_cast<uint8_t>(value.serializeType));
    if (value.serializeType == ValueSerializeType::Int) out.WriteInt(value.intValue);
    if (value.serializeType == ValueSerializeType::Float) out.WriteFloat(value.floatValue);
    if (value.serializeType == ValueSerializeType::String) out.Write(value.stringValue);
  }

  static void Deserialize(ValueStruct& value, RecordReader& in) {
    // Clears the fields that this record does not carry, so nothing from an earlier value remains.
    value = {};
    value.type = static_cast<ValueType>(in.Read<uint8_t>());
    value.serializeType = static_cast<ValueSerializeType>(in.Read<uint8_t>());
    if (value.serializeType == ValueSerializeType::Int) value.intValue = in.ReadInt();
    if (value.serializeType == ValueSerializeType::Float) value.floatValue = in.ReadFloat();
    if (value.serializeType == ValueSerializeType::String) in.Read(value.stringValue);
  }
};

ENGINE_DESCRIBE(ValueStruct) {
  type.CustomRecord(ValueStructFormatter::Serialize, ValueStructFormatter::Deserialize);
}

ValueStruct::ValueStruct(std::string value, ValueType type)
    : type(type), serializeType(ValueSerializeType::String), stringValue(std::move(value)) {}
ValueStruct::ValueStruct(Vec2i value)
    : ValueStruct(fmt::format("{},{}", value.x, value.y), ValueType::Vector2Int) {}
ValueStruct::ValueStruct(const std::vector<float>& values)
    : ValueStruct(CommonFunctions::ArrayToString(values), ValueType::FloatArray) {}

Vec2i ValueStruct::Vector2IntValue() const {
  const std::vector<std::string> parts = Split(StringValue(), ',');
  // Fewer than two parts give the default vector; a part that does not parse counts as 0, and
  // parts after the second are ignored.
  return parts.size() < 2 ? Vec2i() : Vec2i(ParseInt(parts[0]).value_or(0), ParseInt(parts[1]).value_or(0));
}

std::vector<float> ValueStruct::FloatArrayValue() const {
  std::vector<float> values;
  if (StringValue().empty()) return values;
  // A part that does not parse becomes 0 instead of being dropped, so later numbers keep their
  // positions: "1,x,3" gives 1, 0, 3.
  for (const std::string& part : Split(*stringValue, ',')) values.push_back(ParseFloat(part).value_or(0));
  return values;
}

}  // namespace game::Options
