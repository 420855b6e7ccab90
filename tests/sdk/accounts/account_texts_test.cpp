// The account package's vocabulary: the services' codes as login codes with their texts, ban details, the
// legacy codes' built-in texts, the term table in both languages, the language codes and cultures, and the
// distribution's adjustments before the boot.
#include <gmock/gmock.h>

#include "engine/reflect/json.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/concrete_localization.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/login_result.h"
#include "sdk/accounts/password_auth_service.h"
#include "sdk/accounts/user_auth_extensions.h"
#include "support/engine_test.h"

namespace sdk::accounts {
namespace {

using engine::EngineTest;

// Checks how service codes, legacy codes and term keys become the texts a player reads, and how
// the builder rewrites a parsed distribution. Texts come from one process-wide front, reached
// through Localization::Instance(). A test either leaves it without a provider and sees its
// defaults, or injects one and then sets the language on the front. Because the front outlives a
// test, the fixture resets it in teardown, so that no provider or language carries over into a
// test that expects the defaults. The builder test uses no texts: it parses small JSON
// distributions and compares the configuration before and after adjustment.
class AccountTextsTest : public EngineTest {
 protected:
  void TearDown() override {
    Localization::Instance().Reset();
    EngineTest::TearDown();
  }
};

TEST_F(AccountTextsTest, TheServicesCodesBecomeLoginCodes) {
  using enum LoginErrorCode;
  // Zero is no success here: it becomes UserNotExists, as 2 does. Large numbers are not one range
  // either: 100 and 100015 are InternalError, while 10005 is UnExpectError and 10004 has a login
  // code of its own.
  const std::pair<int, LoginErrorCode> cases[] = {
      {0, UserNotExists},
      {2, UserNotExists},
      {1, InvalidArgument},
      {3, UnExpectError},
      {4, ServiceUnavailable},
      {5, CloseServices},
      {30, NetworkUnavailable},
      {32, NetworkUnavailable},
      {31, Timeout},
      {33, UnExpectError},
      {-1, UnExpectError},
      {100, InternalError},
      {100015, InternalError},
      {10005, UnExpectError},
      {10014, UnExpectError},
      {10015, UnExpectError},
      {10004, PlayerHasBeenBanned},
      {10018, AccountDeactivating},
      {10017, DistroNewPlayerNotAllowed},
  };
  // The service code is streamed into the failure message, because one assertion serves the whole
  // table and would not otherwise name the row.
  for (const auto& [service, login] : cases) EXPECT_EQ(ToLoginErrorCode(service), login) << service;
}

TEST_F(AccountTextsTest, AFailureTakesTheServicesLocalizedDetailEvenWhenEmpty) {
  // Builds a refusal in which only the service code and the optional details vary, so a difference
  // in the resulting text can come from nothing else.
  const auto refusal = [](int code, std::optional<engine::OrderedMap<std::string, std::string>> details) {
    return ApiException("refused", 400, std::nullopt, std::nullopt,
                        ErrorResponse{.Error = code, .Errordetails = details}, nullptr);
  };
  // With no details at all, the text is the built-in one for the code. No provider is injected yet
  // at this point.
  EXPECT_EQ(UserAuthExtensions::ToLoginFailure(refusal(10001, std::nullopt), nullptr).Description,
            "账号或密码错误");
  // The presence of "localizedDetail" decides, not its content: an empty value is taken as it is,
  // and the built-in ban text does not replace it.
  const LoginFailure empty = UserAuthExtensions::ToLoginFailure(
      refusal(10004, engine::OrderedMap<std::string, std::string>{{"localizedDetail", ""}}), nullptr);
  EXPECT_EQ(empty.Error, LoginErrorCode::PlayerHasBeenBanned);
  EXPECT_EQ(empty.Description, "");
  // Injected only now, so the checks above run on the built-in texts and those below on the term
  // table.
  Localization::Instance().Inject(std::make_shared<ConcreteLocalization>());
  Localization::Instance().SetCurrentLanguage("Chinese");
  // Cancelled gets the general unknown-error text.
  EXPECT_EQ(LoginErrorCodeExtension::Localize(LoginErrorCode::Cancelled), "未知错误");
  EXPECT_EQ(LoginErrorCodeExtension::Localize(LoginErrorCode::CloseServices), "服务已停止");
  // A closed test and stopped services are told in the service's fixed words, whatever the language.
  Localization::Instance().SetCurrentLanguage("English");
  const std::pair<LoginErrorCode, const char*> fixed[] = {
      {LoginErrorCode::PlayerBetaAccessNotAvailable, "该账号无测试资格"},
      {LoginErrorCode::PlayerBetaAccessExpired, "测试已结束"},
      {LoginErrorCode::PlayerBetaAccessNotStarted, "游戏暂未开启"},
      {LoginErrorCode::CloseServices, "服务已停止"},
  };
  for (const auto& [code, text] : fixed) EXPECT_EQ(LoginErrorCodeExtension::Localize(code), text);
  // This text does follow the language, which proves that the switch to English took effect and
  // that the Chinese words above are fixed by their codes.
  EXPECT_EQ(LoginErrorCodeExtension::Localize(LoginErrorCode::Unauthenticated), "Wrong account or password");
}

TEST_F(AccountTextsTest, BanDetailsMarkTheUserAndABrokenOneFails) {
  User user;
  user.Id = 7;
  // Null details still mean a ban. The remaining time becomes -1 for "not told", and the id stays
  // 7.
  UserAuthExtensions::HandleBanInfo(user, nullptr);
  EXPECT_TRUE(user.Banned);
  EXPECT_EQ(user.RemainingBanTime, -1);
  EXPECT_EQ(user.Id, 7);
  // The details carry numbers as strings. "3600" is parsed into the remaining time, and "42"
  // replaces the id 7 set above.
  const engine::OrderedMap<std::string, std::string> details{{"timeLeft", "3600"}, {"uid", "42"}};
  UserAuthExtensions::HandleBanInfo(user, &details);
  EXPECT_EQ(user.RemainingBanTime, 3600);
  EXPECT_EQ(user.Id, 42);
  const engine::OrderedMap<std::string, std::string> broken{{"timeLeft", "soon"}};
  // A time that is no number must fail loudly; read as zero, it would look like a ban that has run
  // out.
  EXPECT_THROW(UserAuthExtensions::HandleBanInfo(user, &broken), std::invalid_argument);

  // TryParse answers twice, by its result and by filling the optional. On unreadable input both
  // must say no, so the optional stays empty.
  std::optional<GatewayException> gateway;
  EXPECT_FALSE(GatewayException::TryParse("not json", gateway));
  EXPECT_FALSE(gateway);
  // ASSERT and not EXPECT, because the next check dereferences the optional.
  ASSERT_TRUE(
      GatewayException::TryParse(R"({"ok": false, "errorCode": 10007, "message": "taken"})", gateway));
  EXPECT_EQ(gateway->ErrorCode, GatewayErrorCode::AlreadyExists);
}

TEST_F(AccountTextsTest, LegacyCodesLanguagesAndCulturesWithoutAProvider) {
  EXPECT_EQ(ErrCodeLocalize::GetMessage(LegacyErrCode::Passwd_err), "您输入的密码有误, 请重新尝试");
  EXPECT_EQ(ErrCodeLocalize::GetMessage(LegacyErrCode::Banned), "操作频繁，请稍后再试");
  // A code without a built-in text falls back to its enumerator's name, and a number without an
  // enumerator, such as 153 below, to its digits.
  EXPECT_EQ(ErrCodeLocalize::GetMessage(LegacyErrCode::NRIC_not_match), "NRIC_not_match");
  EXPECT_EQ(ErrCodeLocalize::GetMessage(static_cast<LegacyErrCode>(153)), "153");

  // Names match without regard to case. An unknown name falls back to En, and a string of digits
  // is accepted as well: "3" gives Jp and not the fallback.
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage("chinesetraditional"), ServerLanguage::Zh_Hant);
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage("Klingon"), ServerLanguage::En);
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage("3"), ServerLanguage::Jp);
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage(ClientLanguage::Portuguese), ServerLanguage::Pt_Br);

  Localization& texts = Localization::Instance();
  // Without a provider the front hands back the caller's default, reports an empty language and
  // uses the en-US culture.
  EXPECT_EQ(texts.GetNetLocalization("cloudsave/login_error", "登录失败"), "登录失败");
  EXPECT_EQ(texts.CurrentLanguage(), "");
  EXPECT_EQ(texts.GetCultureFromCurrentLanguage().Name, "en-US");

  // A failure's text with the unknown error after it: a half-width colon and no blank.
  EXPECT_EQ(PasswordAuthService::SuffixedText("cloudsave/change_password_fail", "重置密码失败"),
            "重置密码失败:" + PasswordAuthService::UnknownErrorText());
}

