// The "mails" page of the service pages: the player's mails newest first, a dot on each that still wants
// attention, the chosen mail with its dates, text and rewards, and the commands that claim its rewards or
// every mail's at once. Its list is the bridge's own, so the bridge's marks show at once.
#pragma once

#include "game/services/rewards/service_items.h"
#include "game/services/screens/panel_readable_items.h"
#include "game/ui/widgets/menu_tab.h"

namespace game {

class InputCmdButton;

class PanelMails final : public PanelReadableItems<MailInfo, NoticeTab> {
  ENGINE_CLASS(PanelMails)

  void OnOpen() override;
  void OnClose() override;

  // The bridge's list after each load, read and claim.
  void OnMailsLoaded(std::shared_ptr<std::vector<MailInfo>> mails);
  void ShowAcceptAllButton(bool show);
  void ShowAcceptButton(bool show, bool haveAccepted);
  void AcceptAttachment();
  void AcceptAllAttachment();

  Ref<SceneObject> attachmentTemplate;
  Ref<InputCmdButton> acceptButton;
  Ref<InputCmdButton> acceptAllButton;
  Ref<SceneObject> acceptedObject;
  Ref<SceneObject> rewardsRule;  // the line over the rewards and their buttons, only while there are any

 protected:
  void OnInit() override;
  void InitTab(NoticeTab& tab, const MailInfo& mail) override;
  void SetItemRead(MailInfo& mail) override;
  void Present(MailInfo& mail) override;
  void ClearPresent() override;

 private:
  void ShowRewardsRule();
  static Task<> AcceptAttachmentAsync(Ref<PanelMails> self);
  static Task<> AcceptAllAttachmentAsync(Ref<PanelMails> self);

  std::optional<SceneObjectCachePoolSingle> attachmentPool;
  MailInfo* presettingMail = nullptr;  // one of `items`, which the page holds
  bool isAccepting = false;
  std::optional<engine::ListenerId> mailsSubscription;
};

}  // namespace game
