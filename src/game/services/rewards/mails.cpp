// The player's mails as the bridge holds them: loaded from the mail service newest first, marked read, and
// claimed. A claim's items are given only once the game service confirms the grants that the mail service
// made for it; a grant left unconfirmed is given at the next start instead.
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/reflect/outside_json.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/rewards/service_items.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/accountui/mail.h"
#include "sdk/clients/game_service_records.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

using sdk::mailservice::ApiMailResponse;
using sdk::mailservice::MailErrCode;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  for (const std::string& each : ids)
    if (Lower(each) == id) return true;
  return false;
}

// The requested ids that the answer does not list as failed, in request order and in the standard form.
std::vector<std::string> TakenEffect(const std::vector<std::string>& requested,
                                     const std::optional<std::vector<std::string>>& failed) {
  std::vector<std::string> ids;
  for (const std::string& id : requested) {
    // An answer without the list failed nothing.
    if (!failed || !Contains(*failed, Lower(id))) ids.push_back(Lower(id));
  }
  return ids;
}

// The mails' grants were not confirmed: the gift codes' failure words, as for a gift that did not come.
void ShowGrantFailure() {
  if (UIController* ui = UIController::Instance())
    ui->ShowSimpleMessage(MultiLanguageExtension::MLConnect(MLKey::ui_exchangeCode_failed,
                                                            MLKey::ui_exchangeCode_unknownError));
  engine::LogError("附件领取失败");
}

// A grant that does not read, or that carries an amount no wallet holds: the claim failed.
void ShowAcceptFailure() {
  if (UIController* ui = UIController::Instance()) ui->ShowSimpleMessageML(MLKey::ui_mails_acceptFailed);
  engine::LogError("附件领取失败");
}

}  // namespace

MailInfo QVSDKPlatform::MakeMailInfo(const sdk::mailservice::ApiMailResponse& mail) {
  const sdk::mailservice::ApiMailBoxResponse& box = *mail.MailBox;
  MailInfo info;
  info.guid = Lower(box.MailBoxId);
  info.id = AnnouncementInfo::HashGuid(info.guid);
  info.title = box.Title.value_or("");
  info.content = box.Content.value_or("");
  info.timeStart = box.SendTime.Utc();
  if (!box.ExpiredAt) throw std::runtime_error("a mail has no expiry time");
  info.timeEnd = box.ExpiredAt->Utc();
  // The service leaves out the rewards of a mail without any.
  const std::vector<sdk::mailservice::Attachment> none;
  const auto& received = box.Attachments ? *box.Attachments : none;
  info.attachments.emplace();
  info.attachments->reserve(received.size());
  for (const sdk::mailservice::Attachment& attachment : received) {
    if (std::optional<DistributeItem> item = TryConvertQvAttachment(attachment))
      info.attachments->push_back(std::move(*item));
  }
  info.haveRead = mail.IsRead;
  // A mail whose grant is still owed to the player is not claimed yet, whatever the mail service says:
  // claiming it again asks for the grant alone.
  info.haveAccepted = mail.IsAccepted && !ExchangeJournal::Instance().Find(info.guid);
  return info;
}

bool QVSDKPlatform::MailsCompare(const ApiMailResponse& a, const ApiMailResponse& b) {
  return a.MailBox->SendTime > b.MailBox->SendTime;
}

