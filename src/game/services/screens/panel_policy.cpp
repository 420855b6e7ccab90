#include "game/services/screens/panel_policy.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/ml_string.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/widgets/menu_tab.h"
#include "game/ui/widgets/scene_object_cache_pool.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelPolicy) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(keys, tempTitles, tempContents, tabButtonObject, scrollRect, lineText, buttonLeft,
                buttonRight);
}

namespace {

std::string TextAt(const std::vector<std::string>& texts, size_t index) {
  return index < texts.size() ? MLString::FromKey(texts[index]).Value() : std::string();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty()) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The kit tab beneath each tab keeps a look of its own, which it applies again whenever it shows, as a panel
// taken again from the pool does: it is told too, or it switches the mark's line off as the panel opens.
void MarkTab(TabButton& tab, bool selected) {
  tab.SetStatus(selected);
  if (auto* kit = tab.GetComponent<MenuTab>()) kit->SetStatus(selected);
}

}  // namespace

void PanelPolicy::OnInit() {
  if (tabButtonObject) {
    tabButtonObject->SetActive(false);
    for (size_t i = 0; i < keys.size(); ++i) {
      SceneObject& copy = Instantiate(*tabButtonObject, {.parent = tabButtonObject->GetTransform().Parent()});
      TabButton* tab = copy.GetComponent<TabButton>();
      if (!tab) continue;
      tab->onClick = [this](TabButton* clicked) { OnClickTab(clicked); };
      MarkTab(*tab, false);
      if (tab->title) tab->title->SetText(TextAt(tempTitles, i));
      tabs.emplace_back(tab);
      copy.SetActive(true);
    }
  }
  UINavigationLayer& layer = CreateBaseLayer("policy");
  if (scrollRect && scrollRect->verticalBar) layer.BindScrollBar(scrollRect->verticalBar.Get(), kScrollSpeed);
  layer.BindCmd(InputCmd::Last, [this] { SwitchPage(-1); });
  layer.BindCmd(InputCmd::Next, [this] { SwitchPage(1); });
  // The page has nothing else to step to sideways: left and right, on the keys or a pad, turn the tabs.
  layer.onMoveCursor = [this](MoveDirection direction) {
    if (direction == MoveDirection::Left) SwitchPage(-1);
    if (direction == MoveDirection::Right) SwitchPage(1);
  };
  if (lineText) lineTextPool = std::make_unique<SceneObjectCachePoolSingle>(*lineText);
  // The titles and the page follow a change of language while the panel is open.
  MultiLanguage::Instance()->onLanguageChanged.Subscribe(this, [this] {
    for (size_t i = 0; i < tabs.size(); ++i) {
      if (tabs[i] && tabs[i]->title) tabs[i]->title->SetText(TextAt(tempTitles, i));
    }
    if (const int index = SelectedIndex(); index >= 0) Present(index);
  });
}

void PanelPolicy::OnDestroy() { latePresentCoroutine.Stop(); }

void PanelPolicy::SetAsAgreement(std::function<void(bool)> onResult) {
  UINavigationLayer& layer = BaseLayer();
  layer.BindCmd(InputCmd::Action1, [onResult] { onResult(true); }, buttonLeft.Get());
  layer.BindCmd(InputCmd::Cancel, [onResult] { onResult(false); }, buttonRight.Get());
  if (buttonLeft) buttonLeft->SetCmd(InputCmd::Action1, false, MLString(MLKey::policy_dialog_agree));
  if (buttonRight) buttonRight->SetCmd(InputCmd::Cancel, false, MLString(MLKey::policy_dialog_disagree));
  Show(buttonLeft.Get(), true);
  Show(buttonRight.Get(), true);
}

void PanelPolicy::SetAsReview(std::function<void()> withdraw) {
  onWithdraw = std::move(withdraw);
  UINavigationLayer& layer = BaseLayer();
  layer.BindCmd(InputCmd::Action1, [this] { AskWithdraw(); }, buttonLeft.Get());
  layer.BindCmd(InputCmd::Cancel, [this] { Pop(); }, buttonRight.Get());
  if (buttonLeft) buttonLeft->SetCmd(InputCmd::Action1, false, MLString(MLKey::policy_dialog_withdraw));
  if (buttonRight) buttonRight->SetCmd(InputCmd::Cancel, false, MLString(MLKey::policy_dialog_close));
  Show(buttonLeft.Get(), true);
  Show(buttonRight.Get(), true);
}

