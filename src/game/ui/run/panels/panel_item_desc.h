#pragma once

#include "game/ui/panels/ui_panel.h"

namespace game {

class InfoCard;
class InputHintButton;
class PlayerEntity;
struct ItemData;

// The part of the HUD that describes the item at the hero's feet, with the buttons that take or sell it.
class PanelItemDesc : public Component {
  ENGINE_CLASS(PanelItemDesc)
  enum class InteractType { None, Pick, Purchase };

  // A price of -1 is none.
  void Init(std::shared_ptr<ItemData> item, std::shared_ptr<ItemData> compareItem, PlayerEntity* player,
            InteractType interactType, int sellPrice = -1, int purchasePrice = -1, bool canGetByAd = false,
            bool isAdInvalid = false);
  void Show();
  void Hide();
  // The brief panel, the item's name and the key that takes it, centred over an item on the floor and clear
  // of the head of the hero beside it; the full description beside it, on the side away from the hero.
  void SetPosAuto(PlayerEntity* player, Vec3 itemPosition);
  // Centred over goods on a stand, or under them while the hero stands on or above it: goods stand side by
  // side, and a panel beside one would cover the next.
  void SetPosOverOrUnder(PlayerEntity* player, Vec3 itemPosition);

  // How far over or under its item's middle the panel stands, in world units, and the height of the hero's
  // feet over that middle above which it goes under.
  struct Clearance {
    float above, below, heroFeet;
  };

  Ref<InfoCard> card;
  Ref<InputHintButton> takeButton, sellButton;

 protected:
  virtual bool IsBrief() const { return false; }

 private:
  void OnLateFrame() override;

  void PlaceOverOrUnder(PlayerEntity* player, Vec3 itemPosition, const Clearance& kept);
  void Place();

  Vec3 anchor{};
  Ref<PlayerEntity> watched;             // the hero that it keeps clear of
  const Clearance* clearance = nullptr;  // none: beside the item
  bool under = false;
  float side = 1;
  std::optional<Vec2> besidePivot;  // the pivot that it was designed with, for the place beside an item
};

class PanelItemDescPassing final : public PanelItemDesc {
  ENGINE_CLASS(PanelItemDescPassing)
};

// Only the name and the price.
class PanelItemDescShort final : public PanelItemDesc {
  ENGINE_CLASS(PanelItemDescShort)

 private:
  bool IsBrief() const override { return true; }
};

// Describes an item while the game waits, and asks whether to take it.
class PanelPickItem final : public UIPanel {
  ENGINE_CLASS(PanelPickItem)
  using UIPanel::Init;

  // The actions may be set before or after this. The panel has closed when one of them runs.
  void Init(std::shared_ptr<ItemData> item, std::shared_ptr<ItemData> compareItem, PlayerEntity* player,
            PanelItemDesc::InteractType interactType, int sellPrice = -1, int purchasePrice = -1,
            bool canGetByAd = false, bool isAdInvalid = false);

  std::function<void()> onConfirm;
  std::function<void()> onConfirmSecond;  // Pays with an advertisement.
  std::function<void()> onCancel;
  std::function<void()> onSell;

  Ref<InfoCard> card;

 private:
  void OnInit() override;
  void Close(std::function<void()> action);
};

}  // namespace game
