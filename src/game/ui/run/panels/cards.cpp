/*
 * Fills cards from plain content records and ties a pooled list of them to a navigation layer.
 * CardList::Show comes first, since it creates and sizes the pool that Card reads. A card's
 * position in the list is the index that the callbacks receive and SelectedIndex returns.
 */
#include "game/ui/run/panels/cards.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/navigation/ui_navigation_layer.h"
#include "game/ui/show.h"

namespace game {
namespace {

constexpr float kDimmedAlpha = 0.45f;

void ShowText(const Ref<Label>& label, const std::string& text) {
  if (!label) return;
  // An empty text hides the label, and its old string stays in it unseen.
  Show(label.Get(), !text.empty());
  if (!text.empty()) label->SetText(RichTextConverter::Convert(text));
}

}  // namespace

ENGINE_DESCRIBE(InfoCard) {
  type.Base<SelectableUI>();
  ENGINE_FIELDS(icon, sign, title, note, body, footer, accents, group);
}

ENGINE_DESCRIBE(CardList) {
  type.Base<Component>();
  ENGINE_FIELDS(model);
}

void InfoCard::Show(const CardContent& content) {
  if (icon) {
    icon->sprite = content.icon;
    // Qualified, because a plain Show would find the member function here.
    game::Show(icon.Get(), content.icon != nullptr);
  }
  if (sign) {
    sign->sprite = content.sign;
    game::Show(sign.Get(), content.sign != nullptr);
  }
  ShowText(title, content.title);
  ShowText(note, content.note);
  ShowText(body, content.body);
  ShowText(footer, content.footer);
  for (const Ref<Graphic>& accent : accents) {
    // Only the hue comes from the content; each graphic keeps its own alpha.
    if (accent) accent->color = Color(content.accent.r, content.accent.g, content.accent.b, accent->color.a);
  }
  if (group) group->alpha = content.isDimmed ? kDimmedAlpha : 1;
}

void CardList::Show(const std::vector<CardContent>& contents) {
  if (!pool) pool.emplace(Deref(model).Object());
  pool->SetAmount(static_cast<int>(contents.size()));
  for (int i = 0; i < pool->UsedCount(); ++i) Card(i).Show(contents[i]);
}

void CardList::Bind(UINavigationLayer& layer, const OnCard& onConfirm, const OnCard& onSelect,
                    const MLString& confirmHint) {
  for (int i = 0; i < Count(); ++i) {
    Selectable* control = Card(i).GetSelectable();
    std::optional<UIAction> confirm;
    if (onConfirm) {
      // Captured by value: `onConfirm` is only a reference, and the action is run after this call
      // has returned.
      UIAction action = [onConfirm, i] { onConfirm(i); };
      action.Desc(confirmHint);
      confirm = std::move(action);
    }
    UINavigationElement* element = layer.GetElement(control);
    // Pooled cards come back with the same controls, so one bound for an earlier list has its
    // action replaced instead of being bound twice.
    element = element ? layer.RebindElementAction(control, std::move(confirm))
                      : layer.BindElement(control, std::move(confirm));
    if (element && onSelect) element->onSelectedAction = UIAction([onSelect, i] { onSelect(i); });
  }
}

void CardList::Select(UINavigationLayer& layer, int index) {
  // Does nothing out of range, where Card would throw, so the -1 of SelectedIndex may be passed
  // in.
  if (index < 0 || index >= Count()) return;
  Selectable* control = Card(index).GetSelectable();
  if (layer.IsTopLayer()) {
    layer.SelectElementSelectable(control, /*isUserSelect=*/false);
  } else {
    // A layer that is not on top only takes the card as its default selection.
    layer.SetDefaultSelection(control);
  }
}

int CardList::SelectedIndex(const UINavigationLayer& layer) const {
  const UINavigationElement* selecting = layer.Selecting();
  if (!selecting) return -1;
  for (int i = 0; i < Count(); ++i) {
    if (selecting->selectable.Get() == Card(i).GetSelectable()) return i;
  }
  return -1;
}

InfoCard& CardList::Card(int index) const {
  // Measured against the cards in use, so those left over from a longer list count as absent.
  if (!pool || index < 0 || index >= pool->UsedCount()) throw std::out_of_range("no such card");
  return Deref(pool->Get<InfoCard>(index));
}

}  // namespace game
