#pragma once

#include "game/ui/navigation/ui_navigation_layer.h"

namespace engine {
class Dropdown;
}

namespace game {

// Lets keyboard and gamepad work the dropdown on its object, by giving the open list a navigation layer.
class UIDropdown final : public Component {
  ENGINE_CLASS(UIDropdown)

  void SetOptions(std::vector<std::string> options);
  void SetOptions(const std::vector<MLString>& options);
  void SetValueWithoutNotify(int index);

  bool IsExpanded() const;
  void Expand();
  void Close();
  void SelectLast();
  void SelectNext();

  // The option index that the control writes into an item's name, between its first space and first colon.
  static std::optional<int> OptionIndexOf(std::string_view itemName);

  Ref<Dropdown> dropdown;
  std::function<void(int)> onValueChanged;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  Dropdown& Control() const;
  void OnConfirm();
  void OnDropdownValueChanged(int index);

  std::shared_ptr<UINavigationLayer> thisLayer;
  bool isClosing = false;  // a close of ours is under way, so the open list is not taken over again
};

}  // namespace game
