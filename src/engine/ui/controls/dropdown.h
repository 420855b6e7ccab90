#pragma once

#include "engine/ui/controls/button.h"

namespace engine {

class Label;

// Shows one of several options and opens a list of them. The list is a copy of `listTemplate`, an inactive
// child with one Toggle in it, which is repeated for each option. It is put last on the canvas, over all
// else.
class Dropdown final : public Selectable, public ClickListener {
  ENGINE_CLASS(Dropdown)

  const std::vector<std::string>& Options() const { return options; }
  void SetOptions(std::vector<std::string> texts);
  int Value() const { return value; }
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  bool IsExpanded() const { return static_cast<bool>(list); }
  void Expand();
  void Collapse();
  // The open list's items, one for each option, each named "Item N: option".
  const std::vector<Ref<Toggle>>& Items() const { return items; }
  // The open list, or null.
  SceneObject* List() const { return list.Get(); }

  void OnPointerClick(const PointerEvent&) override { Expand(); }

  Ref<Label> caption;
  Ref<UIRect> listTemplate;
  Event<int> onValueChanged;

 protected:
  void OnDisable() override;

 private:
  void MakeItems(Toggle& model);
  void PlaceList(UIRect& box);

  std::vector<std::string> options;
  int value = 0;
  Ref<SceneObject> list;  // with the backdrop that catches clicks beside it
  std::vector<Ref<Toggle>> items;
};

}  // namespace engine
