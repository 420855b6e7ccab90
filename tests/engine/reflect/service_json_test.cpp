#include <gmock/gmock.h>

#include <clocale>

#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "support/comma_locale.h"

namespace engine {
namespace {

ENGINE_ENUM(Currency, Gold = 1, Diamond = 2);

// A record as a service sends it: an id past what a double holds, a text that may be absent or null, a
// list, maps keyed three ways and a nested record.
struct Wallet {
  ENGINE_RECORD(Wallet)
  int64_t id = 0;
  std::optional<std::string> owner{};
  int32_t level = 1;  // Keeps its default when the reply leaves it out.
  Currency currency = Currency::Gold;
  std::vector<std::string> tags{};
  OrderedMap<int, int> byDay{};
  OrderedMap<double, int> byRate{};
  OrderedMap<Currency, int> byCurrency{};
  std::optional<std::vector<int>> history{};
};

ENGINE_DESCRIBE(Wallet) {
  ENGINE_FIELDS(id, owner, level, currency, tags, byDay, byRate, byCurrency, history);
}

constexpr int64_t kBeyondDoubles = (int64_t{1} << 53) + 1;

Wallet Read(std::string_view body, Wallet into = {}) {
  EXPECT_TRUE(ReadJsonBody(body, &into, kValueOf<Wallet>, ServiceJsonOptions("wallet reply")));
  return into;
}

TEST(ServiceJson, ReadsMembersInAnyCaseOverDefaultsAndTellsAbsentFromNull) {
  const Wallet wallet = Read(R"({"ID": "9007199254740993", "Owner": null, "CURRENCY": 2, "unknown": {"x": 1},
                                 "tags": ["a", null, "b"], "History": [], "$type": "Some.Class, Lib"})");
  EXPECT_EQ(wallet.id, kBeyondDoubles);
  EXPECT_EQ(wallet.owner, std::nullopt);
  EXPECT_EQ(wallet.level, 1);
  EXPECT_EQ(wallet.currency, Currency::Diamond);
  EXPECT_THAT(wallet.tags, testing::ElementsAre("a", "b"));  // A null element never reaches the caller.
  EXPECT_EQ(wallet.history, std::vector<int>());             // Present and empty, not absent.

  Wallet earlier;
  earlier.owner = "kept";
  earlier.level = 5;
  const Wallet filled = Read(R"({"id": 9223372036854775807, "currency": 7})", earlier);
  EXPECT_EQ(filled.id, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(filled.owner, "kept");  // Absent: untouched.
  EXPECT_EQ(filled.level, 5);
  EXPECT_EQ(static_cast<int>(filled.currency), 7);  // A value without a name survives.
  EXPECT_EQ(Read(R"({"owner": null})", earlier).owner, std::nullopt);
}

TEST(ServiceJson, MapKeysReadAsIntegersNumbersOrNamesInTheInvariantFormWhateverTheLocale) {
  // A decimal comma must not turn "1.5" into 15.
  ASSERT_TRUE(testing_support::UseCommaLocale()) << "no locale with a decimal comma could be made";
  const Wallet wallet = Read(
      R"({"byDay": {"1": 5, "2": 7}, "byRate": {"1.5": 3, "-0.25": 4}, "byCurrency": {"diamond": 3, "1": 2}})");
  EXPECT_THAT(wallet.byDay, testing::ElementsAre(std::pair(1, 5), std::pair(2, 7)));
  EXPECT_THAT(wallet.byRate, testing::ElementsAre(std::pair(1.5, 3), std::pair(-0.25, 4)));
  EXPECT_THAT(wallet.byCurrency,
              testing::ElementsAre(std::pair(Currency::Diamond, 3), std::pair(Currency::Gold, 2)));
  EXPECT_THAT(ToJson(wallet, ServiceJsonWriteOptions()), testing::HasSubstr(R"("1.5": 3)"));
  std::setlocale(LC_ALL, "C");
}

TEST(ServiceJson, WritesTwoSpacesInOrderWithoutNullsAndEnumerationsAsNumbers) {
  Wallet wallet{.id = kBeyondDoubles, .currency = Currency::Diamond, .tags = {"x"}};
  wallet.byCurrency.insert_or_assign(Currency::Diamond, 3);
  wallet.byRate.insert_or_assign(0.5, 1);
  const std::string written = ToJson(wallet, ServiceJsonWriteOptions());
  EXPECT_EQ(written, R"({
  "id": 9007199254740993,
  "level": 1,
  "currency": 2,
  "tags": [
    "x"
  ],
  "byDay": {},
  "byRate": {
    "0.5": 1
  },
  "byCurrency": {
    "Diamond": 3
  }
})");
  JsonWriteOptions asText = ServiceJsonWriteOptions();
  asText.indent = false;
  asText.int64AsText = true;
  EXPECT_THAT(ToJson(wallet, asText), testing::StartsWith(R"({"id":"9007199254740993","level":1,)"));
  // What was written reads back the same.
  const Wallet back = Read(ToJson(wallet, asText));
  EXPECT_EQ(back.id, wallet.id);
  EXPECT_EQ(back.byRate, wallet.byRate);
  EXPECT_EQ(back.byCurrency, wallet.byCurrency);
}

// A reply's body is read no deeper than the engine's own reader reads: a member nested far deeper than any
// record is refused like malformed text, even one the record does not know.
TEST(ServiceJson, ABodyNestedTooDeeplyIsRefused) {
  const auto nested = [](int depth) {
    return R"({"other":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  EXPECT_TRUE(FromJsonBody<Wallet>(nested(150), ServiceJsonOptions("wallet reply")));
  EXPECT_THROW(FromJsonBody<Wallet>(nested(100'000), ServiceJsonOptions("wallet reply")), DataError);
}

TEST(ServiceJson, AnEmptyBodyOrNullIsNothingAndAMalformedOneIsLoggedWithoutItsText) {
  std::vector<std::string> logged;
  const ListenerId listener =
      OnLog().Subscribe([&](LogLevel, std::string_view message) { logged.emplace_back(message); });
  for (const std::string_view nothing : {"", "  \n", "null"}) {
    EXPECT_EQ(FromJsonBody<Wallet>(nothing, ServiceJsonOptions("wallet reply")), std::nullopt) << nothing;
  }
  EXPECT_TRUE(FromJsonBody<Wallet>("{}", ServiceJsonOptions("wallet reply")));
  EXPECT_TRUE(logged.empty());

  for (const std::string_view bad : {R"({"owner": "tok-secret-1)", R"({"level": "tok-secret-2"})",
                                     R"({"level": null})", R"(tok-secret-3)"}) {
    EXPECT_THROW(FromJsonBody<Wallet>(bad, ServiceJsonOptions("wallet reply")), DataError) << bad;
  }
  OnLog().Unsubscribe(listener);
  ASSERT_EQ(logged.size(), 4u);
  for (const std::string& line : logged) {
    EXPECT_THAT(line, testing::StartsWith("wallet reply"));
    EXPECT_THAT(line, testing::Not(testing::HasSubstr("tok-secret"))) << line;
  }
}

TEST(ServiceJson, ContentKeepsItsStricterRules) {
  Wallet wallet;
  EXPECT_THROW(FromJson(R"({"ID": 1})", wallet), DataError);  // Names are exact, and unknown ones fail.
  EXPECT_THROW(FromJson(R"({"id": "1"})", wallet), DataError);
  EXPECT_NO_THROW(FromJson(R"({"owner": null, "tags": null})", wallet));
  EXPECT_THAT(ToJson(wallet), testing::HasSubstr(R"("currency":"Gold")"));
}

}  // namespace
}  // namespace engine
