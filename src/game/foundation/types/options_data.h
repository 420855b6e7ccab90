#pragma once

#include "game/foundation/types/option_value.h"

namespace game {

struct InputSettingSave;

// The options that the player has changed; the others answer their defaults. Setting one here neither applies
// nor saves it: Options::SetValue does both.
struct OptionsData {
  ENGINE_RECORD(OptionsData)
  using Item = Options::Item;

  bool HasValue(Item item) const { return values.contains(item); }
  Options::ValueStruct GetValue(Item item) const;
  void SetValue(Item item, Options::ValueStruct value) { values.insert_or_assign(item, std::move(value)); }

  bool GetBool(Item item) const { return GetValue(item).BoolValue(); }
  int GetInt(Item item) const { return GetValue(item).IntValue(); }
  float GetFloat(Item item) const { return GetValue(item).FloatValue(); }
  std::vector<float> GetFloatArray(Item item) const { return GetValue(item).FloatArrayValue(); }
  template <class E>
  E GetEnum(Item item) const {
    return GetValue(item).GetEnumValue<E>();
  }

  void SetBool(Item item, bool value) { SetValue(item, value); }
  void SetInt(Item item, int value) { SetValue(item, value); }
  void SetFloat(Item item, float value) { SetValue(item, value); }
  void SetFloatArray(Item item, const std::vector<float>& value) { SetValue(item, value); }
  template <class E>
  void SetEnum(Item item, E value) {
    SetValue(item, Options::ValueStruct::FromEnum(value));
  }

  OrderedMap<Item, Options::ValueStruct> values;
  std::shared_ptr<InputSettingSave> inputBindings;  // Null until bindings are first saved.
};

}  // namespace game
