// The account state against the peer: what a restart restores, that only a whole sign-in reply signs in,
// sign-out, the renewal's choices and refusals, and which account kinds a distribution lets in. Also the
// account events and UI hooks, which must never let a broken handler stop a flow.
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "engine/core/preferences.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "sdk/accounts/accounts_fixture.h"
#include "sdk/accounts/session_cache.h"

namespace sdk::accounts {
namespace {

using user_auth::LoginReply;

// Adds a way to get a real reply from the peer without the account state hearing of it, so a test
// can change the reply or decide when the state sees it.
class AccountStateTest : public AccountsTest {
 protected:
  // Calls the sign-in service through the client directly. The state stays signed out until the
  // caller passes the reply to state->Login.
  LoginReply GuestReply(const std::string& device) {
    user_auth::UserAuthClient& auth = *state->Client->UserAuth;
    // The double braces build a JSON object, which then travels as text inside the request: for
    // "device-state-1" the credential is the string {"UniqueId":"device-state-1"}.
    const nlohmann::json credential = {{"UniqueId", device}};
    return Done(auth.LoginAsync({.LoginType = UniversalSdkType::Guest, .Credential = credential.dump()}));
  }
};

TEST_F(AccountStateTest, OnlyAWholeReplySignsInAndARestartRestoresTheSessionSignedOut) {
  const LoginReply reply = GuestReply("device-state-1");
  ASSERT_TRUE(reply.Complete());
  const std::function<void(LoginReply&)> drops[] = {[](LoginReply& r) { r.User.reset(); },
                                                    [](LoginReply& r) { r.Player.reset(); },
                                                    [](LoginReply& r) { r.Session.reset(); }};
  for (const auto& drop : drops) {
    // A fresh copy each round, so exactly one part is missing. Dropping from a shared reply would
    // leave the second round without both user and player, and would no longer test the parts one
    // by one.
    LoginReply partial = reply;
    drop(partial);
    EXPECT_FALSE(state->Login(UniversalSdkType::Guest, partial));
    EXPECT_FALSE(state->HasLoggedIn());
    EXPECT_EQ(core->Context->Token(), "");
    // The cache is checked as well as the live state, because a session stored by a refused
    // sign-in would be restored by the next start.
    EXPECT_FALSE(Cache::HasSession(*core->Cache));
  }

  ASSERT_TRUE(state->Login(UniversalSdkType::Guest, reply));
  EXPECT_TRUE(state->HasLoggedIn());
  EXPECT_EQ(state->State.CurrentLoginType, UniversalSdkType::Guest);
  EXPECT_EQ(state->State.User.PlayerId, reply.Player->Id);
  EXPECT_EQ(core->Context->Token(), *reply.Session->Token);
  // The session, with its token, is in the protected store and nowhere in the preferences.
  EXPECT_TRUE(Cache::HasSession(*core->Cache));
  EXPECT_FALSE(engine::Preferences::Has(core->Cache->KeyOf("SdkStateCache")));

  // With the token cleared first, the one seen after MakeState can only have come from the cached
  // session.
  core->Context->SetToken("");
  MakeState();
  EXPECT_EQ(core->Context->Token(), *reply.Session->Token);
  // A restored session brings back the token and the kind of sign-in but no user, so the state
  // counts as signed out until a renewal succeeds.
  EXPECT_FALSE(state->HasLoggedIn());
  EXPECT_EQ(state->State.User.Id, 0);
  EXPECT_EQ(state->State.Session.LoginBy, UniversalSdkType::Guest);
  EXPECT_TRUE(Logged("AccountStateManager initialized"));
}

TEST_F(AccountStateTest, RenewalChoosesBySessionKindAndReportsEachEnding) {
  std::vector<AccountResult> renewals, logins;
  SdkEvents::RenewResultAction.Subscribe([&](const AccountResult& result) { renewals.push_back(result); });
  SdkEvents::LoginResultAction.Subscribe([&](const AccountResult& result) { logins.push_back(result); });

  // Nothing cached: false, and nothing is sent.
  EXPECT_FALSE(Value(state->Renew()));
  EXPECT_TRUE(Peer().Requests().empty());

  LoginReply reply = GuestReply("device-state-2");
  ASSERT_TRUE(state->Login(UniversalSdkType::Guest, reply));
  // Built anew, the state holds only the cached session, which is the position a renewal starts
  // from after a restart.
  MakeState();
  Peer().ClearRequests();
  EXPECT_FALSE(Value(state->Renew(UniversalSdkType::Email)));  // a guest session renews no password account
  EXPECT_TRUE(Peer().Requests().empty());

  EXPECT_TRUE(Value(state->Renew()));
  EXPECT_TRUE(state->HasLoggedIn());
  EXPECT_EQ(state->State.User.Id, reply.User->Id);
  // One event after three calls to Renew: the two that ended without a request, with nothing
  // cached and with the wrong kind, raised none.
  ASSERT_EQ(renewals.size(), 1u);
  ASSERT_TRUE(renewals[0].IsOk());
  EXPECT_TRUE(renewals[0].Data.IsRenew);
  EXPECT_EQ(renewals[0].Data.SdkType, UniversalSdkType::Guest);
  // One login event in total for the direct Login above and the renewal together.
  ASSERT_EQ(logins.size(), 1u);
  // Renewing is a profile read that carries the cached token as its bearer; the sign-in endpoint
  // is not the last one asked.
  EXPECT_EQ(Peer().Requests().back().path, "/UserProfile/GetUserProfile");
  EXPECT_EQ(Peer().Requests().back().Header("Authorization").value_or(""), "Bearer " + *reply.Session->Token);

  // An e-mail session may renew for a phone request, and the reverse.
  SdkStateCache cached = *Cache::GetSdkStateCache(*core->Cache);
  // No MakeState follows, so the changed kind can reach the renewal only through the cache.
  cached.Session->LoginBy = UniversalSdkType::Email;
  Cache::SaveSdkStateCache(*core->Cache, cached);
  Peer().ClearRequests();
  EXPECT_TRUE(Value(state->Renew(UniversalSdkType::Phone)));
  EXPECT_EQ(Peer().Requests().size(), 1u);

  // Past the peer's renewal limit the service refuses: a failure with its number, the state as it was.
  Peer().SetClockOffset(std::chrono::hours(24 * 8));
  EXPECT_FALSE(Value(state->Renew(UniversalSdkType::Email)));
  Peer().SetClockOffset(std::chrono::milliseconds(0));
  // The guest renewal, the phone renewal and this refusal make three, so the refusal is at index
  // 2.
  ASSERT_EQ(renewals.size(), 3u);
  ASSERT_FALSE(renewals[2].IsOk());
  EXPECT_TRUE(renewals[2].Error.Error.IsRenew);
  EXPECT_EQ(renewals[2].Error.Error.ErrCode, 10001);  // The service: unauthenticated, sign in again.
  EXPECT_TRUE(renewals[2].Error.Exception);
  // A refused renewal does not sign out the user who is already in.
  EXPECT_TRUE(state->HasLoggedIn());

  // A reply without its player renews nothing: a failure without a number.
  ExpectError("lacks its user or player");
  // The status is 200, so the call itself succeeds and only the missing player makes it a failure.
  // The user id 5 in the body must not reach the state, which the last check of this test
  // confirms.
  Peer().QueueFault("/UserProfile/GetUserProfile", {.status = 200, .body = R"({"user":{"id":5}})"});
  EXPECT_FALSE(Value(state->Renew(UniversalSdkType::Email)));
  ASSERT_EQ(renewals.size(), 4u);
  EXPECT_EQ(renewals[3].Error.Error.ErrCode, 0);
  EXPECT_EQ(state->State.User.Id, reply.User->Id);
}

TEST_F(AccountStateTest, ARenewalWithoutAnAnswerEndsWithinItsLimit) {
  ASSERT_TRUE(state->Login(UniversalSdkType::Guest, GuestReply("device-state-3")));
  std::vector<AccountResult> renewals;
  SdkEvents::RenewResultAction.Subscribe([&](const AccountResult& result) { renewals.push_back(result); });
  // The headers arrive and the body does not, so no refused connection or error status ends the
  // call; only a time limit can.
  Peer().QueueFault("/UserProfile/GetUserProfile", {.stallAfterHeaders = true});
  ExpectError("no answer in time");
  const auto started = std::chrono::steady_clock::now();
  // The wait of 20 s is longer than the 12 s checked next, so a renewal that ends after 15 s is
  // reported as too slow rather than as never ending.
  EXPECT_FALSE(Done(state->Renew().Subscribe(), 20));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(12));
  ASSERT_EQ(renewals.size(), 1u);
  EXPECT_EQ(renewals[0].Error.Error.ErrCode, 0);
  EXPECT_TRUE(renewals[0].Error.Error.IsRenew);
}

TEST_F(AccountStateTest, SigningOutTwiceRaisesTheEventTwiceAndStaysSignedOut) {
  ASSERT_TRUE(state->Login(UniversalSdkType::Guest, GuestReply("device-state-4")));
  std::vector<bool> logouts;
  SdkEvents::LogoutAction.Subscribe([&](bool success) { logouts.push_back(success); });
  // The second call finds no session left and still reports success, so listeners must accept a
  // sign-out event while already signed out.
  state->Logout();
  state->Logout();
  EXPECT_EQ(logouts, (std::vector<bool>{true, true}));
  EXPECT_FALSE(state->HasLoggedIn());
  EXPECT_EQ(core->Context->Token(), "");
  EXPECT_FALSE(Cache::GetSdkStateCache(*core->Cache));
  EXPECT_EQ(state->State.CurrentLoginType, UniversalSdkType::Guest);  // kept, as the window settings are

  ASSERT_TRUE(state->Login(UniversalSdkType::Guest, GuestReply("device-state-4")));
  // This way out clears the sign-in without raising the event: the count stays at the two from
  // above.
  state->ExternalLogout();
  EXPECT_EQ(logouts.size(), 2u);
  EXPECT_FALSE(state->HasLoggedIn());
}

// The distribution decides which account kinds sign in and register, and how the login window looks.
class AccountKindsTest : public AccountsTest {
 protected:
  // Returned by value, so an edit to the member takes effect only when MakeState builds the state
  // again.
  GameConfig Config() override { return config; }
  // The qualified call matters: a plain Config() here would reach the override above and copy this
  // very member before it is initialised.
  GameConfig config = AccountsTest::Config();
};

TEST_F(AccountKindsTest, TheDistributionsGrantTypesDecideWhatSignsInAndRegisters) {
  using enum UniversalSdkType;
  // The first two fields set up the password grant, the rest are the expected answers. The login
  // window is EmailOnly just for an Email login; Phone alone still gives PhoneOrEmail. The
  // register window is Email for both Email and PhoneAndEmail, and Phone otherwise.
  struct Case {
    std::optional<PasswordAuthAccountType> login;  // none: no password grant
    std::optional<PasswordAuthAccountType> registers;
    bool email, phone, registerEmail, registerPhone;
    LoginPlaneType plane;
    RegisterPlaneType registerPlane;
  };
  using P = PasswordAuthAccountType;
  const Case cases[] = {
      {P::Phone, P::Phone, false, true, false, true, LoginPlaneType::PhoneOrEmail, RegisterPlaneType::Phone},
      {P::PhoneAndEmail, P::Email, true, true, true, false, LoginPlaneType::PhoneOrEmail,
       RegisterPlaneType::Email},
      {P::Email, P::PhoneAndEmail, true, false, true, true, LoginPlaneType::EmailOnly,
       RegisterPlaneType::Email},
      // Without its registration setting a password grant registers nothing and keeps the default window.
      {P::Email, std::nullopt, true, false, false, false, LoginPlaneType::EmailOnly,
       RegisterPlaneType::Phone},
      {std::nullopt, std::nullopt, false, false, false, false, LoginPlaneType::PhoneOrEmail,
       RegisterPlaneType::Phone},
  };
  for (const Case& each : cases) {
    auto guest = std::make_shared<NativeAuthGrantType>();
    guest->Type = "Guest";
    // Assigning a new list drops the password grant of the previous case; the guest grant is in
    // each case, so guest sign-in is expected throughout.
    config.Distro.GrantTypes = GrantTypeList{guest};
    if (each.login) {
      auto password = std::make_shared<PasswordAuthGrantType>();
      password->AllowLogin = *each.login;
      if (each.registers) password->AllowRegister = AllowRegister{.AccountType = *each.registers};
      // This is what the Closable check below looks at: with a forced password login the window
      // cannot be closed, and without a password grant it can.
      password->ForceLogin = true;
      config.Distro.GrantTypes->push_back(password);
    }
    MakeState();
    SCOPED_TRACE(testing::Message() << "login " << (each.login ? engine::EnumText(*each.login) : "none"));
    EXPECT_EQ(state->AcceptLoginType(Email), each.email);
    EXPECT_EQ(state->AcceptLoginType(Phone), each.phone);
    EXPECT_EQ(state->AcceptRegisterType(Email), each.registerEmail);
    EXPECT_EQ(state->AcceptRegisterType(Phone), each.registerPhone);
    EXPECT_TRUE(state->AcceptLoginType(Guest));
    // No grant in the list has this type, so it is refused.
    EXPECT_FALSE(state->AcceptLoginType(TapTap));
    EXPECT_EQ(state->OnlyLoginByOAuth(), !each.login);
    EXPECT_EQ(state->State.View.LoginPlaneType, each.plane);
    EXPECT_EQ(state->State.View.RegisterPlaneType, each.registerPlane);
    EXPECT_EQ(state->State.View.Closable, !each.login);
  }
  config.Distro.GrantTypes.reset();  // an absent list is an empty one
  MakeState();
  EXPECT_FALSE(state->AcceptLoginType(Guest));
  EXPECT_TRUE(state->OnlyLoginByOAuth());

  EXPECT_EQ(AccountStateManager::MatchAccountTypeByAccount(std::nullopt), Unknown);
  EXPECT_EQ(AccountStateManager::MatchAccountTypeByAccount(""), Unknown);
  EXPECT_EQ(AccountStateManager::MatchAccountTypeByAccount("hero@duskmere.test"), Email);
  EXPECT_EQ(AccountStateManager::MatchAccountTypeByAccount("13812345678"), Phone);
  EXPECT_EQ(AccountStateManager::MatchAccountTypeByAccount("hero"), Unknown);
}

// The handler lists are static members of the classes under test, so these tests need the engine
// but no account state. An SdkEvents object made here raises to whatever was subscribed on the
// class.
class AccountEventsTest : public engine::EngineTest {};

TEST_F(AccountEventsTest, AThrowingHandlerIsLoggedAndEndsOnlyItsRaise) {
  // Has to come before the raise, because FindLog below searches what this helper recorded.
  LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), true);
  SdkEvents events;
  // Without handlers: nothing happens, and the providers answer nothing.
  events.OnLoginResultAction(AccountOk(UniversalSdkType::Guest));
  EXPECT_EQ(events.GetLocalDeviceId(), std::nullopt);
  EXPECT_EQ(events.GetLocalDataId(), std::nullopt);
  EXPECT_FALSE(events.GetLegencyAvailable());

  std::vector<std::string> called;
  SdkEvents::LoginResultAction.Subscribe([&](const AccountResult&) { called.push_back("first"); });
  SdkEvents::LoginResultAction.Subscribe(
      [&](const AccountResult&) -> void { throw std::runtime_error("boom"); });
  SdkEvents::LoginResultAction.Subscribe([&](const AccountResult&) { called.push_back("after"); });
  events.OnLoginResultAction(AccountOk(UniversalSdkType::Guest));
  // Handlers run in the order they subscribed and the throw stops the round: the third is not
  // called, and the caller sees no exception.
  EXPECT_EQ(called, std::vector<std::string>{"first"});
  std::vector<std::string> found;
  EXPECT_TRUE(LogHelper::Instance().FindLog("CloudSavaLoginResultAction Get Err:boom", found));

  // Unlike the login event, this one lets a handler's exception through to its caller.
  SdkEvents::OnInitialized.Subscribe([] { throw std::runtime_error("start-up"); });
  EXPECT_THROW(events.Initialized(), std::runtime_error);

  SdkEvents::OnGetLocalDeviceId.Subscribe([] { return std::optional<std::string>("first"); });
  SdkEvents::OnGetLocalDeviceId.Subscribe([] { return std::optional<std::string>("last"); });
  // With several providers, the answer of the last one subscribed is the one returned.
  EXPECT_EQ(events.GetLocalDeviceId(), "last");

  const AccountFailResult plain(UniversalSdkType::Email);
  EXPECT_EQ(plain.ErrCode, 0);
  // The original code is text, and its default is "0" rather than an empty string.
  EXPECT_EQ(plain.OriginErrCode, "0");
  EXPECT_EQ(plain.ErrMsg, "");
  EXPECT_FALSE(plain.IsRenew);
}

