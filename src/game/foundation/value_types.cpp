/*
 * Registers the fields of small integer value types and of weighted entries with reflection, most
 * of them under a numeric key as well as a name. The describing blocks stand alone; the rest is
 * plain arithmetic and text.
 */
#include "engine/reflect/type.h"
#include "game/foundation/int_pair.h"
#include "game/foundation/weight_object.h"

namespace game {

ENGINE_DESCRIBE(IntVector2) {
  type.ValueRecord();
  type.Field("x", &IntVector2::x).Key(0);
  type.Field("y", &IntVector2::y).Key(1);
}

// The squares are summed before the cast to float: from (0,0) to (3,4) that is 9 + 16 = 25, and so
// 5.
float IntVector2::Distance(IntVector2 a, IntVector2 b) {
  const IntVector2 d = a - b;
  return std::sqrt(static_cast<float>(d.x * d.x + d.y * d.y));
}

ENGINE_DESCRIBE(IntPair) {
  type.ValueRecord();
  type.Field("a", &IntPair::a).Key(0);
  type.Field("b", &IntPair::b).Key(1);
}

ENGINE_DESCRIBE(IntCharacterId) { type.Field("_value", &IntCharacterId::_value); }

ENGINE_DESCRIBE(IntTalentId) { type.Field("_value", &IntTalentId::_value); }

ENGINE_DESCRIBE(Int3) {
  type.ValueRecord();
  type.Field("a", &Int3::a).Key(0);
  type.Field("b", &Int3::b).Key(1);
  type.Field("c", &Int3::c).Key(2);
}

ENGINE_DESCRIBE(WeightObject) { type.Field("weight", &WeightObject::weight).Key(0); }

ENGINE_DESCRIBE(WeightInt) {
  type.Base<WeightObject>();
  // The base's weight holds key 0, so this type's own keys start at 1.
  type.Field("value", &WeightInt::value).Key(1);
}

std::string IntVector2::ToString() const { return fmt::format("({},{})", x, y); }

}  // namespace game
