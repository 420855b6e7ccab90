// The mail feature against the peer's mail service over TLS: the bodies it writes, the records it reads,
// and a player's mailbox walked through reading, claiming, deleting and tagging. A claim whose answer is
// lost after the service made its grant must still end in exactly one grant.
#include "sdk/accountui/mail.h"

#include <gmock/gmock.h>

#include "engine/net/device.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/service_fixture.h"
#include "sdk/transport/core/sdk_context.h"

namespace sdk {
namespace {

using mailservice::MailErrCode;
using mailservice::MailTag;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::string_view kOlder = "0a000000-0000-4000-8000-000000000001";
constexpr std::string_view kNewer = "0a000000-0000-4000-8000-000000000002";
constexpr std::string_view kPlain = "0a000000-0000-4000-8000-000000000003";
constexpr std::string_view kOthers = "0a000000-0000-4000-8000-000000000004";

class MailTest : public PinnedClientTest {
 protected:
  void SetUp() override {
    PinnedClientTest::SetUp();
    mail = std::make_unique<Mail>(transport->InternalClient);
  }

  void SignIn(const std::string& user) {
    Peer().Seed("game_session", R"({"token":"token-)" + user + R"(","userId":")" + user + R"("})");
    context->SetToken("token-" + user);
  }

  // Two mails with rewards, one without, and one of another player.
  void SeedMailbox(const std::string& user) {
    Peer().Seed("mail", fmt::format(R"([
      {{"userId":"{0}","mailBoxId":"{1}","title":"Older","sendTime":"2030-01-01T10:00:00.000Z",
        "expiredAt":"2099-01-01T00:00:00.000+08:00",
        "attachments":[{{"id":"diamond","count":5}},{{"id":"char_shard","count":3,"extra":{{"char_id":2}}}}]}},
      {{"userId":"{0}","mailBoxId":"{2}","title":"Newer","sendTime":"2030-01-01T12:00:00.000Z",
        "attachments":[{{"id":"talent_point","count":4294967301}}]}},
      {{"userId":"{0}","mailBoxId":"{3}","title":"Plain","sendTime":"2030-01-01T11:00:00.000Z"}},
      {{"userId":"someone-else","mailBoxId":"{4}","title":"Not yours","sendTime":"2030-01-01T09:00:00.000Z"}}])",
                                    user, kOlder, kNewer, kPlain, kOthers));
  }

  template <class T>
  static T Value(const Task<T>& task) {
    EXPECT_TRUE(Finish(task));
    return task.Result();
  }

  static std::vector<std::string> Ids(std::initializer_list<std::string_view> ids) {
    return {ids.begin(), ids.end()};
  }

  std::unique_ptr<Mail> mail;
};

TEST_F(MailTest, BodiesCarryWhatWasGivenAndNothingElse) {
  SignIn("writer");
  struct Case {
    std::function<Task<void>()> send;
    std::string path, body;
  };
  const auto sent = [](auto task) -> Task<void> { co_await task; };
  engine::OrderedMap<std::string, std::string> args;
  args.insert_or_assign("page", "1");
  const std::vector<Case> cases = {
      {[&] { return sent(mail->GetMailsAsync(std::nullopt)); }, "/Mail/GetMails", "{}"},
      {[&] { return sent(mail->GetMailsAsync(engine::OrderedMap<std::string, std::string>{})); },
       "/Mail/GetMails", R"({"customArgs":{}})"},
      {[&] { return sent(mail->GetMailsAsync(args)); }, "/Mail/GetMails", R"({"customArgs":{"page":"1"}})"},
      {[&] { return sent(mail->ReadMailsAsync({})); }, "/Mail/ReadMails", R"({"mailBoxIds":[]})"},
      {[&] { return sent(mail->TagMailsAsync(Ids({kPlain}), MailTag::DeleteWhenNotMatchFilterOrExpired)); },
       "/Mail/TagMails", fmt::format(R"({{"mailBoxIds":["{}"],"tag":0}})", kPlain)},
      {[&] { return sent(mail->UnTagMailsAsync(Ids({kPlain}))); }, "/Mail/UnTagMails",
       fmt::format(R"({{"mailBoxIds":["{}"]}})", kPlain)},
      {[&] { return sent(mail->DeleteMailsAsync(Ids({kOthers}))); }, "/Mail/DeleteMails",
       fmt::format(R"({{"mailBoxIds":["{}"]}})", kOthers)},
  };
  for (const Case& each : cases) {
    Value(each.send());
    const auto request = Peer().Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, each.path);
    EXPECT_EQ(request.body, each.body);
    EXPECT_EQ(request.Header("Authorization"), "Bearer token-writer");
  }
  // An empty batch changes nothing and so fails nothing.
  const auto empty = Value(mail->ReadMailsAsync({}));
  EXPECT_EQ(empty.ErrCode, MailErrCode::Ok);
  EXPECT_THAT(*empty.FailedMailBoxIds, testing::IsEmpty());
}