Task<bool> QVSDKPlatform::LoadMails() {
  // A sign-out while the request is out makes its answer another account's.
  const int operation = loadMailOpNum;
  try {
    if (!QVSDK || !QVSDK->Mail) throw std::runtime_error("the mail feature is not connected");
    for (bool again = true; again;) {
      sdk::mailservice::GetMailsResponse reply =
          co_await QVSDK->Mail->GetMailsAsync(engine::OrderedMap<std::string, std::string>{});
      if (operation != loadMailOpNum) co_return false;
      std::vector<ApiMailResponse> received = reply.Mails.value_or(std::vector<ApiMailResponse>{});
      mails = std::make_shared<std::vector<MailInfo>>();
      mails->reserve(received.size());
      // Nothing can be sorted or shown of a mail without its content: the load fails as for a missing expiry.
      if (!std::ranges::all_of(received, [](const ApiMailResponse& mail) { return bool(mail.MailBox); }))
        throw std::runtime_error("a mail has no content");
      std::stable_sort(received.begin(), received.end(), &QVSDKPlatform::MailsCompare);
      for (const ApiMailResponse& mail : received) mails->push_back(MakeMailInfo(mail));
      onMailsUpdated(mails);
      // The service answers again: claims that it left unconfirmed are finished now, as the player was
      // promised, and the list is read once more to show those mails claimed.
      again = co_await FinishMailClaimsLeftOver() && operation == loadMailOpNum;
    }
    co_return true;
  } catch (...) {
    engine::LogError("拉取邮件失败 {}", engine::LogText(std::current_exception()));
  }
  co_return false;
}

Task<bool> QVSDKPlatform::FinishMailClaimsLeftOver() {
  // A claim still out is its own caller's to settle, and one whose "not confirmed" is still to be read is
  // finished after it.
  if (mailClaimsOut > 0 || *unconfirmedUntold > 0) co_return false;
  std::vector<std::string> ids;
  for (const PendingExchange& pending : ExchangeJournal::Instance().Outstanding(ExchangeOwner())) {
    if (pending.kind != ExchangeKind::GrantClaim || !pending.onDisk) continue;
    const nlohmann::json request = engine::ParseOutsideJson(pending.request);
    if (request.is_object() && request.value("of", "") == "mail") ids.push_back(pending.id);
  }
  if (ids.empty()) co_return false;
  engine::LogInfo("Finishing {} mail claims that were not confirmed", ids.size());
  std::vector<GamePropertyItem> awards;
  {
    const ClaimsOut out(mailClaimsOut);
    co_await FinishClaims(ids);
    awards = std::exchange(pendingAwards, {});
  }
  if (HoldsServerCurrency(awards)) co_await SyncPlayerStatus();
  co_await UnconfirmedRead();
  co_await ShowGivenItems(std::move(awards), /*showClientItemsOnly=*/false,
                          MLKey::ui_service_finishedFromBefore);
  co_await ShowRefusedFromBefore();
  const ExchangeJournal& journal = ExchangeJournal::Instance();
  co_return std::ranges::any_of(ids, [&journal](const std::string& id) { return !journal.Find(id); });
}

std::string QVSDKPlatform::RefusedMailLine(const std::string& mailId) const {
  if (mails) {
    for (const MailInfo& mail : *mails)
      if (Lower(mail.guid) == Lower(mailId) && !mail.title.empty())
        return FormatText(MLString(MLKey::ui_service_refused_mail).Value(), mail.title);
  }
  return MLString(MLKey::ui_service_refused_aMail).Value();
}

bool QVSDKPlatform::TryGetMails(std::shared_ptr<std::vector<MailInfo>>& list) const {
  list = mails;
  return list != nullptr;
}

void QVSDKPlatform::PerformMailsUpdate(int count) {
  remainGetMailsCount = std::max(remainGetMailsCount, count);
}

bool QVSDKPlatform::HaveUnreadMails(bool ignoreAttachment) const {
  if (!mails || !UserDataManager::IsAccountLoaded()) return false;
  for (const MailInfo& mail : *mails) {
    if (mail.HaveAttachments() && mail.haveAccepted) continue;
    if (mail.haveRead && (ignoreAttachment || !mail.CanAccept())) continue;
    return true;
  }
  return false;
}

