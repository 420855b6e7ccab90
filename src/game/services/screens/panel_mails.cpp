/*
 * Shows the player's mails as a tabbed page and sends claims for their rewards to the platform
 * bridge. Opening asks the bridge for an update, shows the list it already has or a loading state,
 * and subscribes to later lists; each new list passes through OnMailsLoaded, which clears the
 * shown mail and rebuilds the tabs. Presenting a mail fills in the texts and reward icons and
 * marks it read. The two claim coroutines share one flag, so a single claim runs at a time. The
 * shown mail is a raw pointer into the shared list, so it must be cleared before that list is
 * replaced.
 */
#include "game/services/screens/panel_mails.h"

#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/foundation/localisation/dates.h"
#include "game/foundation/ml_key_extension.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/readable_items_fields.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/level_up_award_icon.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelMails) {
  DescribeReadableItems(type);
  ENGINE_FIELDS(attachmentTemplate, acceptButton, acceptAllButton, acceptedObject, rewardsRule);
}

namespace {

// Dates as the player's clock shows them, in the culture's general form.
std::string LocalDate(engine::DateTime utc) { return GeneralDateTimeText(engine::Clock::ToLocal(utc)); }

}  // namespace

void PanelMails::OnInit() {
  PanelReadableItems::OnInit();
  // The pool is built from the template here, so attachmentTemplate must be set before the page
  // initialises; Present uses the pool without checking it.
  attachmentPool.emplace(*attachmentTemplate);
  UINavigationLayer& layer = BaseLayer();
  layer.BindCmd(InputCmd::Action1, UIAction([this] { AcceptAttachment(); }).Desc(MLKey::ui_mails_accept),
                acceptButton.Get());
  layer.BindCmd(InputCmd::Action2,
                UIAction([this] { AcceptAllAttachment(); }).Desc(MLKey::ui_mails_acceptAll),
                acceptAllButton.Get());
  layer.InheritLowerLayerCmd = true;
}

void PanelMails::OnOpen() {
  PanelReadableItems::OnOpen();
  QVSDKPlatform* bridge = Game::GetPlatformAPI<QVSDKPlatform>();
  if (!bridge) return;
  bridge->PerformMailsUpdate(2);
  std::shared_ptr<std::vector<MailInfo>> list;
  if (bridge->TryGetMails(list)) {
    OnMailsLoaded(list);
  } else {
    InitLoading();
  }
  // OnClose resets the id, so each opening subscribes afresh, while a second OnOpen without a
  // close between them adds no second listener.
  if (!mailsSubscription) {
    mailsSubscription =
        bridge->onMailsUpdated.Subscribe(this, [this](const std::shared_ptr<std::vector<MailInfo>>& updated) {
          // A null list is dropped because OnMailsLoaded and InitTabs dereference the list without
          // a check.
          if (updated) OnMailsLoaded(updated);
        });
  }
}

void PanelMails::OnClose() {
  PanelReadableItems::OnClose();
  presettingMail = nullptr;
  if (mailsSubscription) {
    // The listener captures this page, so it is removed when the page closes. If the bridge is
    // already gone there is nothing to remove it from, and the stored id is dropped all the same.
    if (QVSDKPlatform* bridge = Game::GetPlatformAPI<QVSDKPlatform>())
      bridge->onMailsUpdated.Unsubscribe(*mailsSubscription);
    mailsSubscription.reset();
  }
}

void PanelMails::OnMailsLoaded(std::shared_ptr<std::vector<MailInfo>> mails) {
  // This comes before the assignment because presettingMail points into the old vector, which may
  // be freed once items lets go of it.
  ClearPresent();
  items = std::move(mails);
  InitTabs();
  // One claimable mail is enough to show the button. An empty list gives false and hides it.
  ShowAcceptAllButton(std::ranges::any_of(*items, [](const MailInfo& mail) { return mail.CanAccept(); }));
}

void PanelMails::ShowAcceptAllButton(bool show) {
  Show(acceptAllButton.Get(), show);
  ShowRewardsRule();
}

// With show false, neither part appears, whatever haveAccepted says. With show true, an unclaimed
// mail gets the button and a claimed one gets the mark, never both.
void PanelMails::ShowAcceptButton(bool show, bool haveAccepted) {
  Show(acceptButton.Get(), show && !haveAccepted);
  Show(acceptedObject.Get(), show && haveAccepted);
  ShowRewardsRule();
}

// The rewards come with the button that claims them or the mark that they were claimed.
void PanelMails::ShowRewardsRule() {
  // This reads the parts' current active state, so it has to run after the Show calls that change
  // them. A mail without rewards still keeps the rule while the accept-all button is up for
  // another mail.
  const auto shown = [](const SceneObject* part) { return part && part->ActiveSelf(); };
  Show(rewardsRule.Get(), shown(acceptedObject.Get()) || (acceptButton && shown(&acceptButton->Object())) ||
                              (acceptAllButton && shown(&acceptAllButton->Object())));
}

void PanelMails::InitTab(NoticeTab& tab, const MailInfo& mail) {
  tab.Init(mail.id);
  tab.SetText(mail.title);
  tab.SetNotice(mail.NeedNotice());
}

