// What a sign-in may not leave behind: a reply without its user, player or session changes nothing, and the
// token and the guest credential that the peer issued reach no log line, preference or file outside the
// protected store over a whole sign-in, renewal and sign-out.
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "sdk/accounts/account_front_fixture.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::accounts {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* kUser = R"("user": {"id": 900001, "createdAt": 1700000000})";
constexpr const char* kPlayer = R"("player": {"id": 900001})";
constexpr const char* kSession =
    R"("session": {"uid": 900001, "token": "t-incomplete", "expire": 1900000000})";

std::set<std::string> Folders() {
  std::set<std::string> folders;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(engine::Application::Config().dataDir))
    if (entry.is_directory()) folders.insert(entry.path().string());
  return folders;
}

TEST_F(AccountFrontTest, AReplyWithoutItsUserPlayerOrSessionChangesNothing) {
  // The line names the exception, and then the exception follows on its own.
  ExpectError("login failed and got unknown exception, type: Guest, e: the sign-in reply lacks its user");
  ExpectError("the sign-in reply lacks its user, player or session");
  ExpectError("login request to ");
  const std::set<std::string> before = Folders();
  for (const std::string& body :
       {fmt::format("{{{}, {}}}", kUser, kPlayer), fmt::format("{{{}, {}}}", kUser, kSession),
        fmt::format("{{{}, {}}}", kPlayer, kSession), std::string("{}")}) {
    SCOPED_TRACE(body);
    Peer().QueueFault("/UserAuth/Login", {.status = 200, .body = body});
    const LoginGenericResult result = Await(Accounts().Login(UniversalSdkType::Guest));
    EXPECT_EQ(result.Error.Error, LoginErrorCode::UnExpectError);
    EXPECT_FALSE(Manager().HasLoggedIn());
    EXPECT_EQ(State().User.Id, 0);
    EXPECT_TRUE(Core().Context->Token().empty());
    EXPECT_FALSE(Accounts().HasSession());
    EXPECT_TRUE(Cache::GetGuestId(*Core().Cache, Core().Context->DistroId()).empty());
  }
  EXPECT_EQ(Folders(), before);

  // A renewal or a profile read without its user or player keeps the state as it was.
  ExpectError("the session renewal failed");
  ASSERT_TRUE(SignInAsGuest().IsOk());
  VelkaroService::GetSdk().AddAccountsIntegration();  // A new start, signed out with the cached session.
  for (const std::string& body :
       {fmt::format("{{{}, {}}}", kUser, kSession), fmt::format("{{{}, {}}}", kPlayer, kSession)}) {
    SCOPED_TRACE(body);
    Peer().QueueFault("/UserProfile/GetUserProfile", {.status = 200, .body = body});
    EXPECT_EQ(Await(Accounts().Renew(UniversalSdkType::Guest)).Error.Error, LoginErrorCode::UnExpectError);
    EXPECT_FALSE(Manager().HasLoggedIn());
    EXPECT_EQ(State().User.Id, 0);
  }
  ASSERT_TRUE(Await(Accounts().Renew(UniversalSdkType::Guest)).IsOk());
  const int64_t userId = State().User.Id;
  Peer().QueueFault("/UserProfile/GetUserProfile", {.status = 200, .body = fmt::format("{{{}}}", kPlayer)});
  const Task<SdkState*> profile =
      Accounts().GetUserProfile(AccountSdk::GetUserProfileMode::Remote).Subscribe();
  ASSERT_TRUE(Finish(profile));
  EXPECT_THROW(profile.Result(), std::runtime_error);
  EXPECT_EQ(State().User.Id, userId);

  // A whole reply whose native user has an empty id signs in, and this device keeps its guest id.
  const std::string guestId = Cache::GetGuestId(*Core().Cache, Core().Context->DistroId());
  ASSERT_FALSE(guestId.empty());
  Peer().QueueFault("/UserAuth/Login", {.status = 200,
                                        .body = fmt::format(R"({{{}, {}, {}, "nativeUser": {{"id": ""}}}})",
                                                            kUser, kPlayer, kSession)});
  EXPECT_TRUE(Await(Accounts().Login(UniversalSdkType::Guest, false)).IsOk());
  EXPECT_EQ(Cache::GetGuestId(*Core().Cache, Core().Context->DistroId()), guestId);
}

TEST_F(AccountFrontTest, TheTokenAndTheGuestCredentialStayInTheProtectedStore) {
  std::vector<std::string> logged;
  const auto listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), true);
  LogHelper::IsShowLog = true;

  ASSERT_TRUE(SignInAsGuest().IsOk());
  const std::string token = *State().Session.Token;
  const std::string guestId = *State().User.NativeUserInfo->Id;
  VelkaroService::GetSdk().AddAccountsIntegration();
  ASSERT_TRUE(Await(Accounts().Login(UniversalSdkType::Guest)).IsOk());
  Accounts().Logout(nullptr, false);
  Step(70);
  ASSERT_FALSE(Manager().HasLoggedIn());
  ASSERT_TRUE(engine::Preferences::Save());
  engine::OnLog().Unsubscribe(listener);

  // The peer saw the token on the renewal: it is the one that was issued.
  bool carried = false;
  for (const auto& request : Peer().Requests())
    carried |= request.Header("Authorization") == "Bearer " + token;
  EXPECT_TRUE(carried);
  const std::filesystem::path store = std::filesystem::canonical(engine::ProtectedStore::Main().File());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir())) {
    if (!entry.is_regular_file() || std::filesystem::canonical(entry.path()) == store) continue;
    const std::string text = engine::ReadTextFile(entry.path()).value_or("");
    for (const std::string& secret : {token, guestId})
      EXPECT_THAT(text, Not(HasSubstr(secret))) << entry.path();
  }
  // The guest id stays for the next sign-in of this device; the session went with the sign-out.
  EXPECT_EQ(Cache::GetGuestId(*Core().Cache, Core().Context->DistroId()), guestId);
  EXPECT_FALSE(engine::ProtectedStore::Main().Has("SdkStateCache#" + Core().GameConfig.Id));
  std::vector<std::string> lines = *LogHelper::Instance().GetAllLog();
  lines.insert(lines.end(), logged.begin(), logged.end());
  EXPECT_GT(lines.size(), 5u);
  for (const std::string& line : lines)
    for (const std::string& secret : {token, guestId}) EXPECT_THAT(line, Not(HasSubstr(secret)));
}

}  // namespace
}  // namespace sdk::accounts