TEST_F(MailTest, RepliesKeepAbsentMembersAtTheirDefaultsAndRefuseNulls) {
  SignIn("reader");
  Peer().QueueFault("/Mail/GetMails", {.status = 200, .body = R"({"mails":[{"mailBox":{"attachments":[
      {"id":"diamond","count":8589934592}]}}]})"});
  const auto bare = Value(mail->GetMailsAsync({}));
  const auto& box = *(*bare.Mails)[0].MailBox;
  EXPECT_EQ(box.MailBoxId, mailservice::kNoMailBoxId);
  EXPECT_FALSE(box.ExpiredAt);
  EXPECT_EQ(box.SendTime, DateTimeOffset{});
  EXPECT_EQ((*box.Attachments)[0].Count, 8589934592);
  EXPECT_FALSE((*bare.Mails)[0].IsRead);

  Peer().QueueFault("/Mail/GetMails",
                    {.status = 200, .body = R"({"mails":[{"mailBox":{"expiredAt":null,"title":null}}]})"});
  EXPECT_FALSE((*Value(mail->GetMailsAsync({})).Mails)[0].MailBox->ExpiredAt);

  for (const std::string nulled :
       {R"({"mails":[{"isRead":null}]})", R"({"mails":[{"tag":null}]})",
        R"({"mails":[{"mailBox":{"mailBoxId":null}}]})", R"({"mails":[{"mailBox":{"sendTime":null}}]})",
        R"({"mails":[{"mailBox":{"attachments":[{"count":null}]}}]})"}) {
    // One mail that does not read fails the whole reply, though another in the list reads.
    const std::string withAnother =
        nulled.substr(0, nulled.size() - 2) + R"(,{"mailBox":{"title":"Readable"}}]})";
    Peer().QueueFault("/Mail/GetMails", {.status = 200, .body = withAnother});
    const auto error = FailureOf<ApiException>(mail->GetMailsAsync({}));
    ASSERT_TRUE(error) << nulled;
    EXPECT_THAT(error->what(), HasSubstr("Could not deserialize the response body stream as")) << nulled;
    EXPECT_THAT(error->what(), HasSubstr("::GetMailsResponse.")) << nulled;
  }
  Peer().QueueFault("/Mail/GetMails", {.status = 200, .body = R"({"mails":{"isRead":true}})"});
  EXPECT_TRUE(FailureOf<ApiException>(mail->GetMailsAsync({}))) << "a list that is no list fails too";
  // The failure names the reply the operation was reading, though the batches' replies look alike.
  Peer().QueueFault("/Mail/ReadMails", {.status = 200, .body = R"({"errCode":null})"});
  const auto unread = FailureOf<ApiException>(mail->ReadMailsAsync({}));
  ASSERT_TRUE(unread);
  EXPECT_THAT(unread->what(), testing::HasSubstr("::ReadMailsResponse."));
  Peer().QueueFault("/Mail/UnTagMails", {.status = 200, .body = R"({"errCode":null})"});
  const auto untagged = FailureOf<ApiException>(mail->UnTagMailsAsync({}));
  ASSERT_TRUE(untagged);
  EXPECT_THAT(untagged->what(), testing::HasSubstr("::UnTagMailsResponse."));
}

TEST_F(MailTest, FailuresComeAsTheClientRaisedThem) {
  context->SetToken("no-such-session");
  const auto unauthorized = FailureOf<ApiException>(mail->GetMailsAsync({}));
  ASSERT_TRUE(unauthorized);
  EXPECT_THAT(unauthorized->what(), testing::StartsWith("Unauthorized\n"));
  EXPECT_EQ(unauthorized->StatusCode, 401);

  SignIn("failing");
  Peer().QueueFault("/Mail/AcceptAttachments", {.status = 500});
  const auto server = FailureOf<ApiException>(mail->AcceptAttachmentsAsync({}));
  ASSERT_TRUE(server);
  EXPECT_THAT(server->what(), testing::StartsWith("Server Error\n"));

  Peer().ClearRequests();
  engine::DeviceFacts::SetNetworkReachable(false);
  const auto offline = FailureOf<ApiException>(mail->ReadMailsAsync({}));
  engine::DeviceFacts::SetNetworkReachable(true);
  ASSERT_TRUE(offline);
  EXPECT_THAT(offline->what(), testing::StartsWith("Network Unreachable\n"));
  EXPECT_EQ(offline->StatusCode, -100);
  EXPECT_TRUE(Peer().Requests().empty());
}