void PanelPolicy::SetAsConfirm() {
  UINavigationLayer& layer = BaseLayer();
  layer.BindCmd(InputCmd::Action1, [this] { Pop(); });
  layer.BindCmd(InputCmd::Cancel, [this] { Pop(); }, buttonRight.Get());
  if (buttonRight) buttonRight->SetCmd(InputCmd::Cancel, false, MLString(MLKey::policy_dialog_close));
  Show(buttonLeft.Get(), false);
  Show(buttonRight.Get(), true);
}

void PanelPolicy::AskWithdraw() {
  UIController* ui = UIController::Instance();
  if (!ui) return;
  const Ref<PanelPolicy> self(this);
  ui->ShowConfirmDialog(MLString(MLKey::policy_dialog_withdrawAgreementMsg).Value(), [self](bool yes) {
    if (yes && self && self->onWithdraw) self->onWithdraw();
  });
}

void PanelPolicy::OnOpen() {
  UIPanel::OnOpen();
  int index = 0;
  if (targetOpenTab) {
    const auto found = std::find(keys.begin(), keys.end(), *targetOpenTab);
    if (found != keys.end()) index = static_cast<int>(found - keys.begin());
  }
  // Each opening selects its page afresh: the tab it shows is marked again, whatever the last closing left.
  if (selecting) MarkTab(*selecting, false);
  selecting = {};
  if (index < static_cast<int>(tabs.size())) OnClickTab(tabs[static_cast<size_t>(index)].Get());
}

void PanelPolicy::OnClose() { UIPanel::OnClose(); }

int PanelPolicy::SelectedIndex() const {
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (tabs[i] == selecting) return static_cast<int>(i);
  }
  return -1;
}

void PanelPolicy::OnClickTab(TabButton* tab) {
  if (!tab || tab == selecting.Get()) return;
  if (selecting) MarkTab(*selecting, false);
  MarkTab(*tab, true);
  selecting = tab;
  const int index = SelectedIndex();
  if (index < 0) return;
  if (static_cast<size_t>(index) < keys.size()) targetOpenTab = keys[static_cast<size_t>(index)];
  Present(index);
}

void PanelPolicy::SwitchPage(int step) {
  const int count = static_cast<int>(tabs.size());
  if (count == 0) return;
  const int next = ((SelectedIndex() + step) % count + count) % count;
  OnClickTab(tabs[static_cast<size_t>(next)].Get());
}

// A panel taken again from the pool opens while it is still hidden, where no routine starts: its page is
// then built once it shows, in the language of that moment, rather than left as the last opening built it.
void PanelPolicy::Present(int index) {
  latePresentCoroutine.Stop();
  if (!Object().IsActive()) {
    presentOnShow = index;
    return;
  }
  presentOnShow.reset();
  latePresentCoroutine = StartRoutine(PresentLate(TextAt(tempContents, static_cast<size_t>(index))));
}

void PanelPolicy::OnEnable() {
  UIPanel::OnEnable();
  if (presentOnShow) Present(*presentOnShow);
}

Routine PanelPolicy::PresentLate(std::string text) {
  const std::vector<std::string> lines = SplitLines(text);
  std::string builder;
  builder.reserve(512);
  size_t blockLimit = kFirstBlockLimit;
  if (lineTextPool) lineTextPool->LazyReset();
  shownBlocks.clear();
  co_await NextFrame();
  size_t length = 0;  // in characters as the texts count them, not in bytes
  for (size_t i = 0; i < lines.size(); ++i) {
    builder += lines[i];
    builder += '\n';
    length += Utf16Length(lines[i]) + 1;
    if (length <= blockLimit && i + 1 < lines.size()) continue;
    blockLimit += kBlockLimitStep;
    if (lineTextPool) {
      SceneObject& block = lineTextPool->GetOne();
      block.GetTransform().SetAsLastSibling();
      if (Label* label = block.GetComponent<Label>()) label->SetText(builder);
      shownBlocks.emplace_back(&block);
    }
    builder.clear();
    length = 0;
    co_await NextFrame();
  }
  if (lineTextPool) lineTextPool->LazyResetUnused();
}

std::vector<std::string> PanelPolicy::ShownBlocks() const {
  std::vector<std::string> texts;
  for (const Ref<SceneObject>& block : shownBlocks) {
    if (!block || !block->ActiveSelf()) continue;
    if (const Label* label = block->GetComponent<Label>()) texts.push_back(label->Text());
  }
  return texts;
}

}  // namespace game
