/*
 * Fills a panel with save slots and hands the chosen category back through a task. AddSlot turns a
 * load mode and a save's status into an Element and binds its button to Choose, which selects at
 * once or asks first; Select then completes the source that GetResultAsync made. Closing or
 * destroying the panel completes it with None. Slots must be added before AskBeforeReplacing,
 * FocusSlot and SetSlotOrder, which work on the elements present at the call. Each late frame also
 * keeps the action hints clear of the account's corner buttons.
 */
#include "game/services/screens/panel_storage_select.h"

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/localisation/dates.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/service_links.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "game/ui/widgets/scene_object_cache_pool.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(StorageStatusElement) {
  type.Base<Component>();
  ENGINE_FIELDS(button, noteText, titleText, timeText, lineObj);
}

ENGINE_DESCRIBE(PanelStorageSelect) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(messageText, slotObj);
}

namespace {

// MLKey::none gives an empty string, so a mode without a note hides the note label, and a category
// without a name gets an empty title.
std::string Text(MLKey key) { return key == MLKey::none ? std::string() : MLString(key).Value(); }

void SetLabel(const Ref<Label>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// Whole minutes, rounded down, with negative time counted as zero: 3725 seconds are 62 minutes,
// shown as 1 hour and 2 minutes. Hours do not roll over into days, so 90000 seconds show 25 hours.
std::string PlayedTime(double seconds) {
  const auto minutes = static_cast<int64_t>(std::max(seconds, 0.0) / 60);
  return fmt::format("{}{} {}{}", minutes / 60, Text(MLKey::common_hourShort), minutes % 60,
                     Text(MLKey::common_minuteShort));
}

// How a load mode is worded in a slot. A confirm of none lets the slot be chosen without a
// question, and summary false keeps the save's status out of the slot.
struct SlotMode {
  MLKey note = MLKey::none;
  MLKey name = MLKey::none;  // none: the category's own name
  MLKey confirm = MLKey::none;
  bool summary = true;
};

std::optional<SlotMode> ModeOf(StorageLoadMode mode, bool saveExists) {
  switch (mode) {
    case StorageLoadMode::Load:
      if (saveExists)
        return SlotMode{MLKey::ui_storage_mode_load, MLKey::none, MLKey::ui_storage_message_confirmLoad};
      // Loading a save that does not exist is offered as creating one, with that mode's question
      // and no summary.
      [[fallthrough]];
    case StorageLoadMode::CreateNew:
      return SlotMode{MLKey::ui_storage_mode_createNew, MLKey::none, MLKey::ui_storage_message_confirmCreate,
                      false};
    case StorageLoadMode::Inherit:
      return SlotMode{MLKey::ui_storage_mode_inheritFrom, MLKey::none,
                      MLKey::ui_storage_message_confirmInherit};
    case StorageLoadMode::Keep: return SlotMode{MLKey::ui_storage_mode_keep};
    // The two copies of one save carry no question of their own here; AskBeforeReplacing writes
    // it, as it needs both slots to compare them.
    case StorageLoadMode::LoadLocal:
      return SlotMode{MLKey::ui_storage_mode_load, MLKey::ui_storage_save_local};
    case StorageLoadMode::LoadRemote:
      return SlotMode{MLKey::ui_storage_mode_load, MLKey::ui_storage_save_remote};
    default: return std::nullopt;
  }
}

// What the copy left behind holds more of than the chosen one, a line each, as the slots name them.
std::vector<std::string> LostWith(const UserDataManager::StorageStatus& chosen,
                                  const UserDataManager::StorageStatus& other) {
  std::vector<std::string> lost;
  const auto line = [&lost](MLKey label, const std::string& theirs, const std::string& mine) {
    lost.push_back(FormatText(Text(MLKey::ui_storage_message_lostValue), Text(label), theirs, mine));
  };
  // Compared in the whole minutes that PlayedTime shows, so that no line sets two equal times
  // against each other: 119 and 61 seconds both count as 1 minute.
  const auto minutes = [](double seconds) { return static_cast<int64_t>(std::max(seconds, 0.0) / 60); };
  if (minutes(other.playedTime) > minutes(chosen.playedTime))
    line(MLKey::ui_storage_status_playedTime, PlayedTime(other.playedTime), PlayedTime(chosen.playedTime));
  if (other.playerLevel > chosen.playerLevel)
    line(MLKey::ui_storage_status_playerLevel, fmt::format("Lv.{}", other.playerLevel),
         fmt::format("Lv.{}", chosen.playerLevel));
  if (other.diamondAmount > chosen.diamondAmount)
    line(MLKey::ui_storage_status_diamondAmount, std::to_string(other.diamondAmount),
         std::to_string(chosen.diamondAmount));
  if (other.runeAmount > chosen.runeAmount)
    line(MLKey::ui_storage_status_runeAmount, std::to_string(other.runeAmount),
         std::to_string(chosen.runeAmount));
  return lost;
}

}  // namespace

void StorageStatusElement::Init(const std::string& note, const std::string& name,
                                const std::optional<UserDataManager::StorageStatus>& status) {
  // Slot objects are reused from the panel's pool, so an element may be filled more than once: its
  // line pool is made the first time only, and the lines of an earlier filling are taken back
  // before new ones are added.
  if (!lines && lineObj) lines = std::make_unique<SceneObjectCachePoolSingle>(*lineObj);
  if (lines) lines->Reset();
  Show(noteText.Get(), !note.empty());
  SetLabel(noteText, note);
  SetLabel(titleText, name);
  Show(timeText.Get(), status.has_value());
  if (!status) return;
  // The time label doubles as the notice for any validation other than Valid, NotExist included,
  // and no detail lines follow it.
  if (status->validation != FileValidation::Valid)
    return SetLabel(timeText, Text(MLKey::ui_storage_status_invalid));
  SetLabel(timeText, ShortDateTimeText(Clock::ToLocal(status->saveTime)));
  AddLine(MLKey::ui_storage_status_playedTime, PlayedTime(status->playedTime));
  AddLine(MLKey::ui_storage_status_playerLevel, fmt::format("Lv.{}", status->playerLevel));
  AddLine(MLKey::ui_storage_status_diamondAmount, std::to_string(status->diamondAmount));
  AddLine(MLKey::ui_storage_status_runeAmount, std::to_string(status->runeAmount));
}

void StorageStatusElement::AddLine(MLKey label, const std::string& value) {
  if (!lines) return;
  SceneObject& line = lines->GetOne();
  // A reused line may stand anywhere among its siblings; moving it to the end makes the lines
  // follow the order of the AddLine calls.
  line.GetTransform().SetAsLastSibling();
  const Transform& row = line.GetTransform();
  // The line template needs the label as its first child and the value as its second. With fewer
  // children the line stays rented with its texts untouched, and Lines skips it.
  if (row.ChildCount() < 2) return;
  if (Label* name = row.Child(0)->GetComponent<Label>()) name->SetText(Text(label) + ": ");
  if (Label* shown = row.Child(1)->GetComponent<Label>()) shown->SetText(value);
}

// Reads the texts back from the labels of the rented lines, so each name ends in the colon and
// space that AddLine appends. A child without a label gives an empty string.
std::vector<std::pair<std::string, std::string>> StorageStatusElement::Lines() const {
  std::vector<std::pair<std::string, std::string>> shown;
  if (!lines) return shown;
  for (const Ref<SceneObject>& line : lines->Renting()) {
    if (!line || line->GetTransform().ChildCount() < 2) continue;
    const Label* name = line->GetTransform().Child(0)->GetComponent<Label>();
    const Label* value = line->GetTransform().Child(1)->GetComponent<Label>();
    shown.emplace_back(name ? name->Text() : "", value ? value->Text() : "");
  }
  return shown;
}

void PanelStorageSelect::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("storage select");
  layer.ManualShowHint = true;
  // Without a slot template there is no pool: AddSlot still records its elements, but they have no
  // button and can be chosen only through Choose.
  if (slotObj) pool = std::make_unique<SceneObjectCachePoolSingle>(*slotObj);
}

