// The account package's leaves: what it accepts as typed input, when it refuses repeated clicks, where it
// keeps the session, how its event bus calls and refuses handlers, and its ciphers and web-mail links.
#include <gmock/gmock.h>

#include "engine/core/preferences.h"
#include "engine/core/protected_store.h"
#include "sdk/accounts/crypt.h"
#include "sdk/accounts/event_system.h"
#include "sdk/accounts/frequent_check_util.h"
#include "sdk/accounts/regex_util.h"
#include "sdk/accounts/session_cache.h"
#include "support/engine_test.h"

namespace sdk::accounts {
namespace {

using namespace std::chrono_literals;

// Pins down the exact answers of the small helpers beneath the account flows, mostly by tables of
// input and expected result. The throttle, the stored data and the event bus keep process-wide
// state, so their tests clear it and set it up before use. For stored data the JSON and file
// agents are injected before the first read or write. For the throttle old clicks are deleted, the
// memory is reset, the tags are configured and the clock is replaced, so that time moves only when
// a test sets it. The ciphers are checked mainly by round trips and by the exceptions they raise.
TEST(InputChecks, PhoneEmailCodeAndPasswordTable) {
  struct Case {
    // Selects the check for a row. Plain and Complex call the same function and differ only in the
    // rules passed to it.
    enum Kind { Phone, Email, Code, Plain, Complex } kind;
    // An absent text differs from an empty one, and the phone and email checks refuse it without
    // failing. Password rows must hold a text, since the loop dereferences it.
    std::optional<std::string> text;
    bool accepted;
    // Compared for password rows only; it stays empty where the password is accepted.
    std::string message = "";
  };
  const std::string plain = "密码不少于八个字符，必须包含字母和数字";
  const std::string complex = "密码不少于八个字符，必须包含大小写字母，并包含数字或特殊字符";
  const std::string blank = "密码格式错误，请确保密码中不含空格";
  const std::string tooLong = "密码长度过长，不能超过32位";
  // The password rows also fix which message wins. 33 letters without a digit break two rules and
  // get the plain text, so content is judged before length. 32 letters and a digit make 33
  // characters and get the length text, while 31 and a digit make 32 and pass.
  const Case cases[] = {
      {Case::Phone, "13812345678", true},
      {Case::Phone, "23812345678", false},
      {Case::Phone, "1381234567", false},
      {Case::Phone, "1,812345678", true},  // as the pattern is written
      {Case::Phone, "13812345678\n", true},
      {Case::Phone, std::nullopt, false},
      {Case::Phone, "", false},
      {Case::Email, "hero.one-two@mail.duskmere.test", true},
      {Case::Email, "hero@[10.0.0.1]", true},
      {Case::Email, "hero@duskmere", false},
      {Case::Email, "hero@duskmere.t", false},
      {Case::Email, "hero@@duskmere.test", false},
      {Case::Email, "hé@société.fr", true},
      {Case::Email, std::nullopt, false},
      {Case::Code, "123456", true},
      {Case::Code, "12345", false},
      {Case::Code, "1234567", false},
      {Case::Code, "", false},
      {Case::Plain, "abcdefgh", false, plain},
      {Case::Plain, "abcdefg1", true},
      {Case::Plain, "abc", false, plain},
      {Case::Plain, "abcd efgh1", false, blank},
      {Case::Plain, std::string(33, 'a'), false, plain},
      {Case::Plain, std::string(32, 'a') + "1", false, tooLong},
      {Case::Plain, std::string(31, 'a') + "1", true},
      // Any white space, and a length in characters, not in bytes: 13 characters are 35 bytes here.
      {Case::Plain, "abcd\u3000efg1", false, blank},
      {Case::Plain, "密密密密密密密密密密密a1", true},
      {Case::Complex, "Abcdefg1", true},
      {Case::Complex, "Abcdefg!", true},
      {Case::Complex, "abcdefg1", false, complex},
      {Case::Complex, "Abcdefg\\", false, complex},  // the backslash is no special character
  };
  AdditionalRules strict;
  strict.UseComplexPasswordCheck = true;
  for (const Case& c : cases) {
    // Names the row in a failure message. The placeholder stands in for an absent text, which
    // could not be printed.
    SCOPED_TRACE(c.text.value_or("<none>"));
    switch (c.kind) {
      case Case::Phone: EXPECT_EQ(RegexUtil::IsPhoneNumber(c.text), c.accepted); break;
      case Case::Email: EXPECT_EQ(RegexUtil::IsEmail(c.text), c.accepted); break;
      case Case::Code: EXPECT_EQ(RegexUtil::IsSixNumber(c.text), c.accepted); break;
      case Case::Plain:
      case Case::Complex: {
        // Starts with a leftover value to prove that the function overwrites the message on
        // success too, where an empty one is expected.
        std::string message = "stale";
        // Absent rules are the plain rule.
        const std::optional<AdditionalRules> rules =
            c.kind == Case::Complex ? std::optional(strict) : std::nullopt;
        EXPECT_EQ(RegexUtil::ValidatePassword(*c.text, message, rules), c.accepted);
        EXPECT_EQ(message, c.message);
      }
    }
  }
}

TEST(InputChecks, EmailLowerCaseIsTheSameOnEveryDevice) {
  EXPECT_EQ(RegexUtil::EmailToLowerCase("Hero.ONE@MAIL.INFO"), "Hero.ONE@mail.info");
  // Without an "@", or with nothing before it as in the next line, the text comes back unchanged.
  EXPECT_EQ(RegexUtil::EmailToLowerCase("NoAt"), "NoAt");
  EXPECT_EQ(RegexUtil::EmailToLowerCase("@LEAD"), "@LEAD");
  // Letters outside ASCII are lowered as well, but again only in the domain.
  EXPECT_EQ(RegexUtil::EmailToLowerCase("Ä@ÄB.DE"), "Ä@äb.de");
}

class ClickThrottle : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The JSON helper and the file agent come first, because the key deletion below already goes
    // through DataHelper.
    JsonHelper::Instance().Inject(std::make_shared<ConcreteJson>());
    const auto agent = std::make_shared<ConcreteDataFileAgent>();
    DataHelper::Instance().Init(agent, agent, true);
    // Clicks are stored and survive a restart, so those of an earlier test would count as recent
    // ones unless deleted.
    for (const char* tag : {FrequentCheckUtil::kLoginTag, FrequentCheckUtil::kSendSmsCodeTag}) {
      DataHelper::Instance().DeleteKey(FrequentCheckUtil::CacheKey(tag));
    }
    // Resetting comes before configuring: the tags must be set up again after each reset, and
    // checking a tag without a configuration throws.
    FrequentCheckUtil::ResetForRestart();
    FrequentCheckUtil::ConfigureAccountTags();
    // A fixed base time. Each click is an offset from it, so waits of a minute or more need no
    // sleeping.
    start = FrequentCheckUtil::TimePoint(std::chrono::seconds(1'800'000'000));
    FrequentCheckUtil::Now = [] { return now; };
  }
  void TearDown() override {
    // Now is static and would otherwise keep the frozen time for whatever test runs next.
    FrequentCheckUtil::Now = [] { return FrequentCheckUtil::Clock::now(); };
    EngineTest::TearDown();
  }
  // Static, so that the clock lambda can read the time without capturing the fixture.
  static inline FrequentCheckUtil::TimePoint start, now;
};

TEST_F(ClickThrottle, LocksBurstsAndRemembersAcrossRestarts) {
  struct Click {
    const char* tag;
    // Offset from the base time, not from the click before.
    std::chrono::milliseconds at;
    bool locked;
    float freeze;
    bool restartBefore = false;
  };
  // Times run on within a tag, but the clock goes back from 9 s to 0 s between the tags, which
  // works because each tag has its own history. The code click at 70 s is over 60 s from the first
  // but only 40 s from the one refused at 30 s, so it is refused. The one at 140 s comes 70 s
  // after the last refusal and passes.
  const Click clicks[] = {
      {FrequentCheckUtil::kLoginTag, 0s, false, 0},
      {FrequentCheckUtil::kLoginTag, 1s, false, 0},
      {FrequentCheckUtil::kLoginTag, 2s, true, 5.0f},  // a third click within 5 s
      {FrequentCheckUtil::kLoginTag, 3s, true, 5.1f},  // each lock freezes a little longer
      {FrequentCheckUtil::kLoginTag, 9s, false, 0},
      {FrequentCheckUtil::kSendSmsCodeTag, 0s, false, 0},
      {FrequentCheckUtil::kSendSmsCodeTag, 30s, true, 60},
      {FrequentCheckUtil::kSendSmsCodeTag, 70s, true, 60},  // a refusal starts the 60 s anew
      {FrequentCheckUtil::kSendSmsCodeTag, 140s, false, 0},
      {FrequentCheckUtil::kSendSmsCodeTag, 150s, true, 60, true},  // the click before the restart counts
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(std::string(click.tag) + " at " + std::to_string(click.at.count()));
    // Plays a restart: the memory is dropped and the tags are configured anew, but the stored
    // clicks are left alone.
    if (click.restartBefore) {
      FrequentCheckUtil::ResetForRestart();
      FrequentCheckUtil::ConfigureAccountTags();
    }
    // Must be set before the check, which reads the time through the replaced clock.
    now = start + click.at;
    const auto [locked, freeze] = FrequentCheckUtil::CheckFrequent(click.tag);
    EXPECT_EQ(locked, click.locked);
    EXPECT_FLOAT_EQ(freeze, click.freeze);
    // The flag holds after accepted clicks as well as refused ones, so it must not be read as
    // "locked".
    EXPECT_TRUE(FrequentCheckUtil::GetUnFreezeTime(click.tag).first);
  }
  EXPECT_THROW(FrequentCheckUtil::CheckFrequent("NeverConfigured"), std::out_of_range);
}

TEST_F(ClickThrottle, BurstsAreMeasuredFromTheirFirstClickAndListsAreTrimmed) {
  using Seconds = std::vector<int64_t>;
  // An empty list gives one empty group, not an empty list of groups.
  EXPECT_EQ(FrequentCheckUtil::Throttle(Seconds{}, 5000), std::vector<Seconds>{Seconds{}});
  // The window is in milliseconds, the clicks are in seconds. 6 is over 5 s after 0 and opens a
  // group; 10 is 4 s after 6 and joins it; 12 is only 2 s after 10 but 6 s after 6, so it opens
  // another.
  EXPECT_EQ(FrequentCheckUtil::Throttle(Seconds{0, 4, 6, 10, 12}, 5000),
            (std::vector<Seconds>{{0, 4}, {6, 10}, {12}}));
  // 13 entries are cut to 6, while the 12 below stay whole: trimming starts only beyond twice the
  // limit, not at the limit itself.
  std::vector<FrequentCheckUtil::TimePoint> list(13, start);
  FrequentCheckUtil::ClearDateCache(list, 6);
  EXPECT_EQ(list.size(), 6u);
  std::vector<FrequentCheckUtil::TimePoint> twelve(12, start);
  FrequentCheckUtil::ClearDateCache(twelve, 6);
  EXPECT_EQ(twelve.size(), 12u);
}

class SessionCacheTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Records are stored as JSON through these helpers, so both must be in place before a test
    // touches the cache.
    JsonHelper::Instance().Inject(std::make_shared<ConcreteJson>());
    const auto agent = std::make_shared<ConcreteDataFileAgent>();
    DataHelper::Instance().Init(agent, agent, true);
  }
};