// Records the order in which the front hooks and unhooks its providers.
class RecordingProvider final : public ILocalizationAccount {
 public:
  // The list is taken by reference, so that several providers write into one sequence and the
  // order between them can be seen.
  RecordingProvider(std::string name, std::vector<std::string>& calls)
      : name(std::move(name)), calls(calls) {}
  // Differs from the front's own empty language, so a Portuguese culture can only come from this
  // provider.
  std::string CurrentLanguage() const override { return "Portuguese"; }
  void SetCurrentLanguage(const std::string&) override {}
  // Returns the provider's name for whatever key, which tells which provider answered.
  std::string GetNetLocalization(const std::string&, const std::string&, const std::string&) override {
    return name;
  }
  std::string GetErrorCodeLocalization(LegacyErrCode, const std::string&) override { return name; }
  void InjectEvent() override { calls.push_back("inject " + name); }
  void RemoveEvent() override { calls.push_back("remove " + name); }

 private:
  std::string name;
  std::vector<std::string>& calls;
};

TEST_F(AccountTextsTest, AnInjectedProviderReplacesTheOneBefore) {
  std::vector<std::string> calls;
  Localization& texts = Localization::Instance();
  texts.Inject(std::make_shared<RecordingProvider>("first", calls));
  texts.Inject(std::make_shared<RecordingProvider>("second", calls));
  // The old provider is unhooked before the new one is hooked, so the two are never attached at
  // the same time.
  EXPECT_THAT(calls, testing::ElementsAre("inject first", "remove first", "inject second"));
  EXPECT_EQ(texts.GetNetLocalization("any", "default"), "second");
  // The culture for Portuguese is pt-PT, although the server language for the same client language
  // is Pt_Br; the two mappings are separate.
  EXPECT_EQ(texts.GetCultureFromCurrentLanguage().Name, "pt-PT");
}