void PanelStorageSelect::OnDestroy() {
  // A scene unload that takes the panel must not leave the storage layer waiting.
  if (pending) {
    takenDown = true;
    // The exchange empties pending before Complete runs, so a waiter that resumes at once and
    // calls GetResultAsync again keeps its new source.
    std::exchange(pending, std::nullopt)->Complete(StorageCategory::None);
  }
}

void PanelStorageSelect::SetMessage(const std::string& text) {
  message = text;
  SetLabel(messageText, message);
}

void PanelStorageSelect::SetMessageCloudConflict() {
  SetMessage(MLString(MLKey::ui_storage_message_cloudSaveConflict).Value());
}

void PanelStorageSelect::SetMessage(StorageCategory current, StorageCategory from) {
  const MLKey wording = current == StorageCategory::Beta ? MLKey::ui_storage_message_beta_inheritMainOrLoad
                                                         : MLKey::ui_storage_message_inheritOrKeep;
  SetMessage(FormatText(Text(wording), Text(GetCategorySaveName(from))));
}

MLKey PanelStorageSelect::GetCategorySaveName(StorageCategory category) {
  switch (category) {
    case StorageCategory::Main: return MLKey::ui_storage_save_main;
    case StorageCategory::Beta: return MLKey::ui_storage_save_beta;
    default: return MLKey::none;
  }
}