TEST_F(SessionCacheTest, TheSessionAndGuestIdLiveInTheProtectedStoreOnly) {
  SdkCache cache("cfg-1");
  // Removes a record that an earlier run may have left under this configuration, so that the two
  // checks below really see an empty store.
  Cache::ClearSdkStateCache(cache);
  EXPECT_FALSE(Cache::GetSdkStateCache(cache));
  EXPECT_FALSE(Cache::HasSession(cache));

  SdkStateCache record;
  record.User.emplace().Id = 7;
  record.Session.emplace().Token = "";
  Cache::SaveSdkStateCache(cache, record);
  EXPECT_FALSE(Cache::HasSession(cache));  // an empty token is no session

  record.Session->Token = "tok-secret-77";
  // Read back below to show that the sign-in type survives being written out and parsed again.
  record.Session->LoginBy = UniversalSdkType::Guest;
  Cache::SaveSdkStateCache(cache, record);
  EXPECT_TRUE(Cache::HasSession(cache));
  EXPECT_EQ(Cache::GetSdkStateCache(cache)->Session->LoginBy, UniversalSdkType::Guest);
  // The stored key is the record's name, "#" and the configuration's id. That suffix keeps cfg-2
  // from reading the session of cfg-1.
  EXPECT_TRUE(engine::ProtectedStore::Main().Has("SdkStateCache#cfg-1"));
  // The token must not also land in the plain preferences, where it would lie unprotected.
  EXPECT_FALSE(engine::Preferences::Has("SdkStateCache#cfg-1"));
  EXPECT_FALSE(Cache::HasSession(*std::make_unique<SdkCache>("cfg-2")));  // another configuration reads none

  Cache::SaveGuestId(cache, "distro-a", "g-123");
  EXPECT_EQ(Cache::GetGuestId(cache, "distro-a"), "g-123");
  // The guest id is kept per distribution and per configuration; one that was never saved reads as
  // an empty string.
  EXPECT_EQ(Cache::GetGuestId(cache, "distro-b"), "");
  EXPECT_TRUE(engine::ProtectedStore::Main().Has("GUEST_ID#distro-a#cfg-1"));
  EXPECT_FALSE(engine::Preferences::Has("GUEST_ID#distro-a#cfg-1"));

  Cache::ClearSdkStateCache(cache);  // a sign-out keeps the guest id
  EXPECT_FALSE(Cache::GetSdkStateCache(cache));
  EXPECT_EQ(Cache::GetGuestId(cache, "distro-a"), "g-123");

  // The cache adds the configuration's suffix itself, so this overwrites the real record. Text
  // that cannot be parsed reads as no record and does not throw.
  cache.SetString("SdkStateCache", "{not a record");
  EXPECT_FALSE(Cache::GetSdkStateCache(cache));
}

