// The sign-in, device-binding and policy panels of the online bridge, driven as a player would and drawn in
// both languages under the build folder's pictures for a person to look at.
#include <gmock/gmock.h>

#include "engine/ui/graphics/label.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/panel_account.h"
#include "game/services/screens/panel_bind_device.h"
#include "game/services/screens/panel_policy.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/widgets/menu_tab.h"
#include "generated/ml_key.h"
#include "support/screen_pictures.h"

namespace game {
namespace {

using sdk::duskmere::DeviceBinding;

// Both helpers feed the binding panel. The panels come from the shared UI, which hands a closed
// one out again, so a test closes what it opened before it opens the next.
class BridgePanels : public ScreenPictures {
 protected:
  BridgePanels() : ScreenPictures("bridge panels") {}

  // The age is counted in seconds back from now and may be a fraction: 0.5 puts CreatedAt 43,200
  // seconds ago. UpdatedAt is now for each binding, so a row that turns out old enough can owe it
  // only to CreatedAt.
  static DeviceBinding Binding(std::string name, std::string id, double daysAgo) {
    DeviceBinding binding;
    binding.DeviceName = std::move(name);
    binding.DeviceId = std::move(id);
    binding.CreatedAt = sdk::DateTimeOffset::FromUtc(Clock::UtcNow().AddSeconds(-86400.0 * daysAgo));
    binding.UpdatedAt = sdk::DateTimeOffset::FromUtc(Clock::UtcNow());
    return binding;
  }