// Providers may come and go from any thread: four threads subscribing 2,000 each lose none, and a quarter of
// them unsubscribed while the others ask leave exactly the rest.
TEST_F(AccountEventsTest, ProvidersSubscribeFromAnyThreadWithoutLosingOne) {
  constexpr int kThreads = 4, kEach = 2000;
  std::atomic<int> asked = 0;
  // One list per thread, so each thread appends to its own without a lock. They are joined before
  // anyone else reads them.
  std::vector<std::vector<engine::ListenerId>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value, as the loop goes on changing its variable while the thread
    // runs.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // The provider refers to a local counter while the list is static, so the list has to be
        // cleared before this test returns.
        ids[t].push_back(SdkEvents::OnGetLegencyAvailable.Subscribe([&asked] {
          asked.fetch_add(1, std::memory_order_relaxed);
          return true;
        }));
        // Thread 0 asks at i = 0, 100, ... 1900, twenty times in all, while the others subscribe.
        // How many providers those rounds reach depends on timing, hence the reset of the counter
        // after the join.
        if (t == 0 && i % 100 == 0) SdkEvents::OnGetLegencyAvailable.Ask();  // asking while others change
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  asked = 0;
  EXPECT_TRUE(SdkEvents().GetLegencyAvailable());
  // 4 x 2,000 = 8,000: each provider is asked, even though the first has already answered true.
  EXPECT_EQ(asked.load(), kThreads * kEach);

  threads.clear();
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Thread 0 removes its own 2,000 while the other three ask 50 times each. 3 x 2,000 = 6,000
      // providers must be left.
      if (t == 0) {
        for (const engine::ListenerId id : ids[t]) SdkEvents::OnGetLegencyAvailable.Unsubscribe(id);
      } else {
        for (int i = 0; i < 50; ++i) SdkEvents::OnGetLegencyAvailable.Ask();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  asked = 0;
  SdkEvents::OnGetLegencyAvailable.Ask();
  EXPECT_EQ(asked.load(), (kThreads - 1) * kEach);
  SdkEvents::OnGetLegencyAvailable.Clear();
  EXPECT_FALSE(SdkEvents().GetLegencyAvailable());
}

TEST_F(AccountEventsTest, UiHooksSwallowTheirHandlersErrorsButTheLocalizeHook) {
  LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), true);
  CommonUiUtil::OpenUlr("https://mail.duskmere.example/");  // no handler: nothing at all
  std::vector<std::string> found;
  EXPECT_FALSE(LogHelper::Instance().FindLog("Get Err", found));

  CommonUiUtil::WaitSmsTextAction.Subscribe([](float) { throw std::runtime_error("label gone"); });
  CommonUiUtil::SetWaitSmsText(60);
  EXPECT_TRUE(LogHelper::Instance().FindLog("SetWaitSmsText Get Err:label gone", found));

  // The labelled dialog with an option goes through the action hook; the labels are dropped.
  int confirmed = 0;
  CommonUiUtil::ShowDialogAction.Subscribe([&](UiParent, const std::string&, const std::string& content,
                                               std::function<void()> confirm, std::function<void()>,
                                               CommonUiUtil::DialogOption option) {
    EXPECT_EQ(content, "content");
    EXPECT_EQ(option, CommonUiUtil::DialogOption::OnlyAgreeBtn);
    // Calls what the package passed on. The counter reaching 1 shows that it is the action paired
    // with the "ok" label.
    confirm();
  });
  CommonUiUtil::ShowDialogWindow(nullptr, "title", "content", LabelledAction{"ok", [&] { ++confirmed; }},
                                 LabelledAction{"no", nullptr}, CommonUiUtil::DialogOption::OnlyAgreeBtn);
  EXPECT_EQ(confirmed, 1);

  CloudSaveUiUtil::AddLocalizeAction.Subscribe(
      [](engine::Label*, const std::string&) { throw std::runtime_error("no label"); });
  // The localize hook passes its handler's error on, so callers must expect it. The null label is
  // harmless here, as the handler throws without touching it.
  EXPECT_THROW(CloudSaveUiUtil::AddLocalize(nullptr, "cloudsave/login"), std::runtime_error);
}