// The bus tells events apart by number, not by enum type, so broadcasting this value reaches the
// listeners of CloseCloudSaveView.
enum class OtherEvents : int { SameNumberAsCloseCloudSave = 2 };

TEST(AccountEventBus, CallsInOrderRemovesByIdentityAndRefusesOtherSignatures) {
  // The bus is static, so listeners left by other tests must go before calls are counted.
  EventSystem::Clear();
  std::vector<std::string> calls;
  // The handler is kept in a variable because removal needs this very object; a new one made from
  // the same lambda would not match.
  const auto first = EventSystem::MakeHandler<>([&] { calls.push_back("first"); });
  const auto second = EventSystem::MakeHandler<>([&] { calls.push_back("second"); });
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, false);  // nobody listens: nothing happens
  EventSystem::AddListener(NewUIEventEnum::CloseCloudSaveView, first);
  EventSystem::AddListener(NewUIEventEnum::CloseCloudSaveView, second);
  EventSystem::Broadcast(OtherEvents::SameNumberAsCloseCloudSave, false);
  EXPECT_THAT(calls, testing::ElementsAre("first", "second"));

  // The first listener fixes an event's signature. Adding or removing a handler that takes an int
  // is refused, and so is a broadcast with the extra argument 3.
  const auto typed = EventSystem::MakeHandler<int>([](int) {});
  EXPECT_THROW(EventSystem::AddListener(NewUIEventEnum::CloseCloudSaveView, typed),
               EventSystem::ListenerException);
  EXPECT_THROW(EventSystem::RemoveListener(NewUIEventEnum::CloseCloudSaveView, typed),
               EventSystem::ListenerException);
  EXPECT_THROW(EventSystem::Broadcast(NewUIEventEnum::CloseCloudSaveView, false, 3),
               EventSystem::BroadcastException);
  // The listeners and signature are right here; only the flag differs from the broadcast that got
  // through above, and with true the call throws.
  EXPECT_THROW(EventSystem::Broadcast(NewUIEventEnum::CloseCloudSaveView, true), EventSystem::LoomException);

  // A handler with the right signature that was never added is ignored, as long as the event still
  // has listeners.
  EventSystem::RemoveListener(NewUIEventEnum::CloseCloudSaveView, EventSystem::MakeHandler<>([] {}));
  EventSystem::RemoveListener(NewUIEventEnum::CloseCloudSaveView, first);
  // Empties the record, so that what follows shows the second handler alone.
  calls.clear();
  EventSystem::Broadcast(NewUIEventEnum::CloseCloudSaveView, false);
  EXPECT_THAT(calls, testing::ElementsAre("second"));
  EventSystem::RemoveListener(NewUIEventEnum::CloseCloudSaveView, second);
  // The list still holds the single "second" from before, so this broadcast reached nobody.
  EventSystem::Broadcast(NewUIEventEnum::CloseCloudSaveView, false);
  EXPECT_THAT(calls, testing::ElementsAre("second"));
  // Caught by hand to look at the message. Once its last listener is gone the event itself is
  // forgotten, so removing again throws; ADD_FAILURE reports a call that returns.
  try {
    EventSystem::RemoveListener(NewUIEventEnum::CloseCloudSaveView, second);
    ADD_FAILURE();
  } catch (const EventSystem::ListenerException& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("doesn't know about this event type"));
  }
}

