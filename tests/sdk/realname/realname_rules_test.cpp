// The real-name rules that need no service: the local checks of both entry forms and the identity numbers
// they accept, the ages that the rules derive (never wrapping round for a birth date in the future), the
// distribution's policy rows and the built-in tables, and the encrypted cache files with their expiry.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/core/clock.h"
#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/util/crypt_util.h"
#include "sdk/realname/anti_addiction_policies.h"
#include "sdk/realname/info_sources.h"
#include "sdk/realname/realname_cache_manager.h"
#include "sdk/realname/realname_config_manager.h"
#include "sdk/realname/realname_utils.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/realname/verification_policies.h"
#include "sdk/transport/core/log_helper.h"
#include "support/engine_test.h"

namespace sdk::realname {
namespace {

using testing::HasSubstr;
using testing::Not;

DateTimeOffset Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DateTimeOffset::FromUtc(engine::DateTime::From(
      {.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second}));
}

int64_t UnixOf(int year, int month, int day) { return Utc(year, month, day).Utc().UnixSeconds(); }

class RealNameRulesTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), true);
    LogHelper::IsShowLog = true;
    RealNameConfigManager::UseGameConfig(&config);
  }
  void TearDown() override {
    RealNameConfigManager::UseGameConfig(nullptr);
    EngineTest::TearDown();
  }

  // The server's clock at that moment.
  static void ClockAt(DateTimeOffset now) { ServerTimePoller::Instance().SetServerTime(now); }

  static LaunchSetRealNameViewResult VietnamForm() {
    return {.Name = "Nguyen Van An",
            .IdCardNumber = "001204000123",
            .PhoneNumber = "0912345678",
            .Email = "an@example.vn",
            .Address = "12 Hang Bai, Ha Noi",
            .Type = "1",
            .BirthDay = "5",
            .BirthMonth = "3",
            .BirthYear = "2001",
            .ApprovalDateDay = "1",
            .ApprovalDateMonth = "6",
            .ApprovalDateYear = "2021",
            .ApprovalAuthPlace = "Cuc Canh sat"};
  }

  GameConfig config{};
};

// Every identity number that the forms meet, in one table: the Vietnamese citizen and old identity numbers
// by their province codes and prefixes, other lengths, the phone that is checked first, and the China form,
// which takes any number and a name of blanks as typed.
TEST_F(RealNameRulesTest, IdentityNumbersAsOneTable) {
  struct Case {
    std::string id, phone;
    bool passes;
    std::string raw;
  };
  const std::vector<Case> cases = {
      {"001204000123", "0912345678", true, ""},                                    // province 001
      {"096204000123", "0912345678", true, ""},                                    // the last province
      {"000204000123", "0912345678", false, "The CCCD Format Is Invalid"},         // province 000
      {"097204000123", "0912345678", false, "The CCCD Format Is Invalid"},         // 097 and above
      {"095123456", "0912345678", true, ""},                                       // old number, "095"
      {"280123456", "0912345678", true, ""},                                       // "280" under "2"
      {"282123456", "0912345678", false, "The CMND Format Is Invalid"},            // no "282", no "28"
      {"093123456", "0912345678", false, "The CMND Format Is Invalid"},            // no "093" under "0"
      {"412345678", "0912345678", false, "The CMND Format Is Invalid"},            // no list for "4"
      {"12345678901", "0912345678", false, "The IdCardNumber Format Is Invalid"},  // 11 digits
      {"00120400012A", "0912345678", false, "The IdCardNumber Format Is Invalid"},
      {"000204000123", "091234567", false, "The PhoneNumber Format Is Invalid"},  // the phone comes first
      {"000204000123", "09123456789", false, "The PhoneNumber Format Is Invalid"},
  };
  RealNameVerificationPolicy_Vietnam vietnam;
  for (const Case& c : cases) {
    LaunchSetRealNameViewResult form = VietnamForm();
    form.IdCardNumber = c.id;
    form.PhoneNumber = c.phone;
    const PreCheckRealNameInfo checked = vietnam.PreCheck(form);
    EXPECT_EQ(checked.IsOk(), c.passes) << c.id << " " << c.phone;
    if (!c.passes) {
      EXPECT_EQ(checked.Error.RawMessage, c.raw) << c.id;
      EXPECT_EQ(checked.Error.StatusCode, 1001);
    }
  }

  RealNameVerificationPolicy_VelkaroServer china;
  EXPECT_TRUE(china.PreCheck({.Name = "   ", .IdCardNumber = "11010519491231002X", .Type = "0"}).IsOk());
  // The service judges the number: a short one, or one with a wrong last digit, goes to it as typed.
  for (const std::string number : {"11010519900101002", "110105199001010021", "110105 19491231 002x"}) {
    const PreCheckRealNameInfo checked =
        china.PreCheck({.Name = "王芳", .IdCardNumber = number, .Type = "0"});
    ASSERT_TRUE(checked.IsOk()) << number;
    EXPECT_EQ(checked.Data.IdCardNumber, number);
  }
  EXPECT_EQ(china.PreCheck({.Name = "", .IdCardNumber = "1", .Type = "0"}).Error.RawMessage,
            "The Name Can Not Be Empty");
  EXPECT_EQ(china.PreCheck({.Name = "a", .IdCardNumber = "", .Type = "0"}).Error.LocalizationMessage,
            "身份证不能为空");
  LaunchSetRealNameViewResult blankName = VietnamForm();
  blankName.Name = "   ";
  EXPECT_EQ(vietnam.PreCheck(blankName).Error.RawMessage, "The Name Can Not Be Empty");
}