// The loop does not stop at a match: where slots share a category, the last one with a button is
// set last.
void PanelStorageSelect::FocusSlot(StorageCategory category) {
  for (const Element& element : elements) {
    if (element.category == category && element.ui && element.ui->button)
      BaseLayer().SetDefaultSelection(element.ui->button.Get());
  }
}

void PanelStorageSelect::AllowCancel() { BaseLayer().BindExitLayerCmd(InputCmd::Cancel, MLString::Cancel); }

void PanelStorageSelect::AddSlot(StorageLoadMode mode, StorageCategory category,
                                 const UserDataManager::StorageStatus& status) {
  // Only NotExist counts as no save. A damaged one still exists, so Load keeps its loading words
  // and the slot shows the invalid notice.
  const std::optional<SlotMode> shown = ModeOf(mode, status.validation != FileValidation::NotExist);
  if (!shown) return;
  const std::string name = Text(shown->name == MLKey::none ? GetCategorySaveName(category) : shown->name);
  std::optional<std::string> confirm;
  if (shown->confirm != MLKey::none) confirm = FormatText(Text(shown->confirm), name);
  AddSlot(Text(shown->note), name, shown->summary ? std::optional(status) : std::nullopt, category,
          std::move(confirm));
}

void PanelStorageSelect::AddSlot(std::string note, std::string name,
                                 std::optional<UserDataManager::StorageStatus> status,
                                 StorageCategory category, std::optional<std::string> confirmMessage) {
  Element element{std::move(note),   std::move(name), std::move(confirmMessage),
                  std::move(status), category,        {}};
  if (pool) {
    SceneObject& slot = pool->GetOne();
    slot.GetTransform().SetAsLastSibling();
    element.ui = slot.GetComponent<StorageStatusElement>();
  }
  // Taken before the append, so it is the place that push_back gives the element. The button holds
  // this index rather than a pointer because the vector may move its elements as it grows.
  const int index = static_cast<int>(elements.size());
  if (element.ui) {
    element.ui->Init(element.note, element.name, element.status);
    if (element.ui->button)
      BaseLayer().BindElement(element.ui->button.Get(),
                              UIAction([this, index] { Choose(index); }).LConfirm());
  }
  elements.push_back(std::move(element));
}