TEST(AccountCiphers, XorKeepsEveryByteAndDesRoundTrips) {
  // The bytes 0xFF and 0xFE are never valid UTF-8, so the round trip fails if the cipher passes
  // its text through a character conversion.
  const std::string text = "séance \xff\xfe bytes";
  const std::string masked = XORCrypt::Instance().Encrypt(text, "key", std::nullopt);
  EXPECT_NE(masked, text);
  EXPECT_EQ(XORCrypt::Instance().Decrypt(masked, "key", std::nullopt), text);
  // An empty key is refused, since it has no characters to mask the text with.
  EXPECT_THROW(XORCrypt::Instance().Encrypt(text, "", std::nullopt), std::invalid_argument);
  // A password is keyed by its characters: "é" is the one key 0xE9, masked by nothing at the first place.
  EXPECT_EQ(XORCrypt::Instance().Encrypt("AA", "é", std::nullopt), "\xA8\xAD");

  const std::string cipher = DESCrypt::Instance().Encrypt("run 42", "password-long", "vector-8");
  EXPECT_EQ(cipher, DESCrypt::Instance().Encrypt("run 42", "password", "vector-8"));  // only 8 count
  EXPECT_EQ(DESCrypt::Instance().Decrypt(cipher, "password", "vector-8"), "run 42");
  // An absent text gives an empty result, not an exception.
  EXPECT_EQ(DESCrypt::Instance().Encrypt(std::nullopt, "password", "vector-8"), "");
  // A wrong key of the right length ends in an exception for this cipher, and not in garbled text.
  EXPECT_THROW(DESCrypt::Instance().Decrypt(cipher, "other-pw", "vector-8"), std::runtime_error);
  // A character outside ASCII is "?" in its place, as the kit's own keys have it.
  EXPECT_EQ(DESCrypt::Instance().Encrypt("run 42", "密码word-x", "vector-8"),
            DESCrypt::Instance().Encrypt("run 42", "??word-x", "vector-8"));
}