TEST_F(AccountTextsTest, TheTermTableServesBothLanguagesAndErrorTextsFallBackInOrder) {
  Localization& texts = Localization::Instance();
  texts.Inject(std::make_shared<ConcreteLocalization>());
  int relocalized = 0;
  // The handler refers to a local counter while the front lives on, so the id is kept and the
  // handler is unsubscribed before the test ends.
  const auto id = texts.OnLocalizeEvent.Subscribe([&] { ++relocalized; });
  texts.SetCurrentLanguage("Chinese");
  EXPECT_EQ(texts.GetNetLocalization("cloudsave/login_success", ""), "登录成功");
  texts.SetCurrentLanguage("English");
  EXPECT_EQ(texts.GetNetLocalization("cloudsave/login_success", ""), "Signed in");
  // The form with three arguments names its language and overrides the current one, which is
  // English here.
  EXPECT_EQ(texts.GetNetLocalization("cloudsave/login_success", "Chinese", ""), "登录成功");
  EXPECT_EQ(texts.GetNetLocalization("cloudsave/no_such_term", "fallback"), "fallback");
  // A language the tables lack has no translation: the caller's default is the text, whatever the current
  // language.
  const std::string vietnamese =
      "Bạn đã đạt giới hạn 180 phút một ngày chơi game, không thể tiếp tục trò chơi.";
  EXPECT_EQ(texts.GetNetLocalization("realname/vn_play_time_limit_180_minutes", "Vietnamese", vietnamese),
            vietnamese);
  texts.SetCurrentLanguage("Chinese");
  EXPECT_EQ(texts.GetNetLocalization("realname/vn_play_time_limit_180_minutes", "Vietnamese", vietnamese),
            vietnamese);
  EXPECT_EQ(texts.GetNetLocalization("cloudsave/no_such_term", "Vietnamese", "fallback"), "fallback");
  texts.SetCurrentLanguage("English");
  // A loose bound on purpose: a language change must raise the event, but the number of times is
  // left open.
  EXPECT_GE(relocalized, 1);
  texts.OnLocalizeEvent.Unsubscribe(id);
  EXPECT_TRUE(ConcreteLocalization::HasLanguage("english"));
  EXPECT_FALSE(ConcreteLocalization::HasLanguage("Klingon"));

  // "Err/" and the code's name first, then the caller's default, then the built-in text, then the name.
  EXPECT_EQ(texts.GetErrorCodeLocalization(LegacyErrCode::ConnectError, ""),
            "Could not connect. Please try again later.");
  // Data_repeat has no term in the table, so the caller's default is used. An empty default counts
  // as none, and the next line gets the built-in text; Owned has neither and ends at its name.
  EXPECT_EQ(texts.GetErrorCodeLocalization(LegacyErrCode::Data_repeat, "given"), "given");
  EXPECT_EQ(texts.GetErrorCodeLocalization(LegacyErrCode::Data_repeat, ""), "数据已存在");
  EXPECT_EQ(texts.GetErrorCodeLocalization(LegacyErrCode::Owned, ""), "Owned");
}

