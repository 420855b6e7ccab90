/*
 * Plays the options table in Options against the stored options in UserDataManager, then checks
 * ValueStruct, the value that passes between them. Most table tests write through one side and
 * read through the other, so a wrong default, type or selection shows as a mismatch. Two helpers
 * turn log output and a row's selections into plain lists that can be compared whole. The tests of
 * ValueStruct and of the old numbers need no running menu and call the conversions directly.
 */
#include "game/input/options/options.h"

#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "engine/reflect/record.h"
#include "game/foundation/types/options_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using Options::Item;
using Options::ValueStruct;
using Options::ValueType;

class OptionsTable : public MenuTest {
 protected:
  // What the log received while the function ran.
  static std::vector<std::string> Logged(const std::function<void()>& run) {
    std::vector<std::string> logged;
    // The message arrives as a view that owns no text, so each one is copied into a string of its
    // own.
    const engine::ListenerId listener = engine::OnLog().Subscribe(
        [&](engine::LogLevel, std::string_view message) { logged.emplace_back(message); });
    run();
    // The listener writes to a local vector by reference, so it must be gone before this function
    // returns.
    engine::OnLog().Unsubscribe(listener);
    return logged;
  }

  // Gives the keys of the names, such as "ui/options/off", and not their text, so an expectation
  // does not hang on the language.
  static std::vector<std::string> Labels(Item item) {
    std::vector<std::string> labels;
    for (const Options::OneSelection& selection : Deref(Options::GetDefine(item)).GetSelections())
      labels.push_back(selection.name.Key());
    return labels;
  }
};

// An item that the table lacks is named in the warning, reads as nothing and takes nothing.
TEST_F(OptionsTable, AnItemWithoutDefinitionIsNamedAndReadsAsNothing) {
  // Looking up, reading and writing are each tried on a different item that has no definition, and
  // none of them may throw.
  const std::vector<std::string> logged = Logged([] {
    EXPECT_EQ(Options::GetDefine(Item::GraphicsLevel), nullptr);
    EXPECT_EQ(Options::GetValue(Item::MobileItemPopup), ValueStruct());
    Options::SetValue(Item::MouseRotate, true);
  });
  EXPECT_THAT(logged, testing::Contains("无Options.Item.GraphicsLevel的ItemDefine"));
  // Asked of the store itself: the table would answer nothing for this item even if the write had
  // slipped through.
  EXPECT_FALSE(UserDataManager::Options().HasValue(Item::MouseRotate));
}

// A fresh options file answers the table's defaults, each of its own type.
TEST_F(OptionsTable, AFreshFileAnswersTheDefaults) {
  EXPECT_EQ(Options::GetValue(Item::SfxVolume), ValueStruct(7));
  EXPECT_EQ(Options::GetValue(Item::UIItemPopup), ValueStruct::FromEnum(Options::UIItemPopupType::Brief));
  // Read past the table, straight from the store, which has to give the same defaults for items
  // never set.
  EXPECT_EQ(UserDataManager::Options().GetValue(Item::CameraScale), ValueStruct(1.5f));
  EXPECT_EQ(UserDataManager::Options().GetValue(Item::Resolution).Vector2IntValue(), Vec2i());
}

