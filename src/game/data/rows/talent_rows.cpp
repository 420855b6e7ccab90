// The talent table's rows, which are power-ups that the account owns.

#include "engine/reflect/type.h"
#include "game/data/definitions/power_up_data.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {

ENGINE_DESCRIBE(MetaTalentData) {
  type.Base<PowerUpData>();
  ENGINE_FIELDS(comment, pricesStr, order);
}

void MetaTalentData::Init() {
  type = PowerUpType::MetaPassive;
  PowerUpData::Init();
  prices = CommonFunctions::StringToArray1(pricesStr);
}

}  // namespace game