TEST_F(AccountEventsTest, ResultCombinatorsCallTheirSelectorOnTheirOwnSideAlone) {
  using R = Result<int, std::string>;
  // Deferred bodies run on each Subscribe, so the same two sources can feed all the combinators
  // below. They wait for nothing, which is why Result() can be read with no frame in between.
  auto ok = Observable<R>::Defer([]() -> Task<R> { co_return R::Ok(2); });
  auto err = Observable<R>::Defer([]() -> Task<R> { co_return R::Err("no"); });
  int selected = 0;
  auto twice = [&](const int& value) {
    ++selected;
    // The value is copied into the inner lambda because its body runs later, when the reference
    // passed to the selector may no longer be valid.
    return Observable<R>::Defer([value]() -> Task<R> { co_return R::Ok(value * 2); });
  };
  auto recover = [&](const std::string&) {
    ++selected;
    return Observable<Result<int, int>>::Defer(
        []() -> Task<Result<int, int>> { co_return Result<int, int>::Ok(7); });
  };
  EXPECT_EQ(ObservableResultExtension::AndThen(ok, twice).Subscribe().Result().Data, 4);
  EXPECT_EQ(ObservableResultExtension::AndThen(err, twice).Subscribe().Result().Error, "no");
  // Only the successful source called the selector; the failed one handed its "no" through
  // untouched.
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(ObservableResultExtension::OrElse(ok, recover).Subscribe().Result().Data, 2);
  EXPECT_EQ(ObservableResultExtension::OrElse(err, recover).Subscribe().Result().Data, 7);
  // Only the failed source added a call. The successful one kept its 2, although the error type
  // changed from string to int.
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(ObservableResultExtension::Map(ok, [](const int& v) { return v + 1; }).Subscribe().Result().Data,
            3);
  EXPECT_EQ(ObservableResultExtension::MapErr(err, [](const std::string& e) { return e.size(); })
                .Subscribe()
                .Result()
                .Error,
            2u);
}

