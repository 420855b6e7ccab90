// The user service's two clients against the running peer over TLS: a guest signs in and finds its account
// again, a password account is registered by the code the peer mailed and signs in, a wrong password is
// refused, the session renews within its limit and not past it, and a reply that lacks what a sign-in needs
// reads as incomplete.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "sdk/accounts/account_user.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/clients/user_profile_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/sdk_context.h"
#include "sdk/transport/rpc/rpc_client.h"
#include "service_peer/store.h"

namespace sdk::user_auth {
namespace {

// Both clients share one transport and, through the context, one session token: a token set on the
// context goes out with the later requests of either, so a test changes player by setting another
// token. Sign-ins go through auth and whatever needs a session through profile. The tests also
// read the peer's recorded requests and its store, to check what was sent and not only what came
// back.
class UserClientsTest : public PinnedClientTest {
 protected:
  void SetUp() override {
    PinnedClientTest::SetUp();
    // Each test starts signed out. The linking test counts on it, as its first call must be
    // refused for want of a session.
    context->SetToken("");
    auth = std::make_unique<UserAuthClient>("", transport->InternalClient);
    profile = std::make_unique<UserProfileClient>("", transport->InternalClient);
  }
  void TearDown() override {
    // The network check is a static hook, so a replacement would outlive the test that made it.
    // The offline test and the one that moves the peer's clock leave the resetting to this method,
    // which GoogleTest also runs after a failed ASSERT.
    UserAuthClient::HasNetwork = [] { return true; };
    Peer().SetClockOffset(std::chrono::milliseconds(0));
    ServiceTest::TearDown();
  }

  // Waits for the call and hands back its reply. The check is an EXPECT because an ASSERT can only
  // return from a function without a value.
  template <class T>
  static T Done(const engine::Task<T>& task) {
    EXPECT_TRUE(Finish(task));
    return task.Result();
  }
  // Overload resolution prefers this plain function to the template for a call that has no reply.
  static void Done(const engine::Task<void>& task) {
    EXPECT_TRUE(Finish(task));
    task.Result();
  }

  // The credential travels as JSON text inside a string field, not as a nested object. With an
  // empty guestId only the device names the account.
  LoginReply Guest(const std::string& device, const std::string& guestId) {
    const nlohmann::ordered_json credential = {{"UniqueId", device}, {"guestId", guestId}};
    return Done(auth->LoginAsync({.LoginType = UniversalSdkType::Guest, .Credential = credential.dump()}));
  }

  // Takes the code from the peer's own store, where it lies under the account's address, in place
  // of reading the mail. A code must have been sent to that account before; without a record the
  // test is marked failed and goes on with an empty code.
  std::string LastCode(const std::string& account) {
    const std::optional<std::string> found = Peer().State().Record("verification_code", account);
    EXPECT_TRUE(found);
    return found ? nlohmann::json::parse(*found).at("code").get<std::string>() : "";
  }

