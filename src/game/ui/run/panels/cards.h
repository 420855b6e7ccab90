#pragma once

#include "game/ui/navigation/selectable_ui.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class Label;
class Sprite;
}  // namespace engine

namespace game {

// What a card says. A part that is empty is hidden.
struct CardContent {
  const Sprite* icon = nullptr;
  const Sprite* sign = nullptr;  // Drawn over the icon, as a rune's sign over its stone.
  std::string title;
  std::string note;  // A short line under the title: a kind, a level.
  std::string body;
  std::string footer;  // A price, or what choosing it does.
  Color accent = Color::White();
  bool isDimmed = false;  // It can be looked at, but not chosen.
};

// Shows one thing: a power-up, a weapon, a choice. Its template decides whether it is a tall card, a row
// or a lone icon, and may leave out any of the parts.
class InfoCard final : public SelectableUI {
  ENGINE_CLASS(InfoCard)

  void Show(const CardContent& content);

  Ref<Image> icon;
  Ref<Image> sign;  // optional
  Ref<Label> title, note, body, footer;
  std::vector<Ref<Graphic>> accents;  // Tinted with the content's accent.
  Ref<CanvasGroup> group;
};

// A row, column or grid of cards, which are copies of one model.
class CardList final : public Component {
  ENGINE_CLASS(CardList)
  using OnCard = std::function<void(int index)>;

  void Show(const std::vector<CardContent>& contents);
  // Makes the cards elements of the layer. Either callback may be empty.
  void Bind(UINavigationLayer& layer, const OnCard& onConfirm, const OnCard& onSelect = {},
            const MLString& confirmHint = MLString::Confirm);
  // Puts the cursor on a card, now or when the layer is entered.
  void Select(UINavigationLayer& layer, int index);
  // -1 while the cursor is elsewhere.
  int SelectedIndex(const UINavigationLayer& layer) const;
  int Count() const { return pool ? pool->UsedCount() : 0; }
  InfoCard& Card(int index) const;

  Ref<InfoCard> model;

 private:
  std::optional<SceneObjectCachePool> pool;
};

}  // namespace game