void PanelMails::Present(MailInfo& mail) {
  PanelReadableItems::Present(mail);
  // The pointer stays valid as long as items holds the same vector and nothing is added to or
  // removed from it.
  presettingMail = &mail;
  if (titleText) titleText->SetText(RichTextConverter::Convert(mail.title));
  if (contentText) contentText->SetText(RichTextConverter::Convert(mail.content));
  if (dateText)
    dateText->SetText(
        FormatText(MLKeyExtension::GetValue(MLKey::ui_mails_timeStart), LocalDate(mail.timeStart)));
  if (dateEndText)
    dateEndText->SetText(
        FormatText(MLKeyExtension::GetValue(MLKey::ui_mails_timeEnd), LocalDate(mail.timeEnd)));
  // Icons of the previous mail go back to the pool first, also when this mail has no attachments
  // and takes none.
  attachmentPool->Reset();
  if (mail.HaveAttachments()) {
    for (const DistributeItem& item : *mail.attachments) {
      SceneObject& icon = attachmentPool->GetOne();
      if (auto* award = icon.GetComponent<LevelUpAwardIcon>()) award->Init(item.award);
    }
    ShowAcceptButton(true, mail.haveAccepted);
  } else {
    ShowAcceptButton(false, false);
  }
  if (!mail.haveRead) SetItemRead(mail);
}

void PanelMails::ClearPresent() {
  PanelReadableItems::ClearPresent();
  ShowAcceptButton(false, false);
  presettingMail = nullptr;
}

void PanelMails::SetItemRead(MailInfo& mail) {
  // Marked before the request goes out, so presenting the same entry again, as a rebuild may do,
  // finds haveRead set and sends no second request.
  mail.haveRead = true;
  if (QVSDKPlatform* bridge = Game::GetPlatformAPI<QVSDKPlatform>()) {
    // Not awaited: the bridge's event rebuilds the page when the service answers.
    [[maybe_unused]] Task<bool> reading = bridge->SetMailRead({mail.guid});
  }
}

void PanelMails::AcceptAttachment() { [[maybe_unused]] Task<> accepting = AcceptAttachmentAsync(this); }

void PanelMails::AcceptAllAttachment() { [[maybe_unused]] Task<> accepting = AcceptAllAttachmentAsync(this); }

// Static, with a Ref in place of a plain this, so that the coroutine can notice after its wait
// that the page was destroyed.
Task<> PanelMails::AcceptAttachmentAsync(Ref<PanelMails> self) {
  if (!self->presettingMail) {
    engine::LogError("未显示邮件，无法领取");
    co_return;
  }
  if (self->isAccepting) {
    engine::LogError("正在领取邮件，无法并行领取");
    co_return;
  }
  if (!self->presettingMail->CanAccept()) co_return;
  QVSDKPlatform* bridge = Game::GetPlatformAPI<QVSDKPlatform>();
  if (!bridge) co_return;
  // Set after the last early return, so no refused claim leaves the flag on and blocks later ones.
  self->isAccepting = true;
  bool accepted = false;
  {
    const RequestMask mask(0.5f);
    try {
      // The guid is read before the coroutine suspends. A new list may clear or replace
      // presettingMail during the wait, so it is not read again afterwards.
      accepted = co_await bridge->AcceptMailAttachments({self->presettingMail->guid});
    } catch (const std::exception& error) {
      engine::LogError("Claiming a mail's rewards ended in an error: {}", engine::LogText(error));
    }
  }
  if (!self) co_return;  // The page went with its scene.
  // Claimed: the button and the mark both go until the mail is shown again.
  if (accepted) self->ShowAcceptButton(false, false);
  // Reached after a refusal or a caught error too, with accepted still false: the button then
  // stays and the player can try again.
  self->isAccepting = false;
}

Task<> PanelMails::AcceptAllAttachmentAsync(Ref<PanelMails> self) {
  if (self->isAccepting) {
    engine::LogError("正在领取邮件，无法并行领取");
    co_return;
  }
  std::vector<std::string> ids;
  // The ids are copied out before the wait, so a list replaced meanwhile does not affect the
  // request. OnInit of the base gives items an empty vector, so this loop also works before the
  // first load.
  for (const MailInfo& mail : *self->items)
    if (mail.CanAccept()) ids.push_back(mail.guid);
  QVSDKPlatform* bridge = Game::GetPlatformAPI<QVSDKPlatform>();
  // With nothing to claim, no request is sent and no mask appears.
  if (ids.empty() || !bridge) co_return;
  self->isAccepting = true;
  bool accepted = false;
  {
    const RequestMask mask(0.5f);
    try {
      accepted = co_await bridge->AcceptMailAttachments(std::move(ids));
    } catch (const std::exception& error) {
      engine::LogError("Claiming every mail's rewards ended in an error: {}", engine::LogText(error));
    }
  }
  if (!self) co_return;
  if (accepted) self->ShowAcceptAllButton(false);
  self->isAccepting = false;
}

}  // namespace game