TEST_F(RealNameRulesTest, DatesOfTheVietnameseFormMustExist) {
  struct Case {
    std::string year, month, day;
    bool ok;
  };
  ExpectError("the date does not exist");
  for (const Case& c : std::vector<Case>{{"2005", "2", "30", false},
                                         {"", "2", "3", false},
                                         {"20x5", "2", "3", false},
                                         {"2024", "2", "29", true},
                                         {"2023", "2", "29", false},
                                         {" 2001 ", "+3", "5.0", true},
                                         {"2001", "13", "1", false}}) {
    EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix(c.year, c.month, c.day).first, c.ok)
        << c.year << "-" << c.month << "-" << c.day;
  }
  const auto [ok, unix] = RealNameVerificationPolicy_Vietnam::GetUnix("2001", "3", "5");
  ASSERT_TRUE(ok);
  EXPECT_EQ(engine::Clock::ToLocal(engine::DateTime::FromUnixSeconds(unix)).Format("yyyy-MM-dd HH:mm"),
            "2001-03-05 00:00");

  LaunchSetRealNameViewResult form = VietnamForm();
  form.BirthYear = "";
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam().PreCheck(form).Error.RawMessage, "The BirthDate Is Invalid");
}

// Ages at China's and Vietnam's midnight, and birth dates in the future, which must never count as adults.
TEST_F(RealNameRulesTest, AgesTurnAtLocalMidnightAndAFutureBirthIsNoAdult) {
  AntiAddictionPolicy_ChinaMainLand china;
  AntiAddictionPolicy_Vietnam vietnam;
  const int64_t born = UnixOf(2006, 3, 1) - 8 * 3600;  // 2006-03-01 00:00 in China
  ClockAt(Utc(2024, 2, 29, 15, 59, 59));               // 2024-02-29 23:59:59 in China
  EXPECT_EQ(china.GetAge(born), 17u);
  ClockAt(Utc(2024, 2, 29, 16));  // 2024-03-01 00:00 in China
  EXPECT_EQ(china.GetAge(born), 18u);
  const int64_t bornInVietnam = UnixOf(2006, 3, 1) - 7 * 3600;
  EXPECT_EQ(vietnam.GetAge(bornInVietnam), 17u);  // 23:00 in Vietnam
  ClockAt(Utc(2024, 2, 29, 17));
  EXPECT_EQ(vietnam.GetAge(bornInVietnam), 18u);

  ClockAt(Utc(2024, 6, 1));
  EXPECT_EQ(china.GetAge(UnixOf(2030, 1, 1)), 0u);
  EXPECT_FALSE(china.IsAdult(china.GetAge(UnixOf(2030, 1, 1))));
  EXPECT_EQ(vietnam.GetAge(UnixOf(2090, 1, 1)), 0u);
  // Century digits 4 to 9 put the birth in a later century.
  EXPECT_EQ(vietnam.GetAgeByCCCD("001404000123"), 0u);
  EXPECT_EQ(vietnam.GetAgeByCCCD("001207000123"), 17u);  // born 2007
  EXPECT_EQ(vietnam.GetAgeByCCCD("001099000123"), 25u);  // born 1999
  EXPECT_EQ(RealNameUtils::GetAgeByUnixSeconds(-5, Utc(2024, 1, 1), 0), 0u);
}