// What the file holds outside an item's range is forgotten at the start, and the item answers its default:
// a camera zoom of NaN would draw nothing at all. What is within range stays.
TEST_F(OptionsTable, AValueOutsideItsRangeInTheFileIsForgottenAtTheStart) {
  OptionsData& options = UserDataManager::Options();
  // NaN compares false with every bound, so a check that only asks whether a value is below the
  // minimum or above the maximum would let it through.
  options.SetFloat(Item::CameraScale, std::numeric_limits<float>::quiet_NaN());
  options.SetInt(Item::SfxVolume, 1'000'000'000);
  options.SetInt(Item::BgmVolume, -1);
  // The type is the right one here and only the number is out of range, so the type alone cannot
  // save a value.
  options.SetValue(Item::UITextSize, ValueStruct(99, ValueType::Enum));
  options.SetBool(Item::Fog, true);
  options.SetValue(Item::JoystickVibrate, ValueStruct(2));
  options.SetValue(Item::UIItemPopup, ValueStruct::FromEnum(Options::UIItemPopupType::Hide));
  ASSERT_TRUE(UserDataManager::SaveOptions());
  // With the values in memory gone, what is read after the load can only come from the file or
  // from the defaults.
  options.values.clear();

  const std::vector<std::string> logged = Logged(UserDataManager::LoadEssentialData);
  EXPECT_EQ(Options::GetValue(Item::CameraScale), ValueStruct(1.5f));
  EXPECT_EQ(Options::GetValue(Item::SfxVolume), ValueStruct(7));
  EXPECT_EQ(Options::GetValue(Item::BgmVolume), ValueStruct(7));
  EXPECT_EQ(Options::GetValue(Item::UITextSize), ValueStruct::FromEnum(Options::UITextSize::Auto));
  EXPECT_EQ(Options::GetValue(Item::Fog), ValueStruct(true));
  EXPECT_EQ(Options::GetValue(Item::JoystickVibrate), ValueStruct(2));
  EXPECT_EQ(Options::GetValue(Item::UIItemPopup), ValueStruct::FromEnum(Options::UIItemPopupType::Hide));
  EXPECT_THAT(logged, testing::Contains(testing::HasSubstr("CameraScale")));

  // Infinity is put to the range check directly, without a trip through the file.
  EXPECT_FALSE(Options::IsInRange(*Options::GetDefine(Item::CameraScale),
                                  ValueStruct(std::numeric_limits<float>::infinity())));
  // The second load sees the file as the first one left it. No warning about CameraScale now means
  // that the bad value was removed from the file too, and not just from memory.
  options.values.clear();
  EXPECT_THAT(Logged(UserDataManager::LoadEssentialData),
              testing::Not(testing::Contains(testing::HasSubstr("CameraScale"))))
      << "the file was written without them";
  EXPECT_EQ(Options::GetValue(Item::Fog), ValueStruct(true));
}

// A window mode chosen is stored and is the window's mode at once.
TEST_F(OptionsTable, AWindowModeIsStoredAndTakenAtOnce) {
  // Two modes in turn, so at least one pass has to change the window, whichever mode it started
  // in.
  for (const ScreenMode mode : {ScreenMode::MaximizedWindow, ScreenMode::Windowed}) {
    Options::SetValue(Item::WindowMode, ValueStruct::FromEnum(mode));
    EXPECT_EQ(UserDataManager::Options().GetValue(Item::WindowMode), ValueStruct::FromEnum(mode));
    EXPECT_EQ(Window::Mode(), mode);
  }
}

// Selections are matched by the whole value: a number of another type selects nothing.
TEST_F(OptionsTable, ASelectionMatchesOnlyAValueOfItsOwnType) {
  const Options::ItemDefine& vibrate = Deref(Options::GetDefine(Item::JoystickVibrate));
  std::vector<MLString> names;
  UserDataManager::Options().SetValue(Item::JoystickVibrate, 2);
  EXPECT_EQ(vibrate.GetSelectingIndexAndNames(names), 2);
  EXPECT_EQ(names.size(), 4u);
  // Equal to 2 as a number but held as a float, so no selection matches and the index is -1.
  UserDataManager::Options().SetValue(Item::JoystickVibrate, 2.0f);
  EXPECT_EQ(vibrate.GetSelectingIndexAndNames(names), -1);

  const Options::ItemDefine& flash = Deref(Options::GetDefine(Item::ScreenFlash));
  EXPECT_EQ(Labels(Item::ScreenFlash), (std::vector<std::string>{"ui/options/off", "ui/options/on"}));
  // The index counts selections in the order of the labels above: 0 is "off" and stores false, 1
  // is "on" and stores true.
  flash.SetValueBySelectionIndex(0);
  EXPECT_EQ(UserDataManager::Options().GetValue(Item::ScreenFlash), ValueStruct(false));
  flash.SetValueBySelectionIndex(1);
  // A boolean is carried as an integer, so true equals the number 1 marked as Bool.
  EXPECT_EQ(UserDataManager::Options().GetValue(Item::ScreenFlash), ValueStruct(1, ValueType::Bool));
}

// The lists keep the order in which the table gives them, not that of the values.
TEST_F(OptionsTable, SelectionsComeInTheTablesOrderAndOnlySomeExplain) {
  using Options::MobileLockTargetMode;
  std::vector<ValueStruct> values;
  Deref(Options::GetDefine(Item::MobileLockTarget)).GetOptions(nullptr, &values);
  EXPECT_EQ(values, (std::vector{ValueStruct::FromEnum(MobileLockTargetMode::AutoLock),
                                 ValueStruct::FromEnum(MobileLockTargetMode::AutoLockRange),
                                 ValueStruct::FromEnum(MobileLockTargetMode::Off)}));
  // Emptied between the calls, so the second list is compared alone whether GetOptions replaces or
  // appends.
  values.clear();
  Deref(Options::GetDefine(Item::BloodColor)).GetOptions(nullptr, &values);
  using enum Options::BloodColor;
  EXPECT_EQ(values, (std::vector{ValueStruct::FromEnum(Red), ValueStruct::FromEnum(Yellow),
                                 ValueStruct::FromEnum(Green), ValueStruct::FromEnum(Blue),
                                 ValueStruct::FromEnum(Grey), ValueStruct::FromEnum(Black)}));

  std::vector<bool> explained;
  for (const Options::OneSelection& selection : Deref(Options::GetDefine(Item::UIItemPopup)).GetSelections())
    explained.push_back(selection.comment.IsSet());
  EXPECT_EQ(explained, (std::vector{false, false, false, true}));
}

// The rows that open a screen hold no value; pressing one only says so in the log.
TEST_F(OptionsTable, AnActionRowHoldsNothingAndLogsTheClick) {
  const Options::ItemDefine& binding = Deref(Options::GetDefine(Item::OpenJoystickBinding));
  EXPECT_EQ(binding.GetValue(), ValueStruct());
  std::vector<MLString> names;
  EXPECT_EQ(binding.GetSelectingIndexAndNames(names), -1);
  // Compared whole and not with Contains: the press must log this one message and nothing else.
  EXPECT_EQ(Logged([&] { binding.SetValue({}); }), std::vector<std::string>{"Click"});
  EXPECT_FALSE(UserDataManager::Options().HasValue(Item::OpenJoystickBinding));
}

// Sizes and lists travel as text, and read back as they went.
TEST(OptionValue, SizesAndListsTravelAsText) {
  const ValueStruct size(Vec2i(1920, 1080));
  EXPECT_EQ(size.StringValue(), "1920,1080");
  EXPECT_EQ(size.Vector2IntValue(), Vec2i(1920, 1080));
  // A size needs both numbers. A lone "1920" reads as the zero size, not as a width with no
  // height.
  EXPECT_EQ(ValueStruct(std::string("1920"), ValueType::Vector2Int).Vector2IntValue(), Vec2i());

  const std::vector<float> list{0.5f, -3, 12.25f};
  EXPECT_EQ(ValueStruct(list).StringValue(), "0.5,-3,12.25");
  EXPECT_EQ(ValueStruct(list).FloatArrayValue(), list);
  EXPECT_EQ(ValueStruct(std::vector<float>()).StringValue(), "");
  EXPECT_TRUE(ValueStruct(std::vector<float>()).FloatArrayValue().empty());
  // A part that is no number reads as 0 and keeps its place, so the 2 behind it is still the third
  // element.
  EXPECT_EQ(ValueStruct(std::string("1,x,2"), ValueType::FloatArray).FloatArrayValue(),
            (std::vector<float>{1, 0, 2}));
}

// Stored, a value is its two types and then only the part that carries it.
TEST(OptionValue, IsStoredAsItsTypesAndTheCarryingPart) {
  using Options::ValueSerializeType;
  struct Case {
    const char* what;
    ValueStruct value;
    Bytes stored;
  };
  // The first byte is the ValueType and the second the ValueSerializeType. The integer 7 gives 1,
  // 1, 7; a boolean has its own first byte but shares the second with the integer, as both travel
  // as a number. The last case is given 5, 2 and "x", yet stores none of them, because its second
  // type names no part.
  const Case cases[] = {
      {"an integer", ValueStruct(7), {1, 1, 7}},
      {"a boolean", ValueStruct(true), {11, 1, 1}},
      {"a string that is null",
       ValueStruct(ValueType::String, ValueSerializeType::String, 0, 0, std::nullopt),
       {3, 3, 0xc0}},
      {"a float", ValueStruct(1.5f), {2, 2, 0xca, 0x3f, 0xc0, 0, 0}},
      {"no carrying part", ValueStruct(ValueType::Int, ValueSerializeType::None, 5, 2, "x"), {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EncodeRecord(c.value), c.stored);
  }
  // Parts that were not stored come back as zeros and a null string, so a value with no carrying
  // part does not survive the round trip whole.
  EXPECT_EQ(DecodeRecord<ValueStruct>(Bytes{1, 0}),
            ValueStruct(ValueType::Int, ValueSerializeType::None, 0, 0, std::nullopt));
  // Null must come back as null and not turn into an empty string.
  EXPECT_EQ(DecodeRecord<ValueStruct>(Bytes{3, 3, 0xc0}),
            ValueStruct(ValueType::String, ValueSerializeType::String, 0, 0, std::nullopt));
}

// The inputs are bare numbers because they belong to the old numbering, not to the present enums.
// A language number may convert to Unknown, as 11 does, so a caller has to be ready for that
// answer.
TEST(OptionValue, OldNumbersConvert) {
  EXPECT_EQ(Options::ConvertOldFullScreenMode(0), ScreenMode::FullScreenWindow);
  EXPECT_EQ(Options::ConvertOldFullScreenMode(5), ScreenMode::Windowed);
  EXPECT_EQ(Options::ConvertOldLanguageSetting(2), LanguageCode::ChineseSimplified);
  EXPECT_EQ(Options::ConvertOldLanguageSetting(11), LanguageCode::Unknown);
}

}  // namespace
}  // namespace game
