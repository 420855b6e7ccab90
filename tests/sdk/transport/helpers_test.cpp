// The service log, the time helpers and the JSON converters.
#include <gmock/gmock.h>

#include <clocale>

#include "engine/reflect/type.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/storage.h"
#include "sdk/transport/core/time_util.h"
#include "support/comma_locale.h"

namespace sdk {

// The field's own default, 0, differs from the fallback of 9 used below, so a result shows which
// of the two it came from.
struct JsonDefaultRecord {
  ENGINE_RECORD(JsonDefaultRecord)
  int level = 0;
};
ENGINE_DESCRIBE(JsonDefaultRecord) { ENGINE_FIELDS(level); }

namespace {

TEST(ConcreteLog, FindsEntriesByTextAndByTag) {
  ConcreteLog log;
  log.LogError("x", 5);
  log.Log("plain");
  log.LogWarning("tagged", "net");
  std::vector<std::string> found;
  EXPECT_TRUE(log.FindTagLog(5, found));
  EXPECT_EQ(found, std::vector<std::string>{"x"});
  EXPECT_TRUE(log.FindTagLog("", found));
  // The empty text tag matches the untagged entry, while "tagged" stays out because it carries
  // "net".
  EXPECT_EQ(found, (std::vector<std::string>{"x", "plain"}));
  EXPECT_FALSE(log.FindLog("absent", found));
  // Reading adds to the entries already held: "read" comes after the three logged here, and the
  // empty array that follows neither adds nor removes one.
  log.ReadLog(R"([{"logType":2,"Tag1":"","Tag2":-1,"data":"read","UnixTick":1}])");
  log.ReadLog("[]");
  EXPECT_EQ(log.GetAllLog(), (std::vector<std::string>{"x", "plain", "tagged", "read"}));
  log.ClearLog();
  EXPECT_TRUE(log.GetAllLog().empty());
}

TEST(TimeUtil, NamesSpansAsTheServiceShowsThem) {
  using std::chrono::seconds, std::chrono::minutes, std::chrono::hours;
  // One second short of a day is still hours, and the part of an hour is dropped: 86399 / 3600
  // gives 23.
  EXPECT_EQ(TimeUtil::GetTimeMaxUnitFromDay2Minute(86399), std::pair(TimeUnit::Hour, 23));
  EXPECT_EQ(TimeUtil::GetTimeMaxUnitFromDay2Minute(86400), std::pair(TimeUnit::Day, 1));
  // Less than a minute counts as one minute, but zero has no unit at all.
  EXPECT_EQ(TimeUtil::GetTimeMaxUnitFromDay2Minute(59), std::pair(TimeUnit::Minute, 1));
  EXPECT_EQ(TimeUtil::GetTimeMaxUnitFromDay2Minute(0), std::pair(TimeUnit::Invalid, 0));
  EXPECT_EQ(TimeUtil::GetTimeMaxUnitFromDay2MinuteStr(7200), "2小时");
  // The invalid unit of a zero span is still shown as text, as zero minutes.
  EXPECT_EQ(TimeUtil::GetTimeMaxUnitFromDay2MinuteStr(0), "0分钟");
  const auto span = [](auto length) { return std::chrono::duration_cast<TimeSpan>(length); };
  EXPECT_EQ(TimeUtil::ToReadableString(span(seconds(45))), "45秒");
  // 51 hours are 2 * 24 + 3, shown as two days and three hours.
  EXPECT_EQ(TimeUtil::ToReadableString(span(hours(51))), "2天3小时");
  // The 31 seconds do not show but lift the minutes from 10 to 11.
  EXPECT_EQ(TimeUtil::ToReadableString(span(minutes(10) + seconds(31))), "11分钟");
  // The minutes are rounded by themselves: 59 minutes and 40 seconds show as 60, and the hour
  // stays 1.
  EXPECT_EQ(TimeUtil::ToReadableString(span(hours(1) + minutes(59) + seconds(40))), "1小时60分钟");
}

TEST(TimeUtil, DaysAndNights) {
  const auto at = [](int hour, int minute) { return engine::DateTime::From({2024, 2, 28, hour, minute}); };
  // Night takes in 22:00 and ends just before 8:00, so both bounds are tried from either side.
  EXPECT_FALSE(TimeUtil::AtNight(at(21, 59)));
  EXPECT_TRUE(TimeUtil::AtNight(at(22, 0)));
  EXPECT_TRUE(TimeUtil::AtNight(at(7, 59)));
  EXPECT_FALSE(TimeUtil::AtNight(at(8, 0)));
  // The last tick of the day is one before the next midnight. 2024 is a leap year, so that
  // midnight belongs to 29 February.
  EXPECT_EQ(TimeUtil::EndOfDay(at(13, 5)).ticks, engine::DateTime::From({2024, 2, 29}).ticks - 1);
  // Days count from zero at 1 January 2000, so day 31 is 1 February.
  EXPECT_EQ(TimeUtil::Add2000_01_01Day(31).ToCalendar().month, 2);
  // The 23 hours into 3 January do not count as a further day.
  EXPECT_EQ(TimeUtil::Subtract2000_01_01Day(engine::DateTime::From({2000, 1, 3, 23})), 2);
}

// A text that does not read is logged and stands in as the default, with nothing thrown to the caller.
TEST(ConcreteJsonExtension, GivesTheDefaultForATextThatDoesNotRead) {
  JsonHelper::Instance().Inject(std::make_shared<ConcreteJson>());
  auto log = std::make_shared<ConcreteLog>();
  LogHelper::Instance().Init(log, true);
  EXPECT_EQ(ConcreteJsonExtension::ToJsonOrDefault<JsonDefaultRecord>(R"({"level": 4})", {.level = 9}).level,
            4);
  // The broken text gives the caller's 9, not the record's own 0.
  EXPECT_EQ(ConcreteJsonExtension::ToJsonOrDefault<JsonDefaultRecord>("{level", {.level = 9}).level, 9);
  // The single entry is from the broken text; the one that read well logged nothing.
  EXPECT_EQ(log->GetAllLog().size(), 1u);
}

ENGINE_ENUM(Currency, Coin = 0, Diamond = 1);

// Keys are read and written in the invariant form, whatever the locale says about decimal commas.
TEST(NumericDictionaryConverter, ReadsKeysInTheInvariantForm) {
  // Under a decimal comma, "1.5" must not read as 1 or 15, nor 1.5 be written "1,5".
  ASSERT_TRUE(testing_support::UseCommaLocale()) << "no locale with a decimal comma could be made";
  EXPECT_EQ(NumericDictionaryConverter::ParseKey<double>("1.5"), 1.5);
  EXPECT_EQ(NumericDictionaryConverter::ParseKey<double>("-0.25"), -0.25);
  EXPECT_EQ(NumericDictionaryConverter::WriteKey(1.5), "1.5");
  // The locale belongs to the whole process, so it is put back before the remaining checks and
  // later tests.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(NumericDictionaryConverter::ParseKey<int>("2"), 2);
  // An enum key reads by name, here in another case, or by number, and is written by its declared
  // name.
  EXPECT_EQ(NumericDictionaryConverter::ParseKey<Currency>("diamond"), Currency::Diamond);
  EXPECT_EQ(NumericDictionaryConverter::ParseKey<Currency>("1"), Currency::Diamond);
  EXPECT_EQ(NumericDictionaryConverter::WriteKey(Currency::Diamond), "Diamond");
  try {
    NumericDictionaryConverter::ParseKey<int>("x");
    ADD_FAILURE();
  } catch (const std::exception& error) {
    // Just the start of the message is fixed, up to the type's name.
    EXPECT_THAT(error.what(), testing::StartsWith("failed to parse json property x into "));
  }
  // The number is 2^53 + 1, the first whole number that a double cannot hold. Written as a string,
  // it keeps its last digit in readers that take JSON numbers as doubles.
  EXPECT_EQ(LongToStringConverter::Write(9007199254740993), "\"9007199254740993\"");
}

}  // namespace
}  // namespace sdk