TEST_F(MailTest, AMailboxIsReadClaimedDeletedAndTagged) {
  SignIn("owner");
  SeedMailbox("owner");
  const auto listed = Value(mail->GetMailsAsync({}));
  std::vector<std::string> titles;
  for (const auto& each : *listed.Mails) titles.push_back(*each.MailBox->Title);
  EXPECT_THAT(titles, testing::UnorderedElementsAre("Older", "Newer", "Plain"));
  const auto older = std::find_if(listed.Mails->begin(), listed.Mails->end(),
                                  [](const auto& each) { return each.MailBox->MailBoxId == kOlder; });
  EXPECT_EQ(older->MailBox->ExpiredAt->Utc(), DateTimeOffset::Parse("2098-12-31T16:00:00Z")->Utc());
  EXPECT_EQ(*(*older->MailBox->Attachments)[1].Extra, R"({"char_id":2})");

  // Another player's mail fails like one that never was.
  const auto read = Value(mail->ReadMailsAsync(Ids({kPlain, kOthers})));
  EXPECT_EQ(read.ErrCode, MailErrCode::PartialOk);
  EXPECT_THAT(*read.FailedMailBoxIds, ElementsAre(kOthers));

  const auto one = Value(mail->AcceptAttachmentsAsync(Ids({kOlder})));
  EXPECT_EQ(one.ErrCode, MailErrCode::Ok);
  // The rest at once: the claimed mail and the one without rewards fail, the other is claimed.
  const auto rest = Value(mail->AcceptAttachmentsAsync(Ids({kOlder, kNewer, kPlain})));
  EXPECT_EQ(rest.ErrCode, MailErrCode::PartialOk);
  EXPECT_THAT(*rest.FailedMailBoxIds, ElementsAre(kPlain));

  const auto tagged = Value(mail->TagMailsAsync(Ids({kPlain, kOthers}), MailTag::DeleteNever));
  EXPECT_EQ(tagged.ErrCode, MailErrCode::PartialOk);
  ASSERT_EQ(tagged.UpdateResults->size(), 2u);
  EXPECT_EQ((*tagged.UpdateResults)[0].Mail->Tag, MailTag::DeleteNever);
  EXPECT_TRUE((*tagged.UpdateResults)[0].Mail->IsRead);
  EXPECT_NE((*tagged.UpdateResults)[1].ErrorCode, 0);
  EXPECT_FALSE((*tagged.UpdateResults)[1].Mail);
  const auto untagged = Value(mail->UnTagMailsAsync(Ids({kPlain})));
  EXPECT_EQ((*untagged.UpdateResults)[0].Mail->Tag, MailTag::DeleteWhenNotMatchFilterOrExpired);

  EXPECT_EQ(Value(mail->DeleteMailsAsync(Ids({kPlain}))).ErrCode, MailErrCode::Ok);
  EXPECT_EQ(Value(mail->DeleteMailsAsync(Ids({kPlain}))).ErrCode, MailErrCode::Failed);
  const auto after = Value(mail->GetMailsAsync({}));
  ASSERT_EQ(after.Mails->size(), 2u);
  for (const auto& each : *after.Mails) EXPECT_TRUE(each.IsAccepted);
}

TEST_F(MailTest, AClaimWhoseAnswerIsLostGrantsOnceWhenAskedAgain) {
  SignIn("unlucky");
  SeedMailbox("unlucky");
  duskmere::GameSaveClient gameSave("", transport->InternalClient);
  // The service claims and makes its grant; the answer breaks off after its headers.
  Peer().QueueFault("/Mail/AcceptAttachments", {.cutAfterBytes = 0});
  const auto cut = FailureOf<ApiException>(mail->AcceptAttachmentsAsync(Ids({kNewer})));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->StatusCode, ApiException::kLocalFailure);
  const auto pending = Value(gameSave.CheckPlatformGeneralNotifyAsync(std::string(kNewer)));
  EXPECT_TRUE(pending.IsExisted);
  EXPECT_EQ(pending.Status, duskmere::GeneralClaimStatus::NotClaimed);
  EXPECT_EQ(*pending.PayLoad, R"([{"id":"talent_point","count":4294967301}])");

  // Asked again before the game confirmed: the same answer, still one grant.
  EXPECT_EQ(Value(mail->AcceptAttachmentsAsync(Ids({kNewer}))).ErrCode, MailErrCode::Ok);
  const auto claimed = Value(gameSave.ClaimPlatformGeneralNotifyBatchAsync({std::string(kNewer)}));
  ASSERT_EQ(claimed.size(), 1u);
  EXPECT_EQ(claimed[0].Status, duskmere::GeneralClaimStatus::Claimed);
  // Once confirmed, the mail is done with.
  EXPECT_EQ(Value(mail->AcceptAttachmentsAsync(Ids({kNewer}))).ErrCode, MailErrCode::Failed);
  EXPECT_TRUE(Value(gameSave.CheckUnclaimedPlatformGeneralNotifiesAsync(999)).empty());
}

}  // namespace
}  // namespace sdk
