// The table of user options: for each its default, its row on the options screen, and how a change takes
// effect. A value written through here is saved at once; for a plain read, UserDataManager::Options() will
// do.
#pragma once

#include "engine/platform/window.h"
#include "game/foundation/types/language.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/types/option_value.h"

namespace game {
struct OptionsData;
}

namespace game::Options {

inline constexpr int BgmVolumeMax = 10;
inline constexpr int SfxVolumeMax = 10;

// The kind of row that shows an option.
ENGINE_ENUM(RowType, None, Slider, Toggles, DropDown, Button);

struct OneSelection {
  MLString name;
  ValueStruct value;
  MLString comment{};
};

using Selections = std::vector<OneSelection>;

struct ItemDefine {
  using Getter = ValueStruct (*)(const ItemDefine&);
  using Setter = void (*)(const ItemDefine&, const ValueStruct&);

  ValueType valueType() const { return defaultValue.Type(); }
  ValueStruct GetValue() const { return fcGetValue ? fcGetValue(*this) : ValueStruct(); }
  void SetValue(const ValueStruct& value) const;

  Selections GetSelections() const { return fcGetSelections ? fcGetSelections() : staticSelections; }
  // Appends to the lists that are given, and answers the number of selections.
  int GetOptions(std::vector<MLString>* names, std::vector<ValueStruct>* values) const;
  // -1 when the present value is none of the selections.
  int GetSelectingIndexAndNames(std::vector<MLString>& names) const;
  void SetValueBySelectionIndex(int index) const;

  Item item = Item::None;
  MLString name{};
  RowType uiType = RowType::None;
  ValueStruct defaultValue{};
  ValueStruct minValue{};
  ValueStruct maxValue{};
  Getter fcGetValue = nullptr;
  Setter fcSetValue = nullptr;
  Selections staticSelections{};
  Selections (*fcGetSelections)() = nullptr;
};

// Null, with a warning, for an item that the table lacks.
const ItemDefine* GetDefine(Item item);
ValueStruct GetValue(Item item);
void SetValue(Item item, const ValueStruct& value);
// Whether the value is one that the item can take: a finite number within its range, or one of its choices.
bool IsInRange(const ItemDefine& define, const ValueStruct& value);
// What the options file holds outside those is forgotten, said in the log, and the file written without it.
void ForgetValuesOutOfRange(OptionsData& options);

ValueStruct DefaultGetValue(const ItemDefine& define);
void DefaultSetValue(const ItemDefine& define, const ValueStruct& value);

// The items' own getters and setters, which the table hands to their definitions. Each setter stores first
// and then acts, but for the language, which is switched first, and cloud saving, which lives only in the
// preferences.
void SetAudio(const ItemDefine& define, const ValueStruct& value);
ValueStruct GetLanguage(const ItemDefine& define);
void SetLanguage(const ItemDefine& define, const ValueStruct& value);
ValueStruct GetCloudSave(const ItemDefine& define);
void SetCloudSave(const ItemDefine& define, const ValueStruct& value);
void SetWindowMode(const ItemDefine& define, const ValueStruct& value);
void SetResolution(const ItemDefine& define, const ValueStruct& value);
void SetRefreshRate(const ItemDefine& define, const ValueStruct& value);
void SetVSync(const ItemDefine& define, const ValueStruct& value);
void SetBloodColor(const ItemDefine& define, const ValueStruct& value);
void SetMobileRefreshRate(const ItemDefine& define, const ValueStruct& value);

// On a desktop: lists the display's resolutions, then applies the stored resolution, window mode and vertical
// sync. Until one is chosen the game is a window of its own size.
void ApplyScreenSettings();
// On a phone: the stored frame rate.
void ApplyMobileRefreshRate();

Selections GetLanguageOptions();
Selections GetResolutionOptions();
Selections GetRefreshRateOptions();
Selections GetMobileRefreshRateOptions();

// From the numbering of early options files.
ScreenMode ConvertOldFullScreenMode(int oldValue);
LanguageCode ConvertOldLanguageSetting(int oldValue);

}  // namespace game::Options