  std::unique_ptr<UserAuthClient> auth;
  std::unique_ptr<UserProfileClient> profile;
};

TEST_F(UserClientsTest, AGuestSignsInAndTheDeviceFindsItsAccountAgain) {
  const LoginReply first = Guest("device-guest-1", "");
  ASSERT_TRUE(first.Complete());
  ASSERT_TRUE(first.NativeUser && first.NativeUser->Id);
  EXPECT_TRUE(first.IsNewUser);
  EXPECT_EQ(first.Player->Id, first.User->Id);
  // The whole body is compared, with the sent credential put back into the expected text as a
  // quoted string. Any further field would fail the test, while the order of the fields does not
  // matter, since this JSON type sorts its keys.
  const nlohmann::json sent = nlohmann::json::parse(Peer().Requests().back().body);
  EXPECT_EQ(sent.dump(), nlohmann::json::parse(R"({"loginType":"Guest","credential":)" +
                                               nlohmann::json(sent.at("credential")).dump() + "}")
                             .dump());  // no account, no password, the type by name

  // Either half of the credential is enough: the guest id finds the account from a device not seen
  // before, and the device finds it with no guest id.
  const LoginReply byGuestId = Guest("another-device", *first.NativeUser->Id);
  const LoginReply byDevice = Guest("device-guest-1", "");
  EXPECT_FALSE(byGuestId.IsNewUser);
  EXPECT_EQ(byGuestId.User->Id, first.User->Id);
  EXPECT_EQ(byDevice.Player->Id, first.Player->Id);  // the same save folder on every start
  EXPECT_NE(byDevice.Session->Token, first.Session->Token);

  // The token rides on later requests and renews the session until the peer's limit.
  context->SetToken(*first.Session->Token);
  const LoginReply renewed = Done(profile->GetUserProfileAsync({.GrantTypes = {{UniversalSdkType::Guest}}}));
  EXPECT_TRUE(renewed.HasUserAndPlayer());
  EXPECT_EQ(Peer().Requests().back().Header("Authorization"), "Bearer " + *first.Session->Token);
  // Eight days take the peer past the session's limit, so the token that renewed a moment ago now
  // gets a 401.
  Peer().SetClockOffset(std::chrono::hours(24 * 8));
  const auto refused = FailureOf<ApiException>(profile->GetUserProfileAsync({}));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->StatusCode, 401);
}

// Every line logged over the whole flow is kept, so that none may show a password or the session's token.
TEST_F(UserClientsTest, APasswordAccountIsRegisteredByItsMailedCodeAndSignsIn) {
  std::vector<std::string> logged;
  // The listener copies each line, because the view it is handed need not outlive the callback.
  const auto listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  const std::string email = "hero-" + std::to_string(std::rand()) + "@mail.duskmere.test";
  Done(auth->SendVerificationCodeAsync({.Type = VerificationKind::Email, .Account = email}));
  // The kind of verification is sent as a number, unlike the login type, which is sent by name.
  EXPECT_EQ(nlohmann::json::parse(Peer().Requests().back().body).at("type"), 1);
  const auto wrongCode = FailureOf<ApiException>(auth->ValidateVerificationCodeAsync({email, "000000x"}));
  ASSERT_TRUE(wrongCode);
  EXPECT_EQ(wrongCode->StatusCode, 400);
  // Unproved, the registration waits for the link that the peer mails; until then nobody signs in.
  Done(auth->RegisterByEmailAsync({email, "Sword1234"}));
  const auto unproved = FailureOf<ApiException>(
      auth->LoginAsync({.LoginType = UniversalSdkType::Email, .Account = email, .Password = "Sword1234"}));
  ASSERT_TRUE(unproved);
  // An unproved account reads as one that does not exist, even with the right password. A wrong
  // password for a registered account gives Unauthenticated instead, as checked further down.
  EXPECT_EQ(unproved->Result.Error, static_cast<int>(LoginErrorKind::UserNotExists));

  // The code has to be validated before registering again: the same registration that was left
  // waiting above now makes an account that can sign in at once.
  Done(auth->ValidateVerificationCodeAsync({email, LastCode(email)}));
  Done(auth->RegisterByEmailAsync({email, "Sword1234"}));
  EXPECT_FALSE(Peer().Requests().back().Header("Accept"));  // a call without a reply asks for none

  const LoginReply signedIn = Done(
      auth->LoginAsync({.LoginType = UniversalSdkType::Email, .Account = email, .Password = "Sword1234"}));
  ASSERT_TRUE(signedIn.Complete());
  EXPECT_EQ(signedIn.User->Email, email);
  EXPECT_EQ(Peer().Requests().back().Header("Accept"), "application/json");

  const auto wrong = FailureOf<ApiException>(
      auth->LoginAsync({.LoginType = UniversalSdkType::Email, .Account = email, .Password = "Sword9999"}));
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->StatusCode, 400);
  EXPECT_EQ(wrong->Result.Error, static_cast<int>(LoginErrorKind::Unauthenticated));

