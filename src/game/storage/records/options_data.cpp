/*
 * Describes the stored options and looks one up: a stored value wins over the default of its
 * definition.
 */
#include "game/foundation/types/options_data.h"

#include "engine/reflect/type.h"
#include "game/input/bindings/input_setting.h"
#include "game/input/options/options.h"

namespace game {

ENGINE_DESCRIBE(OptionsData) {
  ENGINE_FIELD(values).Key(0);
  ENGINE_FIELD(inputBindings).Key(1);
}

// An item with neither gives a default-constructed value, not an error.
Options::ValueStruct OptionsData::GetValue(Item item) const {
  if (const Options::ValueStruct* stored = values.Find(item)) return *stored;
  const Options::ItemDefine* define = Options::GetDefine(item);
  return define ? define->defaultValue : Options::ValueStruct();
}

}  // namespace game
