#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/ml_key_extension.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"

// What the menus share for filling in the copies of their cards and rows.
namespace game::menus {

// A component of a named object below a card. The card's template must have it.
template <class T>
T& PartOf(const SceneObject& card, std::string_view name) {
  return Deref(Deref(card.GetTransform().FindDescendant(name)).GetComponent<T>());
}

inline void SetPartText(const SceneObject& card, std::string_view name, const std::string& text) {
  PartOf<Label>(card, name).SetText(RichTextConverter::Convert(text));
}

inline void ShowPart(const SceneObject& card, std::string_view name, bool shown) {
  Show(&PartOf<Transform>(card, name), shown);
}

// Hides the image when there is no picture.
inline void SetPicture(Image& image, const Sprite* sprite) {
  image.sprite = sprite;
  image.SetEnabled(sprite != nullptr);
}

// A localised text with its holes filled.
template <class... Args>
std::string Words(MLKey key, const Args&... args) {
  return FormatText(MLKeyExtension::GetValue(key), args...);
}

inline void Refuse(MLKey reason) {
  UIController::Instance()->ShowSimpleMessageML(reason, /*isRed=*/false, /*isHigh=*/true);
}

// Makes a card an element of the layer that does one thing when it is selected and another when it is
// confirmed.
inline UINavigationElement& BindCard(UINavigationLayer& layer, const SceneObject& card, UIAction onSelect,
                                     std::optional<UIAction> onConfirm) {
  UINavigationElement& element = Deref(layer.BindElement(card.GetComponent<Button>(), std::move(onConfirm)));
  element.onSelectedAction = std::move(onSelect);
  return element;
}

}  // namespace game::menus