  // Logging out needs the session it is to end, so the token is set first. The profile read that
  // follows must then get a 401.
  context->SetToken(*signedIn.Session->Token);
  Done(profile->LogoutAsync());
  EXPECT_EQ(Peer().Requests().back().Header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(FailureOf<ApiException>(profile->GetUserProfileAsync({}))->StatusCode, 401);

  // The listener writes into a local vector, so it is removed before the lines are walked and
  // before the vector goes away.
  engine::OnLog().Unsubscribe(listener);
  // Without this check a log that caught nothing would pass the search for secrets.
  EXPECT_FALSE(logged.empty());
  for (const std::string& line : logged) {
    for (const std::string& secret :
         {std::string("Sword1234"), std::string("Sword9999"), *signedIn.Session->Token})
      EXPECT_THAT(line, testing::Not(testing::HasSubstr(secret)));
  }
}

// A provider account links to one player only, shows in that player's profile, and is then known.
TEST_F(UserClientsTest, APlayOrAppleAccountLinksToOnePlayerAndIsKnownThen) {
  const GooglePlayLoginArgs play{.Token = "play-token", .Uid = "play-7"};
  const AppleLogin apple{.IdentityToken = "apple-identity"};
  const auto unlinked = FailureOf<ApiException>(profile->BindingWithGooglePlayAsync(play));
  ASSERT_TRUE(unlinked);  // nobody is signed in
  EXPECT_EQ(unlinked->Result.Error, static_cast<int>(BindErrorKind::Unauthenticated));
  // Inspecting needs no session: it answers with Ok false where linking is refused with an error.
  EXPECT_FALSE(Done(profile->InspectWithGooglePlayAsync(play)).Ok);

  const LoginReply first = Guest("device-bind-1", "");
  context->SetToken(*first.Session->Token);
  EXPECT_EQ(Done(profile->BindingWithGooglePlayAsync(play)).OpenId, "play-7");
  // The test has no fixed value for Sub, so the first answer is kept and the later ones are
  // compared with it.
  const std::optional<std::string> sub = Done(profile->BindingWithAppleIdAsync(apple)).Sub;
  ASSERT_TRUE(sub && !sub->empty());
  EXPECT_EQ(Done(profile->BindingWithAppleIdAsync(apple)).Sub, sub);  // linking again changes nothing
  const LoginReply read = Done(profile->GetUserProfileAsync({}));
  ASSERT_TRUE(read.User->GooglePlay && read.User->Apple);
  EXPECT_EQ(read.User->GooglePlay->OpenId, "play-7");
  EXPECT_EQ(read.User->Apple->Sub, sub);
  EXPECT_TRUE(Done(profile->InspectWithGooglePlayAsync(play)).Ok);
  EXPECT_TRUE(Done(profile->InspectWithAppleIdAsync(apple)).Ok);
  // The first player is still signed in here, so Ok speaks of the account the token names and not
  // of the caller.
  EXPECT_FALSE(Done(profile->InspectWithAppleIdAsync({.IdentityToken = "someone-else"})).Ok);

  // The call is held as a function so that it is sent inside the loop, under its own trace and
  // with the second player's token.
  struct Refusal {
    const char* what;
    std::function<Task<GooglePlayProfile>()> send;
    BindErrorKind error;
  };
  const LoginReply second = Guest("device-bind-2", "");
  context->SetToken(*second.Session->Token);
  // The list's type is spelled out because a range-for cannot deduce it from nested braces.
  for (const Refusal& refusal : std::initializer_list<Refusal>{
           {"another player's account", [&] { return profile->BindingWithGooglePlayAsync(play); },
            BindErrorKind::AlreadyExists},
           {"no account at all", [&] { return profile->BindingWithGooglePlayAsync({}); },
            BindErrorKind::InvalidArgument}}) {
    SCOPED_TRACE(refusal.what);
    const auto refused = FailureOf<ApiException>(refusal.send());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->StatusCode, 400);
    EXPECT_EQ(refused->Result.Error, static_cast<int>(refusal.error));
  }
  // Back to the first player, who holds play-7. Nobody holds play-8, so this refusal comes from
  // the player's own link, whereas the one above came from another player's.
  context->SetToken(*first.Session->Token);
  const auto replaced =
      FailureOf<ApiException>(profile->BindingWithGooglePlayAsync({.Token = "t", .Uid = "play-8"}));
  ASSERT_TRUE(replaced);  // one play account per player
  EXPECT_EQ(replaced->Result.Error, static_cast<int>(BindErrorKind::AlreadyExists));
}