  // The panel is shown before it is filled and asked for its result last. The task lands in the
  // caller's variable, replacing the one from an earlier opening, so that one must have been read
  // by then. It stays pending until a choice is confirmed or the panel is closed.
  static PanelBindDevice& OpenBinding(std::vector<DeviceBinding> bindings, Task<int>& result) {
    PanelBindDevice& panel = Deref(UI().GetPanel<PanelBindDevice>(PanelType::BindDevice));
    panel.PushAndPause();
    panel.InitBindings(std::move(bindings));
    result = panel.GetResultAsync();
    Settle();
    return panel;
  }
};

// Offline there is no remote configuration, so the limits are 3 devices and 7 days.
// Each language sees the panel as it opens in that language: its texts are written when it is filled.
TEST_F(BridgePanels, TheBindingPanelInEachLanguage) {
  Task<int> result;
  InEachLanguage([&result] {
    OpenBinding({Binding("Desk", "a", 1), Binding("", std::string(21, 'b'), 2), Binding("Tab", "c", 3)},
                result);
    Picture("binding_full");
    Press(InputCmd::Cancel);
    // Two bindings of three leave a place free, so one picture holds a row old enough to choose,
    // one too recent and the free place.
    OpenBinding({Binding("Old", "d", 7), Binding("New", "e", 0.5)}, result);
    Picture("binding_free_place");
    // Closing completes the task and clears the screen, so the next language opens the panel anew.
    Press(InputCmd::Cancel);
    ASSERT_TRUE(result.IsCompleted());
  });
}

TEST_F(BridgePanels, BindingRowsFollowTheLimitsAndAnswerTheChoice) {
  Task<int> result;
  PanelBindDevice& full = OpenBinding(
      {Binding("Desk", "a", 1), Binding("", std::string(21, 'b'), 2), Binding("Tab", "c", 3)}, result);
  ASSERT_EQ(full.Elements().size(), 3u) << "no free place when the account is full";
  // The bindings are 1, 2 and 3 days old, all short of the 7 days.
  for (const auto& row : full.Elements()) EXPECT_FALSE(row.available);
  EXPECT_EQ(full.Elements()[1].ui->deviceNameText->Text(), "-");
  EXPECT_TRUE(full.Elements()[1].ui->deviceIdTextLongRoot->ActiveSelf())
      << "21 characters take the wide field";
  EXPECT_FALSE(full.Elements()[0].ui->deviceIdTextLongRoot->ActiveSelf());
  EXPECT_THAT(full.messageText->Text(), testing::HasSubstr("7 days"));
  Press(InputCmd::Cancel);
  ASSERT_TRUE(result.IsCompleted());
  EXPECT_EQ(result.Result(), PanelBindDevice::kClosed);

  PanelBindDevice& room = OpenBinding({Binding("Old", "d", 7), Binding("New", "e", 0.5)}, result);
  ASSERT_EQ(room.Elements().size(), 3u) << "a free place while under the limit";
  EXPECT_TRUE(room.Elements()[0].available) << "bound exactly 7 days ago";
  EXPECT_FALSE(room.Elements()[1].available);
  // The free place comes after the bindings, here at index 2, and is known by having no binding of
  // its own.
  EXPECT_TRUE(room.Elements()[2].available && !room.Elements()[2].deviceBinding);
  room.Choose(1);
  EXPECT_TRUE(result.IsPending()) << "a row bound too recently cannot be chosen";
  // Choosing the free place asks a question first. It needs the time to open, or the key that
  // follows would reach the panel underneath and close it.
  room.Choose(2);
  Settle();
  Press(InputCmd::Cancel);  // no to the question: the panel stays
  EXPECT_TRUE(result.IsPending());
  // The refusal ended the first question, so the place has to be chosen again before it can be
  // confirmed.
  room.Choose(2);
  Settle();
  Press(InputCmd::Confirm);
  ASSERT_TRUE(result.IsCompleted());
  EXPECT_EQ(result.Result(), PanelBindDevice::kNewPlace);
}

// One panel passes through its three modes while it stays open: agreement, where cancel refuses
// but does not close; review, where the action asks before it withdraws; and plain reading, where
// cancel closes it. The page checks in between rely on there being two pages, so a step back from
// 0 lands on 1.
TEST_F(BridgePanels, PolicyPagesBuildInBlocksAndTheModesAnswer) {
  PanelPolicy& panel = Deref(UI().GetPanel<PanelPolicy>(PanelType::Policy));
  std::vector<bool> answers;
  panel.SetAsAgreement([&answers](bool agreed) { answers.push_back(agreed); });
  panel.Push();
  Settle();
  ASSERT_EQ(panel.SelectedIndex(), 0);
  const std::vector<std::string> blocks = panel.ShownBlocks();
  ASSERT_GT(blocks.size(), 1u) << "a long page is built in several blocks";
  // The limit is a mark to pass, not a ceiling: the block runs over it and ends at a line end.
  EXPECT_GT(blocks[0].size(), size_t{PanelPolicy::kFirstBlockLimit});
  for (const std::string& block : blocks) {
    EXPECT_EQ(block.back(), '\n') << "a block ends at a line end";
    EXPECT_EQ(block.find("\n\n"), std::string::npos) << "empty lines make no blocks";
  }
  InEachLanguage([&panel] {
    Picture("policy_agreement");
    // The language is read inside the callback, because it changes from one call to the next.
    const bool chinese = MultiLanguage::Instance()->CurrentLanguage() == Language::Sc();
    const std::vector<std::string> shown = panel.ShownBlocks();
    EXPECT_THAT(shown.at(0), testing::HasSubstr(chinese ? "本协议" : "These terms"))
        << "the page follows the language";
    // Characters, not bytes: a Chinese block is as long as an English one.
    if (shown.size() > 1) EXPECT_GT(Utf16Length(shown[0]), size_t{PanelPolicy::kFirstBlockLimit});
    // The blocks read as one text: its lines follow each other at one step, within a block and across.
    std::vector<float> tops;
    for (const Transform* block : panel.lineText->GetTransform().Parent()->Children()) {
      // Inactive children show nothing, and their lines would break the even step.
      if (!block->Object().ActiveSelf()) continue;
      Label& label = Deref(block->Object().GetComponent<Label>());
      const Bounds local = label.GetRect().LocalBounds();
      const Bounds placed = UIRect::Of(label).WorldBounds();
      std::vector<float> lines;
      for (const Rect& cell : label.CharacterCells()) {
        // A character's distance below the top of its label is scaled from local to world height
        // and taken off the world top. With a local height of 100 and a world height of 200, a
        // character 10 below the local top lies 20 below the world one.
        const float top = placed.Max().y - (local.Max().y - cell.Max().y) * placed.Size().y / local.Size().y;
        // Characters within 1 unit of the last top belong to the same line, so each line is
        // entered once.
        if (lines.empty() || std::abs(lines.back() - top) > 1) lines.push_back(top);
      }
      tops.insert(tops.end(), lines.begin(), lines.end());
    }
    // Seven lines or more make the first two safe to index and leave at least five further gaps to
    // compare with theirs.
    ASSERT_GT(tops.size(), 6u);
    const float step = tops[0] - tops[1];
    for (size_t i = 1; i + 1 < tops.size(); ++i)
      EXPECT_NEAR(tops[i] - tops[i + 1], step, 1.5f) << "the gap under line " << i + 1;
  });
  Press(InputCmd::Cancel);
  Press(InputCmd::Action1);
  EXPECT_THAT(answers, testing::ElementsAre(false, true)) << "refusing reports, and does not close";
  EXPECT_TRUE(panel.IsVisible());

  panel.SwitchPage(-1);
  EXPECT_EQ(panel.SelectedIndex(), 1) << "one back from the first is the last";
  panel.SwitchPage(1);
  EXPECT_EQ(panel.SelectedIndex(), 0);
  // The arrows step through the tabs as through every other tab bar.
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(panel.SelectedIndex(), 1);
  Tap(KeyCode::LeftArrow);
  EXPECT_EQ(panel.SelectedIndex(), 0);

  bool withdrawn = false;
  panel.SetAsReview([&withdrawn] { withdrawn = true; });
  Settle();
  InEachLanguage([] { Picture("policy_review"); });
  Press(InputCmd::Action1);
  Press(InputCmd::Confirm);
  EXPECT_TRUE(withdrawn) << "withdrawing asks, and yes withdraws";

  panel.SetAsConfirm();
  Settle();
  EXPECT_FALSE(panel.buttonLeft->Object().ActiveSelf());
  InEachLanguage([] { Picture("policy_reading"); });
  Press(InputCmd::Cancel);
  EXPECT_FALSE(panel.IsVisible());

  // Opened again after a change of language, on its other page: that page, in that language, marked.
  MultiLanguage::Instance()->SetLanguage(Language::Sc());
  Settle();
  PanelPolicy* again =
      UI().OpenPanel<PanelPolicy>(PanelType::Policy, UILayer::Normal, [](PanelPolicy* opened) {
        // The page is named while the panel is being opened, so it opens there and not on the
        // first page.
        opened->SetTargetPage("privacy");
        opened->SetAsConfirm();
      });
  // Being the same object, the panel could still carry the page, texts and tab mark of its last
  // opening, which is what the checks below rule out.
  ASSERT_EQ(again, &panel) << "the closed panel is taken again";
  Settle();
  EXPECT_EQ(panel.SelectedIndex(), 1);
  std::vector<std::string> marked;
  // The names of all tabs with an active line are gathered, so a mark left on the other tab would
  // fail as surely as a missing one.
  for (const TabButton* tab : panel.GetComponentsInChildren<TabButton>()) {
    const Transform* line = tab->GetTransform().Find("Line");
    if (line && line->Object().ActiveSelf()) marked.push_back(tab->title->Text());
  }
  EXPECT_THAT(marked, testing::ElementsAre("隐私政策")) << "the page's tab, and only it, is marked";
  ASSERT_FALSE(panel.ShownBlocks().empty());
  EXPECT_THAT(panel.ShownBlocks().at(0), testing::HasSubstr("本政策"));
  MultiLanguage::Instance()->SetLanguage(Language::En());
  Press(InputCmd::Cancel);
}

// Offline the panel has nobody to sign in with; it still shows its two ways in.
TEST_F(BridgePanels, TheAccountPanelOffersEmailAndGuest) {
  PanelAccount& panel = Deref(UI().GetPanel<PanelAccount>(PanelType::Account));
  panel.Push();
  Settle();
  EXPECT_TRUE(panel.loginMultiButtonsRoot->ActiveSelf());
  EXPECT_FALSE(panel.loginOneButtonRoot->ActiveSelf());
  InEachLanguage([] { Picture("account"); });
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The retry dialog names the message, then the code on a line of its own; retry and cancel answer it.
TEST_F(BridgePanels, TheRetryDialog) {
  // English answers with confirm and Chinese with cancel, so the two rounds cover both results.
  for (const Language* language : {Language::En(), Language::Sc()}) {
    MultiLanguage::Instance()->SetLanguage(language);
    const Task<bool> asked =
        QVSDKPlatform::AskRetry(80304, MLString(MLKey::ui_message_fetchRemoteConfigFailed).Value());
    Settle();
    Picture("retry");
    const auto& dialog = Deref(UI().GetOpeningPanel<PanelConfirmCmdOnly>());
    EXPECT_THAT(dialog.textRich->Text(), testing::HasSubstr("\n"));
    EXPECT_THAT(dialog.textRich->Text(), testing::HasSubstr("80304"));
    Press(language == Language::En() ? InputCmd::Confirm : InputCmd::Cancel);
    ASSERT_TRUE(asked.IsCompleted());
    EXPECT_EQ(asked.Result(), language == Language::En());
  }
  MultiLanguage::Instance()->SetLanguage(Language::En());
  // With no message given, the dialog falls back on a text of its own, checked here by its English
  // opening; hence the language set just before.
  const Task<bool> common = QVSDKPlatform::AskRetry(80404, std::nullopt);
  Settle();
  EXPECT_THAT(Deref(UI().GetOpeningPanel<PanelConfirmCmdOnly>()).textRich->Text(),
              testing::StartsWith("Could not"));
  Press(InputCmd::Cancel);
}

// Each retry calls the task anew, as often as the player asks; cancel answers the last failure unchanged.
TEST_F(BridgePanels, TheRetryDialogRepeatsTheTaskUntilItSucceedsOrThePlayerCancels) {
  // The counter is shared, so a copy of the task counts in the same place as the test reads.
  auto calls = std::make_shared<int>(0);
  const auto failingTwice = [calls]() -> Task<Result<int, AffairFailure>> {
    // The count rises before it is compared: calls 1 and 2 fail with 80301 and 80302, and call 3
    // returns 7.
    if (++*calls <= 2) co_return AffairFailure(static_cast<AffairErrorCode>(80300 + *calls));
    co_return 7;
  };
  const Task<Result<int, AffairFailure>> retried = QVSDKPlatform::DoRetryT<int>(failingTwice);
  // Each failure shows its own code, which proves that the dialog belongs to the newest call and
  // not to the one before. Two confirmations after the first call make three calls.
  for (const int code : {80301, 80302}) {
    Settle();
    EXPECT_THAT(Deref(UI().GetOpeningPanel<PanelConfirmCmdOnly>()).textRich->Text(),
                testing::HasSubstr(std::to_string(code)));
    Press(InputCmd::Confirm);
  }
  ASSERT_TRUE(retried.IsCompleted());
  EXPECT_EQ(*calls, 3);
  EXPECT_EQ(retried.Result().Unwrap(), 7);

  *calls = 0;
  const auto failing = [calls]() -> Task<Result<AffairFailure>> {
    ++*calls;
    co_return AffairFailure(AffairErrorCode::Announcements, "the last one", {});
  };
  const Task<Result<AffairFailure>> given = QVSDKPlatform::DoRetryT(failing);
  Settle();
  Press(InputCmd::Cancel);
  ASSERT_TRUE(given.IsCompleted());
  // Cancelling hands back the failure already held, without calling the task again.
  EXPECT_EQ(*calls, 1);
  ASSERT_FALSE(given.Result().IsOk());
  EXPECT_EQ(given.Result().Error()->ToString(), "the last one");
}

}  // namespace
}  // namespace game