// The send-code button's countdown, one frame of 1/60 s at a time.
class SendCodeCountdownTest : public engine::EngineTest {
 protected:
  // The label sits on a child of the button, so the countdown has to look below the button to find
  // it.
  engine::Button& MakeButton() {
    engine::SceneObject& root =
        Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
        {"name": "Send", "components": [{"type": "UIRect"}, {"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Text", "components": [{"type": "UIRect"}, {"type": "Label"}]}]}]})");
    return *root.GetTransform().FindDescendant("Send")->GetComponent<engine::Button>();
  }
};

TEST_F(SendCodeCountdownTest, CountsWholeSecondsOnTheButtonsLabelAndGivesTheButtonBack) {
  engine::Button& button = MakeButton();
  engine::Label& label = *button.GetComponentInChildren<engine::Label>();
  CloudSaveUiUtil::ShowIntervalBtnText(3, &button);
  // The button is disabled by the call itself; the text is checked only after a frame has run.
  EXPECT_FALSE(button.interactable);
  Step();
  EXPECT_EQ(label.Text(), "(3)秒后重新获取");
  // The extra 0.01 s keeps the checks off the exact second. With the first frame, about 1.03 s
  // have passed here, 2.03 s at the next check and 3.13 s at the last, which give 2, 1 and
  // finished.
  StepSeconds(1.01f);
  EXPECT_EQ(label.Text(), "(2)秒后重新获取");
  StepSeconds(1.0f);
  EXPECT_EQ(label.Text(), "(1)秒后重新获取");
  EXPECT_FALSE(button.interactable);
  StepSeconds(1.1f);
  EXPECT_TRUE(button.interactable);
  EXPECT_EQ(label.Text(), "获取验证码");
}

TEST_F(SendCodeCountdownTest, AButtonDestroyedDuringTheCountdownEndsItQuietly) {
  engine::Button& button = MakeButton();
  CloudSaveUiUtil::ShowIntervalBtnText(60, &button);
  // Three frames put the countdown well under way, so the button and its label disappear in the
  // middle of it.
  Step(3);
  engine::DestroyImmediately(&button.Object());
  // Runs past the full 60 s, so both the ticks and the final step that would give the button back
  // come due after it is gone.
  StepSeconds(61);  // an error here would fail the test
}

}  // namespace
}  // namespace sdk::accounts