Task<bool> QVSDKPlatform::SetMailRead(std::vector<std::string> ids) {
  if (!mails || !QVSDK || !QVSDK->Mail) co_return false;
  sdk::mailservice::ReadMailsResponse reply;
  try {
    reply = co_await QVSDK->Mail->ReadMailsAsync(ids);
  } catch (...) {
    engine::LogError("Marking mails read failed: {}", engine::LogText(std::current_exception()));
    co_return false;
  }
  lastGetMailsTime = engine::Clock::UnscaledTime();
  if (!reply.FailedMailBoxIds) throw std::runtime_error("the answer to marking mails read lists no failures");
  if (!mails) co_return false;  // Signed out meanwhile.
  for (const std::string& id : TakenEffect(ids, reply.FailedMailBoxIds)) {
    for (MailInfo& mail : *mails)
      if (mail.guid == id) mail.haveRead = true;
  }
  onMailsUpdated(mails);
  co_return true;
}

bool QVSDKPlatform::MarkMailClaimed(const std::string& mailId) {
  bool listed = false;
  if (!mails) return false;
  for (MailInfo& mail : *mails) {
    if (Lower(mail.guid) != Lower(mailId)) continue;
    mail.haveAccepted = true;
    listed = true;
  }
  return listed;
}

Task<bool> QVSDKPlatform::AcceptMailAttachments(std::vector<std::string> ids) {
  if (!mails || !QVSDK || !QVSDK->Mail) co_return false;
  const ClaimsOut out(mailClaimsOut);
  for (std::string& id : ids) id = Lower(id);
  ExchangeJournal& journal = ExchangeJournal::Instance();
  // Each claim is journaled first, so that one whose answer is lost is finished at the next start. One made
  // before whose rewards never reached the player goes to the mail service again: whether the first reached
  // it is unknown, and the service answers a claim made again as the first.
  std::vector<std::string> earlier, fresh;
  for (const std::string& id : ids) (journal.Find(id) ? earlier : fresh).push_back(id);
  const auto refused = [](std::string_view why) {
    if (UIController* ui = UIController::Instance()) ui->ShowSimpleMessageML(MLKey::ui_mails_acceptFailed);
    engine::LogError("{}", why);
  };
  if (!RecordClaims(fresh, "mail")) {
    refused("Claiming mails failed: the claim cannot be journaled");
    co_return false;
  }
  sdk::mailservice::AcceptAttachmentsResponse reply;
  try {
    reply = co_await QVSDK->Mail->AcceptAttachmentsAsync(ids);
  } catch (...) {
    // The player is told that the claim failed, but whether the mail service took it is unknown: the
    // journal keeps the claims, and their grants settle them once the service answers again, at the
    // latest at the next start.
    refused(fmt::format("Claiming mails failed: {}", engine::LogText(std::current_exception())));
    ScheduleExchangeRetry();
    co_return false;
  }
  // Which claims went through is unknown: they stay journaled, and their grants settle them.
  if (reply.ErrCode == MailErrCode::Ok && !reply.FailedMailBoxIds)
    throw std::runtime_error("the answer to a claim lists no failures");
  const std::vector<std::string> taken = TakenEffect(ids, reply.FailedMailBoxIds);
  for (const std::string& id : fresh)
    if (!Contains(taken, id)) journal.Clear(id);
  // An earlier claim refused now was taken the first time: its grant decides.
  const bool refusesOnlyEarlier = reply.FailedMailBoxIds && !earlier.empty() &&
                                  std::ranges::all_of(*reply.FailedMailBoxIds, [&](const std::string& id) {
                                    return Contains(earlier, Lower(id));
                                  });
  if (reply.ErrCode != MailErrCode::Ok && !refusesOnlyEarlier) {
    refused(fmt::format("领取邮件物品失败 {}", EnumText(reply.ErrCode)));
    co_return false;
  }
  std::vector<std::string> accepted;
  for (const std::string& id : ids)
    if (Contains(earlier, id) || Contains(taken, id)) accepted.push_back(id);
  std::vector<GamePropertyItem> given;
  bool refusedGrant = false;
  if (UseNewNotifyInterface()) {
    engine::LogInfo("==1204 调用新版GeneralNotifyResultBatch");
    co_await AsyncHelper::DelayRealtimeAsync(0.5f);
    const std::vector<sdk::duskmere::PlatformGeneralNotifyCheckResult> grants =
        co_await GeneralNotifyResultBatch(accepted);
    // No grant answered: the claims stay in the journal, and a later start settles them.
    if (grants.empty()) {
      ScheduleExchangeRetry();
      ShowGrantFailure();
      co_return false;
    }
    // Every accepted mail is claimed; a grant that did not come back is given by a later check.
    for (const std::string& id : accepted) MarkMailClaimed(id);
    // The items come from the grants that the game service confirmed, not from the mails as listed.
    for (const auto& grant : grants) {
      const std::string id = Lower(grant.OrderId.value_or(""));
      if (!ConfirmsGrant(grant)) {
        engine::LogWarning("A mail's grant is {} and gives nothing", EnumText(grant.Status));
        if (!grant.IsExisted) journal.Clear(id);
        continue;
      }
      std::vector<DistributeItem> items;
      try {
        items = ReadMailPayload(grant.PayLoad.value_or(""));
      } catch (const std::exception& error) {
        // A grant that does not read, or that carries an amount no wallet holds, gives nothing: it is settled
        // as failed and said so, never asked for again.
        engine::LogError("A mail's grant does not read: {}", engine::LogText(error));
        journal.Clear(id);
        refusedGrant = true;
        continue;
      }
      for (GamePropertyItem& item : GrantOnce(id, std::move(items), CurrencyChangeSource::Mail))
        given.push_back(std::move(item));
    }
  } else {
    engine::LogInfo("==1204 调用旧版GeneralNotifyResult");
    // The mails are marked and their items taken before the one grant check, which decides for all; a
    // failed check leaves the marks.
    std::vector<std::pair<std::string, std::vector<DistributeItem>>> items;
    std::optional<std::string> lastMatched;
    if (!mails) co_return false;  // Signed out meanwhile.
    for (const std::string& id : accepted) {
      std::vector<DistributeItem>* own = nullptr;
      for (MailInfo& mail : *mails) {
        if (mail.guid != id) continue;
        mail.haveAccepted = true;
        if (!own) own = &items.emplace_back(id, std::vector<DistributeItem>{}).second;
        if (mail.attachments) own->insert(own->end(), mail.attachments->begin(), mail.attachments->end());
        lastMatched = mail.guid;
      }
    }
    if (!lastMatched) {
      ShowGrantFailure();
      co_return false;
    }
    const std::optional<sdk::duskmere::PlatformGeneralNotifyCheckResult> grant =
        co_await GeneralNotifyResult(*lastMatched);
    if (!grant) ScheduleExchangeRetry();
    if (!grant || !grant->IsExisted) {
      ShowGrantFailure();
      co_return false;
    }
    for (auto& [id, own] : items) {
      for (GamePropertyItem& item : GrantOnce(id, std::move(own), CurrencyChangeSource::Mail))
        given.push_back(std::move(item));
    }
  }
  // The service holds the star diamonds and shards: the wallet shows its balance, which has them.
  if (HoldsServerCurrency(given)) co_await SyncPlayerStatus();
  co_await ShowGivenItems(std::move(given), /*showClientItemsOnly=*/false);
  if (refusedGrant) ShowAcceptFailure();
  onMailsUpdated(mails);
  co_return !refusedGrant;
}

Task<bool> QVSDKPlatform::AcceptAllMailAttachments() {
  if (!mails) co_return false;
  std::vector<std::string> ids;
  for (const MailInfo& mail : *mails)
    if (mail.CanAccept()) ids.push_back(mail.guid);
  co_return co_await AcceptMailAttachments(std::move(ids));
}

}  // namespace game