// Replaces whatever question AddSlot stored, for every slot, including those without a status. Any
// category but the cloud save is worded as the local copy.
void PanelStorageSelect::AskBeforeReplacing() {
  for (Element& chosen : elements) {
    const MLKey question = chosen.category == StorageCategory::QVSDK_CloudSave
                               ? MLKey::ui_storage_message_confirmRemote
                               : MLKey::ui_storage_message_confirmLocal;
    std::string text = Text(question);
    for (const Element& other : elements) {
      if (&other == &chosen || !chosen.status || !other.status ||
          other.status->validation != FileValidation::Valid)
        continue;
      // With the chosen save at level 10 with 500 diamonds and the other at level 12 with 300, all
      // else equal, the question gains one line, for the level. If nothing is lost, the heading is
      // left out too.
      const std::vector<std::string> lost = chosen.status->validation == FileValidation::Valid
                                                ? LostWith(*chosen.status, *other.status)
                                                : std::vector<std::string>{};
      if (lost.empty()) continue;
      text += "\n\n" + Text(MLKey::ui_storage_message_lostWithIt);
      for (const std::string& line : lost) text += "\n" + line;
    }
    text += "\n\n" + Text(MLKey::ui_storage_message_keptByTheService);
    chosen.confirmMessage = std::move(text);
  }
}

// Only the scene objects are reordered. The elements keep their places, because the buttons are
// bound to indices into them. With slots Main and Beta, an order of just Beta shows Beta, then
// Main.
void PanelStorageSelect::SetSlotOrder(std::span<const StorageCategory> order) {
  std::vector<const Element*> sorted;
  for (const StorageCategory category : order) {
    for (const Element& element : elements)
      if (element.category == category) sorted.push_back(&element);
  }
  for (const Element& element : elements) {
    if (std::ranges::find(order, element.category) == order.end()) sorted.push_back(&element);
  }
  // Moving each object to the end in turn leaves them in sorted order. A category listed twice
  // takes its later place.
  for (const Element* element : sorted) {
    if (element->ui) element->ui->GetTransform().SetAsLastSibling();
  }
}

Task<StorageCategory> PanelStorageSelect::GetResultAsync() {
  // The earlier waiter has to be answered first: emplace destroys its source, and the panel could
  // no longer complete it.
  if (pending) pending->Complete(StorageCategory::None);
  pending.emplace();
  takenDown = false;
  return pending->GetTask();
}

void PanelStorageSelect::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(elements.size())) return;
  const Element& element = elements[static_cast<size_t>(index)];
  if (!element.confirmMessage) return Select(element.category);
  UIController* ui = UIController::Instance();
  if (!ui) return;
  // The answer may come after the panel is gone or its elements are cleared, so the callback tests
  // its reference and carries a copy of the category instead of the element.
  const Ref<PanelStorageSelect> self(this);
  const StorageCategory category = element.category;
  ui->ShowConfirmDialog(*element.confirmMessage, [self, category](bool yes) {
    if (self && yes) self->Select(category);
  });
}

void PanelStorageSelect::Select(StorageCategory category) {
  // A slot of an earlier filling, answered after the panel was closed and filled again, chooses nothing.
  if (std::ranges::find(elements, category, &Element::category) == elements.end()) return;
  // The first answer empties pending, so further choices do nothing until GetResultAsync is called
  // again. Selecting does not itself close the panel.
  if (pending) std::exchange(pending, std::nullopt)->Complete(category);
}

void PanelStorageSelect::OnLateFrame() {
  KeepHintsClearOfTheCorner();
  CoverTheCornerUnderAQuestion();
}

// The account's corner buttons are drawn over the game's screens, so the backdrop of a question over this one
// does not reach them.
void PanelStorageSelect::CoverTheCornerUnderAQuestion() {
  const UIController* ui = UIController::Instance();
  const bool covered = ui && ui->CurrentPanel() != this;
  // Only a change is passed on, so the corner buttons are not told the same thing every frame.
  if (covered == cornerCovered) return;
  cornerCovered = covered;
  links::CoverCornerButtons(covered);
}

