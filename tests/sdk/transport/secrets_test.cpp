// The session, the remembered password, the guest id and the questionnaire markers live in the protected
// store alone: not in the preferences, not in any other file of the data folder, and never in a log.
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/protected_store.h"
#include "engine/reflect/type.h"
#include "sdk/clients/time_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/core/storage.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {

// Stands for the accounts package's session state, which holds the token.
struct PlantedSession {
  ENGINE_RECORD(PlantedSession)
  std::string user;
  std::string token;
};
ENGINE_DESCRIBE(PlantedSession) { ENGINE_FIELDS(user, token); }

namespace {

// Three distinct strings, so that a plain substring search can tell which secret got out and does
// not hit ordinary text.
constexpr const char* kToken = "tok-5f1e9c";
constexpr const char* kPassword = "pw-correct-horse";
constexpr const char* kGuestId = "guest-8d21aa";

TEST_F(ServiceTest, SecretsLiveInTheProtectedStoreAlone) {
  std::vector<std::string> logged;
  // Subscribed before the first secret is stored, so that lines written while saving are heard as
  // well.
  const auto listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), false);
  LogHelper::IsShowLog = true;
  JsonHelper::Instance().Inject(std::make_shared<ConcreteJson>());
  const auto agent = std::make_shared<ConcreteDataFileAgent>();
  DataHelper::Instance().Init(agent, agent, false);

  // The game's id becomes a suffix of the stored keys: SdkStateCache is kept as SdkStateCache#g1,
  // which is how the checks below look it up.
  SdkCache cache("g1");
  cache.SaveObject("SdkStateCache", PlantedSession{"player-1", kToken});
  cache.SetLastLoginSuccessAccount("player@duskmere.test");
  cache.SetLastLoginSuccessPassword(kPassword);
  cache.SetString("GUEST_ID#distro-7", kGuestId);
  // Here the secret is part of the key, not of the value, so the names of the entries have to stay
  // out of the other files too.
  cache.SetString(std::string("questionnaire_https://q.test/1_") + kToken, "1");
  cache.UsedAccounts().push_back("player@duskmere.test");
  // The account was added to the list in memory; this call is what stores the list.
  cache.SaveUsedAccounts();

  const auto transport = PinnedTransport();
  const auto context = SdkContext::From("distro-7", "English", "1.0.0", "g1");
  context->PrepareHttpClient(transport->InternalClient);
  // The token is taken from the cache and not from the constant, so the header checked below also
  // proves that the stored session reads back.
  context->SetToken(cache.GetObject<PlantedSession>("SdkStateCache")->token);
  TimeClient time("", transport->InternalClient);
  // Three good calls and then a failed one, all with the token set, give the log its chances to
  // quote a request or an error.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Finish(time.UtcNowAsync()));
  Peer().QueueFault("/Time/UtcNow", {.status = 500, .body = "down"});
  ASSERT_TRUE(FailureOf<ApiException>(time.UtcNowAsync()));
  // Written out before the folder is searched, so that the search sees what the preferences really
  // hold.
  ASSERT_TRUE(engine::Preferences::Save());
  engine::OnLog().Unsubscribe(listener);

  // Shows that the token did go out with the requests; without that, its absence from the log
  // would prove little.
  EXPECT_EQ(Peer().Requests().back().Header("Authorization"), std::string("Bearer ") + kToken);
  // Read back through the cache, from where each belongs.
  EXPECT_EQ(cache.LastLoginSuccessPassword(), kPassword);
  EXPECT_EQ(cache.GetString("GUEST_ID#distro-7"), kGuestId);
  EXPECT_TRUE(engine::ProtectedStore::Main().Has("SdkStateCache#g1"));
  EXPECT_FALSE(engine::Preferences::Has("SdkStateCache#g1"));
  EXPECT_FALSE(engine::Preferences::Has("LastLoginSuccessPassword#g1"));
  EXPECT_FALSE(engine::Preferences::Has("GUEST_ID#distro-7#g1"));
  // The account name is no secret here and stays in the ordinary preferences.
  EXPECT_EQ(engine::Preferences::GetString("LastLoginSuccessAccount#g1"), "player@duskmere.test");

  // Both paths are made canonical before they are compared, since a link in the data folder's path
  // would make the same file look like two.
  const std::filesystem::path store = std::filesystem::canonical(engine::ProtectedStore::Main().File());
  bool storeSeen = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir())) {
    if (!entry.is_regular_file()) continue;
    const std::string text = engine::ReadTextFile(entry.path()).value_or("");
    if (std::filesystem::canonical(entry.path()) == store) {
      storeSeen = true;
      // Exactly read and write for the owner, 0600: a further right for the owner, the group or
      // others fails the check.
      EXPECT_EQ(std::filesystem::status(entry.path()).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
      // The protected store is the one file that may contain the secrets, so the search below
      // skips it.
      continue;
    }
    for (const char* secret : {kToken, kPassword, kGuestId})
      EXPECT_THAT(text, testing::Not(testing::HasSubstr(secret))) << entry.path();
  }
  // Without this the loop could pass without having met the store, and its permissions would go
  // unchecked.
  EXPECT_TRUE(storeSeen);
  // The helper keeps lines of its own besides those the engine passes to listeners, so both sets
  // are searched.
  std::vector<std::string> kept = *LogHelper::Instance().GetAllLog();
  kept.insert(kept.end(), logged.begin(), logged.end());
  for (const std::string& line : kept)
    for (const char* secret : {kToken, kPassword, kGuestId})
      EXPECT_THAT(line, testing::Not(testing::HasSubstr(secret)));

  // Deleting reaches the protected store too.
  cache.Delete("LastLoginSuccessPassword");
  EXPECT_FALSE(engine::ProtectedStore::Main().Has("LastLoginSuccessPassword#g1"));
  // Deleting everything has to reach both places: the session in the protected store and the
  // account name in the preferences.
  DataHelper::Instance().DeleteData();
  EXPECT_FALSE(engine::ProtectedStore::Main().Has("SdkStateCache#g1"));
  EXPECT_FALSE(engine::Preferences::Has("LastLoginSuccessAccount#g1"));
}

}  // namespace
}  // namespace sdk