// A key in the key-value XML form, public half and whole: what one enciphers the other deciphers, and a key
// without its private half deciphers nothing.
constexpr std::string_view kRsaPublicXml =
    "<RSAKeyValue>"
    "<Modulus>2w+DogPbAxrE0hzIvEX8TCldTMC3OT+iySprhUlphRRPEQB1K43L+LelMlxcan5I9e95entT+UlrjYHxbOnkJjw"
    "AKzp+cCm5kj0fEXjrqjVGbeFTSJEc0PlzQCUXY30c04CDOYWx4dYWBqlPLKihU5mk8LWhqOt+SAbCIQrSBp0=</Modulus>"
    "<Exponent>AQAB</Exponent>"
    "</RSAKeyValue>";
// Holds the same modulus and exponent as the public form, plus the private parts, so the two
// belong to one key. Adjacent literals are joined, so a line may break even inside a closing tag
// without changing the XML.
constexpr std::string_view kRsaPrivateXml =
    "<RSAKeyValue>"
    "<Modulus>2w+DogPbAxrE0hzIvEX8TCldTMC3OT+iySprhUlphRRPEQB1K43L+LelMlxcan5I9e95entT+UlrjYHxbOnkJjw"
    "AKzp+cCm5kj0fEXjrqjVGbeFTSJEc0PlzQCUXY30c04CDOYWx4dYWBqlPLKihU5mk8LWhqOt+SAbCIQrSBp0=</Modulus>"
    "<Exponent>AQAB</Exponent>"
    "<P>/Qkcfs8JMxlJR1I3eW3AEEp51l8916TOsQtfsvdfnvZwsgzNjR7NFVnHfBKt1xI0qUAgODiiAuFQs0Kq0k0exQ==</P>"
    "<Q>3aCB16PBRzpqHhfbxtSsCgFw6NbggwOzocC6uLT/+9A9fp4MWn6+pUCmed7tGp1pDHm4zGT1sFpThQZK6rRF+Q==</Q>"
    "<DP>irdr/7jQekrqeUcBUnhwSn4JvRQJeybGiRiLJjmnGiZQMcwDA9JW69WEHui+lKFObVrSTv/9EUckTqHFs/TDYQ==</DP"
    ">"
    "<DQ>vnpi3fjp9tPnvHF4/IxwSDEw340+bJvT2WORl4pIsB4rnBUuPODN7a2A5yGH2uYLESPUhicHWkhnm97qqInD0Q==</DQ"
    ">"
    "<InverseQ>ReHPlTdqRLTuom/Qhrm247hN+hkz5jLy55QhpIPnQ9fsE7Zm+NbIMJGvCh5XEC2eMMp1b8OTVxhN+1gKt99ECw"
    "==</InverseQ>"
    "<D>efx+sebxvB3ZAqRSyD00zPiv4wDiRzf/n4RG0bda0mfHy9D0bqeMsVka3ht+vzLJ0GJlxGYPEh/ni6qT1bG9gODPgK+xK"
    "Leuw9RdDsBgxpvhasrBcPNX+0BkjeZeCJCupiJ7fGucKYMuZY9kiLNWkJJ2JQBHIouw2GUvJoUzrCE=</D>"
    "</RSAKeyValue>";

