// Where the player chooses between two sets of save files: this device's against the cloud's, or the current
// save against one it may inherit. Each slot sums its save up; some ask before they count as chosen.
#pragma once

#include "game/storage/user_data_manager.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class SceneObjectCachePoolSingle;

// One slot: what choosing it does, whose save it is, and when it was saved with what in it.
class StorageStatusElement final : public Component {
  ENGINE_CLASS(StorageStatusElement)

  void Init(const std::string& note, const std::string& name,
            const std::optional<UserDataManager::StorageStatus>& status);
  // The detail lines shown, each a label and its value.
  std::vector<std::pair<std::string, std::string>> Lines() const;

  Ref<Button> button;
  Ref<Label> noteText;
  Ref<Label> titleText;
  Ref<Label> timeText;
  Ref<SceneObject> lineObj;

 private:
  void AddLine(MLKey label, const std::string& value);

  std::unique_ptr<SceneObjectCachePoolSingle> lines;
};

class PanelStorageSelect final : public UIPanel {
  ENGINE_CLASS(PanelStorageSelect)

  struct Element {
    std::string note;
    std::string name;
    std::optional<std::string> confirmMessage;  // none: chosen without a question
    std::optional<UserDataManager::StorageStatus> status;
    StorageCategory category = StorageCategory::None;
    Ref<StorageStatusElement> ui;
  };

  void SetMessage(const std::string& text);
  void SetMessageCloudConflict();
  // Offers to inherit from `from`, worded for the current category.
  void SetMessage(StorageCategory current, StorageCategory from);
  static MLKey GetCategorySaveName(StorageCategory category);
  // Without it the panel is left only by choosing.
  void AllowCancel();
  // The slot that the focus starts on.
  void FocusSlot(StorageCategory category);
  // A mode that the panel does not know adds nothing.
  void AddSlot(StorageLoadMode mode, StorageCategory category, const UserDataManager::StorageStatus& status);
  void AddSlot(std::string note, std::string name, std::optional<UserDataManager::StorageStatus> status,
               StorageCategory category, std::optional<std::string> confirmMessage);
  // This device's copy against the cloud's: whichever is chosen replaces the other, so each slot asks first,
  // names what only the other copy holds more of, and tells that what the service keeps stays as it is.
  void AskBeforeReplacing();
  // Slots of categories left out stay behind the others, in their order.
  void SetSlotOrder(std::span<const StorageCategory> order);
  // Answers the chosen category, or None once the panel closes without a choice; a second call answers
  // the first None.
  Task<StorageCategory> GetResultAsync();
  // The last question went with the screen, as the game quit or its scene unloaded: the player said
  // nothing, not even to keep what there is.
  bool TakenDown() const { return takenDown; }

  const std::vector<Element>& Elements() const { return elements; }
  const std::string& Message() const { return message; }
  // What choosing the slot at this place does, as its button does.
  void Choose(int index);

  Ref<Label> messageText;
  Ref<SceneObject> slotObj;

 protected:
  void OnInit() override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  void OnLateFrame() override;
  void Select(StorageCategory category);
  void KeepHintsClearOfTheCorner();
  void CoverTheCornerUnderAQuestion();

  std::string message;
  std::vector<Element> elements;
  std::unique_ptr<SceneObjectCachePoolSingle> pool;
  std::optional<TaskSource<StorageCategory>> pending;
  bool takenDown = false;
  bool cornerCovered = false;  // the account's corner buttons dimmed under a question over the panel
  std::optional<std::pair<Vec2, Vec2>> hintOffsets;  // as the template places the hints
};

}  // namespace game
