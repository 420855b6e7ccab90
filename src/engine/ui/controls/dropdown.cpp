/*
 * Opens a layer over the canvas with one toggle for each option and turns a click on one of them
 * into a new value. Expand builds the layer and a copy of the template, MakeItems fills the copy
 * and PlaceList positions it. Collapse undoes this, and also runs when the options change or the
 * control is disabled. The list reference doubles as the open flag, so Expand does nothing while
 * it is set.
 */
#include "engine/ui/controls/dropdown.h"

#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"

namespace engine {

ENGINE_DESCRIBE(Dropdown) {
  type.Base<Selectable>();
  ENGINE_FIELDS(caption, listTemplate, options, value);
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Collapse();
}

void Dropdown::SetOptions(std::vector<std::string> texts) {
  Collapse();
  options = std::move(texts);
  SetValueWithoutNotify(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  // The lower bound is applied last, so that no options give 0 and not -1. With 3 options, 7
  // becomes 2 and -4 becomes 0.
  value = std::max(std::min(index, static_cast<int>(options.size()) - 1), 0);
  if (caption) caption->SetText(options.empty() ? "" : options[value]);
}

void Dropdown::SetValue(int index) {
  const int before = value;
  SetValueWithoutNotify(index);
  if (value != before) onValueChanged(value);
}

void Dropdown::Expand() {
  const Canvas* canvas = GetRect().GetCanvas();
  if (list || !canvas || !listTemplate || options.empty() || !IsInteractable()) return;

  list = &SceneObject::Create("Dropdown List", &canvas->GetTransform());
  UIRect::Of(*list).Stretch();
  // Though clear, the image stops the pointer, so a click beside the box reaches the relay and
  // closes the list.
  list->AddComponent<Image>().color = Color::Clear();
  list->AddComponent<PointerRelay>().Add(PointerEventType::Click, [self = Ref(this)](const PointerEvent&) {
    if (self) self->Collapse();
  });

  SceneObject& box = Instantiate(listTemplate->Object(), {.parent = &list->GetTransform()});
  MakeItems(Deref(box.GetComponentInChildren<Toggle>(/*includeInactive=*/true)));
  box.SetActive(true);
  PlaceList(UIRect::Of(box));
}

void Dropdown::MakeItems(Toggle& model) {
  model.Object().SetActive(false);
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    SceneObject& object = Instantiate(model.Object(), {.parent = model.GetTransform().Parent()});
    object.name = fmt::format("Item {}: {}", i, options[i]);
    object.SetActive(true);
    if (Label* label = object.GetComponentInChildren<Label>(/*includeInactive=*/true))
      label->SetText(options[i]);
    Toggle* item = items.emplace_back(object.GetComponent<Toggle>());
    item->SetOnWithoutNotify(i == value);
    // The flag is ignored: a click that turns the current item off passes the value already held,
    // and SetValue then raises nothing.
    item->onValueChanged.Subscribe(this, [this, i](bool) {
      // Closing comes first, so that handlers of onValueChanged already find the dropdown
      // collapsed.
      Collapse();
      SetValue(i);
    });
  }
}

// Below the control, or as much higher as the screen demands.
void Dropdown::PlaceList(UIRect& box) {
  UIRect& screen = UIRect::Of(*list);
  const Bounds control = GetRect().BoundsIn(screen);
  box.SetDock(Dock::Center);
  box.SetPivot({0.5f, 1});
  box.SetSize(kAxisX, control.Size().x);
  // The height is read next, so the layout must first run with the new width.
  box.RebuildLayout();
  // The pivot is the top edge. With the screen's bottom at -300 and a box 200 high, the top may go
  // no lower than -100.
  const float lowestTop = screen.LocalBounds().Min().y + box.Size().y;
  box.SetAnchoredPosition({control.center.x, std::max(control.Min().y, lowestTop)});
}

void Dropdown::Collapse() {
  items.clear();
  // The reference is emptied before the object is switched off, so code that runs during the
  // closing sees no open list.
  if (SceneObject* closing = std::exchange(list, nullptr)) {
    closing->SetActive(false);
    Destroy(closing);
  }
}

}  // namespace engine