TEST_F(UserClientsTest, RepliesWithoutUserPlayerOrSessionReadAsIncomplete) {
  // The bodies lack, in turn, everything, the session, the user and the player.
  for (const char* body : {R"({})", R"({"user":{"id":1},"player":{"id":1}})",
                           R"({"session":{"token":"t","expire":1},"player":{"id":1}})",
                           R"({"session":{"token":"t","expire":1},"user":{"id":"9007199254740993"}})"}) {
    SCOPED_TRACE(body);
    // The queued reply takes the place of the peer's own answer to the login that Guest sends
    // next.
    Peer().QueueFault("/UserAuth/Login", {.status = 200, .body = body});
    const LoginReply reply = Guest("device-incomplete", "");
    EXPECT_FALSE(reply.Complete());
    // One of the two conversions may still succeed, as the second body has a user but no session.
    // A sign-in needs both, so it is enough that one yields nothing.
    EXPECT_FALSE(accounts::User::From(reply) && accounts::Session::From(reply, UniversalSdkType::Guest));
  }
  // A null body does not count as an incomplete reply: the call itself fails.
  Peer().QueueFault("/UserAuth/Login", {.status = 200, .body = "null"});
  EXPECT_THAT(FailureOf<ApiException>(auth->LoginAsync({}))->what(),
              testing::HasSubstr("Response was null which was not expected."));
}

TEST_F(UserClientsTest, EachAnswerLogsItsStatusOnceAndAnOfflineDeviceSendsNothing) {
  std::vector<std::string> logged;
  // Only the lines that report an answer are kept, so the size of the list is the number of
  // answers logged.
  const auto listener = engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) {
    if (line.find("[UserAuthClient] received response: ") != std::string_view::npos)
      logged.emplace_back(line);
  });
  // A 204 is a success in HTTP, yet this call does not expect it and fails, after its status has
  // been logged.
  Peer().QueueFault("/UserAuth/SendVerificationCode", {.status = 204});
  const auto unexpected = FailureOf<ApiException>(auth->SendVerificationCodeAsync({}));
  ASSERT_TRUE(unexpected);
  EXPECT_THAT(unexpected->what(),
              testing::HasSubstr("The HTTP status code of the response was not expected (204)"));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_THAT(logged[0], testing::EndsWith("NoContent"));
  // Every status of the platform's enumeration by its name, any other by its number.
  for (const int status : {412, 418}) {
    Peer().QueueFault("/UserAuth/SendVerificationCode", {.status = status});
    EXPECT_TRUE(FailureOf<ApiException>(auth->SendVerificationCodeAsync({})));
  }
  // One line from the 204 and one each from the 412 and the 418.
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_THAT(logged[1], testing::EndsWith(": PreconditionFailed"));
  EXPECT_THAT(logged[2], testing::EndsWith(": 418"));

  UserAuthClient::HasNetwork = [] { return false; };
  // The peer has already recorded the earlier requests, so the count is compared with this one and
  // not with zero.
  const size_t before = Peer().Requests().size();
  const auto refused = FailureOf<ApiException>(auth->SendVerificationCodeAsync({}));
  ASSERT_TRUE(refused);
  // This 400 is made up by the client, as no request reached the peer. With no answer there is no
  // status line either, and the log stays at three.
  EXPECT_EQ(refused->StatusCode, 400);
  EXPECT_EQ(refused->Result.Error, 10005);
  EXPECT_EQ(refused->Result.Msg, "Network unavailable");
  EXPECT_EQ(Peer().Requests().size(), before);
  EXPECT_EQ(logged.size(), 3u);
  engine::OnLog().Unsubscribe(listener);
}

}  // namespace
}  // namespace sdk::user_auth