TEST_F(RealNameRulesTest, PolicyRowsAndBuiltInTables) {
  RealNameConfigManager& manager = RealNameConfigManager::Instance();
  EXPECT_FALSE(manager.IsRealNameEnabled());  // no sections at all: the features are off
  EXPECT_EQ(manager.GetRealNameCacheDays(), 7);
  EXPECT_TRUE(manager.UseTiaoXiu());
  EXPECT_TRUE(manager.UseStrictMode());

  config.Distro.Name = "vn-build";
  config.Distro.RealNameChannelConfig = RealNameChannelConfig{
      .isEnabled = true,
      .relationConfig = {{UniversalSdkType::Guest, RealNameSourcePolicy::VelkaroServerVietnam,
                          RealNameCheckPolicy::LocalClientVietnam},
                         {UniversalSdkType::Guest, RealNameSourcePolicy::VelkaroServer,
                          RealNameCheckPolicy::VelkaroServerChina},
                         {UniversalSdkType::Email, RealNameSourcePolicy::VelkaroServer,
                          RealNameCheckPolicy::VelkaroServerVietnam}}};
  EXPECT_EQ(manager.GetRealNameInfoSourcePolicy(UniversalSdkType::Guest)->Tag(), "Vietnam");  // the first row
  EXPECT_TRUE(dynamic_cast<RealNameVerificationPolicy_Vietnam*>(
      manager.GetRealNameVerifyPolicy(UniversalSdkType::Guest).get()));
  EXPECT_TRUE(dynamic_cast<RealNameVerificationPolicy_Vietnam*>(
      manager.GetRealNameVerifyPolicy(UniversalSdkType::Email).get()));
  try {
    manager.GetAntiAddictionPolicy(UniversalSdkType::Guest);
    ADD_FAILURE() << "a login kind without a row has no policy";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("当前执行的渠道配置名称为：vn-build,当前登录类型为：Guest"));
  }

  auto listed = [](const std::vector<DateTimeOffset>& days, int month, int day) {
    for (const DateTimeOffset& entry : days) {
      const auto date = RealNameUtils::At(entry, kChinaOffsetMinutes).Local().ToCalendar();
      if (date.month == month && date.day == day && date.hour == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(listed(manager.TiaoXiuDays, 2, 13));
  EXPECT_FALSE(listed(manager.Holidays, 2, 13));
  EXPECT_TRUE(listed(manager.WorkDays, 2, 4));
  EXPECT_EQ(manager.TiaoXiuDays.size(), 16u);
  EXPECT_EQ(manager.Holidays.size(), 11u);
  EXPECT_EQ(manager.WorkDays.size(), 8u);
  EXPECT_TRUE(RealNameUtils::IsWeekendInChina(Utc(2024, 2, 29, 16)));  // Thursday 16:00 UTC is Friday
  EXPECT_FALSE(RealNameUtils::IsWeekendInChina(Utc(2024, 2, 29, 15, 59, 59)));
}

// The cache files: both players kept, nothing of them readable in the file, a file under another key read as
// none and replaced whole, a newer version ignored, and expiry exactly at the configured days.
TEST_F(RealNameRulesTest, CacheFilesAreEncryptedKeepEveryPlayerAndExpire) {
  config.Distro.RealNameChannelConfig = RealNameChannelConfig{.isEnabled = true, .cacheTtl = 7};
  const DateTimeOffset saved = Utc(2024, 5, 1, 12);
  ClockAt(saved);
  RealNameInfoSourcePolicy_VelkaroServer source;
  source.SetCacheRealNameInfo({.Uid = "100001",
                               .Name = "李小龙",
                               .IdCardNumber = "11010519491231002X",
                               .BirthDateUnixTime = UnixOf(2010, 7, 20)});
  source.SetCacheRealNameInfo({.Uid = "100002", .Name = "王芳", .BirthDateUnixTime = UnixOf(1990, 1, 2)});
  source.SetCacheRealNameInfo({.Uid = "100001", .Name = "李小龙", .BirthDateUnixTime = UnixOf(2010, 7, 21)});

  const std::string path = source.RealNameCachePath();
  std::ifstream in(path, std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_THAT(raw, Not(HasSubstr("李小龙")));
  EXPECT_THAT(raw, Not(HasSubstr("100001")));
  EXPECT_THAT(raw, Not(HasSubstr("11010519491231002X")));
  EXPECT_THAT(raw, Not(HasSubstr(std::to_string(UnixOf(2010, 7, 21)))));
  const std::string plain = CryptUtil::DecryptDES(raw, KitSettings::Get().realNameCacheKey);
  EXPECT_THAT(plain, HasSubstr("\"DataFrom\": \"VelkaroServer\""));
  EXPECT_THAT(plain, Not(HasSubstr("11010519491231002X")));  // the identity number is never cached
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::group_read,
            std::filesystem::perms::none);

  const auto a = source.GetCachedRealNameInfo("100001", false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->BirthDateUnixTime, UnixOf(2010, 7, 21));  // the second save replaced only this player
  EXPECT_TRUE(source.GetCachedRealNameInfo("100002", false));

  ClockAt(RealNameUtils::FromUnix(saved.Utc().UnixSeconds() + 7 * 86400));
  EXPECT_TRUE(source.GetCachedRealNameInfo("100001", false));  // exactly seven days: still good
  ClockAt(RealNameUtils::FromUnix(saved.Utc().UnixSeconds() + 7 * 86400 + 1));
  EXPECT_FALSE(source.GetCachedRealNameInfo("100001", false));
  EXPECT_TRUE(source.GetCachedRealNameInfo("100001", true));

  RealNameCacheManager& cache = RealNameCacheManager::Instance();
  RealNameCacheDataItem newer = *cache.LoadRealNameCacheDataByUid("100002", path);
  newer.Version = "5";
  cache.SaveRealNameCacheData(newer, path);
  EXPECT_FALSE(source.GetCachedRealNameInfo("100002", true));
  EXPECT_TRUE(cache.LoadRealNameCacheDataByUid("100002", path));  // ignored, not removed

  {
    std::ofstream out(path, std::ios::trunc);
    out << CryptUtil::EncryptDES(R"({"Datas": {"100001": null}})", KitSettings::Get().realNameCacheKey);
  }
  ExpectError("RealNameCacheDataItem is null, but uid key exist in cache data");
  EXPECT_FALSE(cache.LoadRealNameCacheDataByUid("100001", path));

  {
    std::ofstream out(path, std::ios::trunc);
    out << CryptUtil::EncryptDES(plain, "another");
  }
  ExpectError(path);
  EXPECT_FALSE(cache.LoadRealNameCacheData(path));
  source.SetCacheRealNameInfo({.Uid = "100003", .Name = "张伟", .BirthDateUnixTime = 0});
  const auto rewritten = cache.LoadRealNameCacheData(path);
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->Datas.size(), 1u);
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    EXPECT_EQ(entry.path(), std::filesystem::path(path)) << "a temporary file was left behind";

  // Settings without the cache's key: the loads find nothing and say why, and never throw.
  KitSettings keyless = KitSettings::Get();
  keyless.realNameCacheKey.clear();
  KitSettings::Use(keyless);
  ExpectError("no real-name cache key");
  EXPECT_FALSE(cache.LoadRealNameCacheData(path));
  EXPECT_FALSE(cache.LoadRealNameCacheDataByUid("100003", path));
}

}  // namespace
}  // namespace sdk::realname