TEST_F(AccountTextsTest, TheBuilderAdjustsThePasswordGrantAndTheRules) {
  const auto distribution = [](std::string_view grants) {
    GameConfig config;
    // In the format string doubled braces stand for literal ones, and the single pair takes the
    // grant array. Going through the JSON reader gives each grant its concrete type, which the
    // cast below relies on.
    engine::FromJson(fmt::format(R"({{"distro": {{"grantTypes": {}}}}})", grants), config);
    return config;
  };
  // Looks at the last grant only, so a test must put the password grant at the end of its list.
  // For another type the cast gives null.
  const auto password = [](GameConfig& config) {
    return dynamic_cast<PasswordAuthGrantType*>(config.Distro.GrantTypes->back().get());
  };
  // The grant starts with allowLogin 0 and no registration rule; the builder overwrites the first
  // and creates the second.
  GameConfig both = distribution(R"([{"type": "Guest"}, {"type": "Password", "allowLogin": 0}])");
  AccountSdkConfigBuilder::Build(both, [](AccountSdkConfigBuilder& builder) {
    builder.UsePasswordAuthAccountType(PasswordAuthAccountType::PhoneAndEmail).UseComplexPasswordCheck(true);
  });
  EXPECT_EQ(password(both)->AllowLogin, PasswordAuthAccountType::PhoneAndEmail);
  EXPECT_EQ(password(both)->AllowRegister->AccountType, PasswordAuthAccountType::PhoneAndEmail);
  // With both account types allowed no profile rule is written, unlike the phone-only case below,
  // which makes the phone field editable.
  EXPECT_FALSE(both.Distro.Profiles);
  EXPECT_TRUE(both.Distro.AdditionalRules->UseComplexPasswordCheck);

  GameConfig phone = distribution(R"([{"type": "Password"}])");
  AccountSdkConfigBuilder::Build(phone, [](AccountSdkConfigBuilder& builder) {
    builder.UsePasswordAuthAccountType(PasswordAuthAccountType::Phone);
  });
  EXPECT_EQ(phone.Distro.Profiles->Phone->Editable, EditableKind::Always);
  // A second Build works on the result of the first: the phone field goes from Always to Never.
  AccountSdkConfigBuilder::Build(phone, [](AccountSdkConfigBuilder& builder) {
    builder.DisableProfileFieldByPasswordAccountType(PasswordAuthAccountType::Phone);
  });
  EXPECT_EQ(phone.Distro.Profiles->Phone->Editable, EditableKind::Never);

  // Without a password grant there is nothing to adjust, so choosing Email must not leave profile
  // rules behind.
  GameConfig guests = distribution(R"([{"type": "Guest"}])");
  AccountSdkConfigBuilder::Build(guests, [](AccountSdkConfigBuilder& builder) {
    builder.UsePasswordAuthAccountType(PasswordAuthAccountType::Email);
  });
  EXPECT_FALSE(guests.Distro.Profiles);
}

}  // namespace
}  // namespace sdk::accounts