// While the start-up shows the account's corner buttons they stand at the lower right, in the hints' row: the
// hints then end left of them on their line, or rise above them when the row leaves them too little room.
void PanelStorageSelect::KeepHintsClearOfTheCorner() {
  if (!uiActionHints) return;
  UIRect& hints = UIRect::Of(*uiActionHints);
  UIRect* space = hints.ParentRect();
  if (!space) return;
  // Taken once, before this method has moved anything. Taken again later, the offsets would
  // include the last shift and the hints would drift. Each frame starts from these, so the hints
  // return to their place when the corner buttons go.
  if (!hintOffsets) hintOffsets = {hints.OffsetMin(), hints.OffsetMax()};
  auto [low, high] = *hintOffsets;
  const std::optional<Bounds> corner = links::CornerButtonsOnScreen();
  std::optional<Bounds> shown;
  for (const UIActionHints::HintInfo& hint : uiActionHints->Hints()) {
    if (!hint.button || !hint.button->Object().IsActive()) continue;
    const Bounds bounds = UIRect::Of(*hint.button).BoundsIn(*space);
    if (shown) {
      shown->Encapsulate(bounds);
    } else {
      shown = bounds;
    }
  }
  if (corner && shown) {
    constexpr float kGap = 16;
    // The converted corners may change order in local space, so the smaller and larger coordinates
    // are sorted out again.
    const Vec2 from = space->ScreenToLocal(corner->Min()), to = space->ScreenToLocal(corner->Max());
    const Bounds taken = Bounds::FromMinMax(glm::min(from, to), glm::max(from, to));
    // Where the hints stand as the template places them, whatever this frame's offsets are.
    const Vec2 moved = hints.OffsetMax() - high;
    // Testing the moved row instead would find no overlap after a shift, and the hints would jump
    // back and forth from frame to frame.
    const Bounds row{shown->center - moved, shown->extents};
    const float width = row.Size().x;
    const Bounds area = space->LocalBounds();
    if (row.Max().y > taken.Min().y && row.Min().y < taken.Max().y && row.Max().x > taken.Min().x - kGap) {
      const float right = taken.Min().x - kGap;
      // With the buttons starting at x 1600 and a row 300 wide ending at 1900, right is 1584. The
      // row would start at 1284, and if that is not left of the hints' template edge, high.x drops
      // by 316. The left offset stays, so the rectangle narrows.
      if (right - width >= area.Min().x + low.x) {
        high.x -= row.Max().x - right;
        // On the buttons' line, so that the hints, the message beside them and the buttons share one.
        const float level = taken.center.y - row.center.y;
        low.y += level;
        high.y += level;
      } else {
        // Buttons reaching up to y 80 and a row starting at 20 give a rise of 80 + 16 - 20 = 76.
        // Both offsets take it, so the height is unchanged.
        const float rise = taken.Max().y + kGap - row.Min().y;
        low.y += rise;
        high.y += rise;
      }
    }
  }
  if (hints.OffsetMin() != low || hints.OffsetMax() != high) hints.SetOffsets(low, high);
}

void PanelStorageSelect::OnClose() {
  // The bound actions go before the elements that their indices refer to. The commands go as well,
  // so AllowCancel has to be called again for the next filling.
  BaseLayer().ClearElements();
  BaseLayer().ClearCmds();
  if (pool) pool->Reset();
  elements.clear();
  // Uncovered here because a closed panel cannot count on another late frame to do it.
  if (std::exchange(cornerCovered, false)) links::CoverCornerButtons(false);
  // Left without a choice: the storage layer keeps the current save. Closed by a game that quits, it was
  // never answered.
  if (pending) {
    takenDown = Application::HasQuit();
    std::exchange(pending, std::nullopt)->Complete(StorageCategory::None);
  }
  UIPanel::OnClose();
}

}  // namespace game