TEST(AccountCiphers, RsaWithAKeyInItsXmlForm) {
  RSACrypt& rsa = RSACrypt::Instance();
  // An empty text, plain ASCII and characters of several bytes must all come back unchanged.
  for (std::string_view text : {"", "Sword1234", "雾中的灯"}) {
    const std::string cipher = rsa.Encrypt(text, kRsaPublicXml, std::nullopt);
    EXPECT_NE(cipher, rsa.Encrypt(text, kRsaPublicXml, std::nullopt));  // the padding is random
    EXPECT_EQ(rsa.Decrypt(cipher, kRsaPrivateXml, "ignored"), text);
  }
  // A whole key may encipher too, using its public half. The cipher is therefore sound, and the
  // next line fails only because the private half is absent.
  const std::string cipher = rsa.Encrypt("x", kRsaPrivateXml, std::nullopt);
  EXPECT_THROW(rsa.Decrypt(cipher, kRsaPublicXml, std::nullopt), std::runtime_error);
  // The text must fit into one block of the key together with its padding, and 200 bytes do not;
  // it is refused, not split.
  EXPECT_THROW(rsa.Encrypt(std::string(200, 'x'), kRsaPublicXml, std::nullopt), std::runtime_error);
  // Malformed input, such as a key without its exponent or a cipher that is not Base64, raises
  // invalid_argument, while an operation that fails raises runtime_error.
  EXPECT_THROW(rsa.Encrypt("x", "<Modulus>AQAB</Modulus>", std::nullopt), std::invalid_argument);
  EXPECT_THROW(rsa.Decrypt("not base64!", kRsaPrivateXml, std::nullopt), std::invalid_argument);
}

TEST(WebMailLinks, FirstMatchingProviderOrASearch) {
  // Looks the expected address up in the provider table by key, so the test checks which entry is
  // chosen and not how its address is spelled.
  const auto page = [](const char* key) {
    for (const auto& [k, p] : EmailUtil::emailUrlData) {
      if (k == key) return p;
    }
    return std::string();
  };
  EXPECT_EQ(EmailUtil::GetEmailMainUrl("a@qq.com"), page("qq"));
  // The domain need not equal the key: a subdomain such as vip.163.com still finds 163.
  EXPECT_EQ(EmailUtil::GetEmailMainUrl("a@vip.163.com"), page("163"));
  EXPECT_EQ(EmailUtil::GetEmailMainUrl("a@hotmailOutlook.com"), page("hotmail"));
  // No provider matches, so the search gets the domain up to its first dot. "outlook.com" gives
  // "outlook", and "localhost", having no dot, is used whole.
  EXPECT_EQ(EmailUtil::GetEmailMainUrl("a@outlook.com"), EmailUtil::searchUrl + "/s?wd=outlook");
  EXPECT_EQ(EmailUtil::GetEmailMainUrl("a@localhost"), EmailUtil::searchUrl + "/s?wd=localhost");
}

}  // namespace
}  // namespace sdk::accounts
