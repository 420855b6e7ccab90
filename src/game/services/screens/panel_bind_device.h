#pragma once

#include "game/ui/panels/ui_panel.h"
#include "sdk/clients/game_service_records.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class SceneObjectCachePoolSingle;
class UIStatuses;

// One row of the bound devices: what it is, when it was bound, and whether it may be chosen.
class DeviceStatusElement final : public Component {
  ENGINE_CLASS(DeviceStatusElement)

  static constexpr size_t kLongIdLength = 20;  // longer ids go to the wide field

  void Init(const std::string& note, const sdk::duskmere::DeviceBinding* binding, bool available);
  void UpdateStatus();
  void SetSelected(bool selected);

  Ref<Button> button;
  Ref<Label> noteText;
  Ref<Label> deviceNameText;
  Ref<Label> deviceIdText;
  Ref<Label> deviceIdTextLong;
  Ref<SceneObject> deviceIdTextLongRoot;
  Ref<Label> timeCreatedText;
  Ref<Label> timeUpdatedText;
  Ref<SceneObject> rootOfNotNull;
  Ref<UIStatuses> uiStatuses;
  bool available = false;
};

// The devices bound to the account, when there are as many as allowed: the player replaces one bound long
// enough ago, takes a free place, or gives up.
class PanelBindDevice final : public UIPanel {
  ENGINE_CLASS(PanelBindDevice)

  // What GetResultAsync answers besides a position in the service's list.
  static constexpr int kClosed = -2;
  static constexpr int kNewPlace = -1;

  struct Element {
    std::string note;
    std::optional<std::string> confirmMessage;                  // none: chosen without a question
    std::optional<sdk::duskmere::DeviceBinding> deviceBinding;  // none for the new place
    Ref<DeviceStatusElement> ui;
    bool available = false;
  };

  void InitBindings(std::vector<sdk::duskmere::DeviceBinding> bindings);
  Task<int> GetResultAsync();
  void OnClose() override;

  Ref<Label> messageText;
  Ref<SceneObject> slotObj;

  const std::vector<Element>& Elements() const { return elements; }
  // Pre-selects the row at this place, as its click does.
  void Choose(int index);

 protected:
  void OnInit() override;
  void OnDestroy() override;

 private:
  void AddSlot(const sdk::duskmere::DeviceBinding* binding);
  void RealSelect(int index);

  std::vector<sdk::duskmere::DeviceBinding> bindings;
  std::vector<Element> elements;
  std::unique_ptr<SceneObjectCachePoolSingle> pool;
  std::optional<TaskSource<int>> pending;
};

}  // namespace game
