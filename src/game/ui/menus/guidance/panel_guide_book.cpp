/*
 * Shows the guide book and the tutorial's goal list by filling pooled copies of template rows, and
 * opens the book from a notice button. Each opening of the book rebuilds the tabs from
 * GuidanceManager's unlocked sections; selecting a tab shows its text and marks it read, and
 * closing the book saves those marks. The key of the shown section outlives the closing, so the
 * next opening starts there unless TurnTo has changed it.
 */
#include "game/ui/menus/guidance/panel_guide_book.h"

#include "engine/reflect/type.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/menu_parts.h"

namespace game {
namespace {

using namespace menus;

constexpr float kDoneGoalAlpha = 0.5f;

}  // namespace

ENGINE_DESCRIBE(PanelGuideBook) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(sectionTab, titleText, bodyText);
}

void PanelGuideBook::OnInit() {
  tabs.emplace(*sectionTab);
  UINavigationLayer& layer = CreateBaseLayer("guide book");
  layer.ManualShowHint = true;
  layer.BindExitLayerCmd(InputCmd::Cancel);
}

void PanelGuideBook::OnOpen() {
  const GuidanceManager& guidance = *GuidanceManager::Instance();
  const auto sections = guidance.UnlockedSections();
  UINavigationLayer& layer = BaseLayer();
  // The pooled tabs are bound afresh on each opening, so the bindings of the last one must go
  // first.
  layer.ClearElements();
  tabs->SetAmount(static_cast<int>(sections.size()));
  for (int i = 0; i < tabs->UsedCount(); ++i) {
    const GuidanceData::Section* section = sections[i];
    const SceneObject& tab = tabs->Get(i);
    SetMLText(&PartOf<Label>(tab, "Text"), MLKeyExtension::GetMLKey_guidance_book_x_t(section->key));
    ShowPart(tab, "Badge", guidance.IsUnread(*section));
    const auto open = [this, section, i] {
      ShowSection(*section);
      // The badge was set when the book opened, so it has to be put out by hand once the section
      // is read.
      ShowPart(tabs->Get(i), "Badge", false);
    };
    auto& element = BindCard(layer, tab, open, std::nullopt);
    if (section->key == openKey) layer.SetDefaultSelection(&element);
  }
}

void PanelGuideBook::OnClose() {
  UserDataManager::SaveUserData();
  UIPanel::OnClose();
}

void PanelGuideBook::ShowSection(const GuidanceData::Section& section) {
  openKey = section.key;
  GuidanceManager::Instance()->SetRead(section);
  SetMLText(titleText, MLKeyExtension::GetMLKey_guidance_book_x_t(section.key));
  std::vector<std::string> paragraphs;
  // Paragraphs count from 1 and end at the first missing text: with two stored, the queries ask
  // for 1, 2 and 3, and the third stops the loop. A gap in the numbers would hide what follows it.
  while (const auto line = MultiLanguage::Instance()->Query(MLKeyExtension::GetMLKey_guidance_book_x_cx(
             section.key, static_cast<int>(paragraphs.size()) + 1))) {
    paragraphs.push_back(*line);
  }
  SetRichText(bodyText, Join(paragraphs, "\n\n"));
}

ENGINE_DESCRIBE(GuidanceNoticeButton) {
  type.Base<Component>();
  ENGINE_FIELDS(highlight);
}

void GuidanceNoticeButton::OnCreate() {
  Deref(GetComponent<Button>()).onClick.Subscribe(this, [] { GuidanceManager::Instance()->OpenGuideBook(); });
}

ENGINE_DESCRIBE(GuidanceGoalList) {
  type.Base<Component>();
  ENGINE_FIELDS(goalRow);
}

void GuidanceGoalList::SetGoals(const std::vector<std::string>& goalKeys) {
  if (!rows) rows.emplace(*goalRow);
  rows->SetAmount(static_cast<int>(goalKeys.size()));
  done.assign(goalKeys.size(), false);
  for (int i = 0; i < rows->UsedCount(); ++i) {
    Label& text = PartOf<Label>(rows->Get(i), "Text");
    RichTextUpdaterExtension::SetMLTexWithRichText(&text,
                                                   MLKeyExtension::GetMLKey_guidance_goal_x(goalKeys[i]));
    // A reused row still looks as its last goal left it, perhaps faded and ticked.
    text.SetAlpha(1);
    ShowPart(rows->Get(i), "Tick", false);
  }
}

bool GuidanceGoalList::IsDone(int index) const {
  return index >= 0 && index < std::ssize(done) && done[index];
}

void GuidanceGoalList::SetDone(int index) {
  if (index >= 0 && index < std::ssize(done)) done[index] = true;
  PartOf<Label>(rows->Get(index), "Text").SetAlpha(kDoneGoalAlpha);
  ShowPart(rows->Get(index), "Tick", true);
}

}  // namespace game
