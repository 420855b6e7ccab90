#pragma once

#include "game/data/records/game_property_item.h"
#include "game/foundation/types/power_up_types.h"
#include "game/ui/navigation/selectable_ui.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Image;
class Label;
class TextField;
}  // namespace engine

namespace game {

class CharacterDescBoard;
class IapItem;
class InputCmdButton;
class PanelPauseItemDescPopup;
class SkillDescButton;
class SkillState;
class UIStatuses;
struct CharacterData;
class IapData;
struct PowerUpData;

// A hero as the shop shows them: portrait, name, story, ability board and the skills of each kind as buttons
// whose description opens on a click.
class CharacterDescThings final : public Component {
  ENGINE_CLASS(CharacterDescThings)

  void OnInit(UINavigationLayer& layer);
  void Init(int id);
  void Reset();
  void InitSkills(Transform& root, const std::vector<const PowerUpData*>& powerUps);
  void OnSelectObj(SelectableUI* button);
  void OnClickObj(SelectableUI* button);
  void TryShowDesc(SkillDescButton* button);

  // The hero's skill power-ups by kind, in the order of the power-up list.
  static std::vector<const PowerUpData*> GatherPowerUps(int characterId, PowerUpType type);
  const std::vector<Ref<SkillDescButton>>& SkillButtons() const { return skillDescButtons; }

  Ref<Image> charImage;
  Ref<Label> txCharName, txCharDesc;
  Ref<InputCmdButton> helpButton;
  Ref<CharacterDescBoard> charDescBoard;
  Ref<SkillDescButton> skillItemPrefab;
  Ref<Transform> normalSkillRoot, ultraSkillRoot, specialSkillRoot;
  Ref<PanelPauseItemDescPopup> panelItemDescPopup;

 private:
  std::vector<Ref<SkillDescButton>> skillDescButtons;
  int characterId = 0;
  std::vector<Ref<Transform>> skillRoots;
  Ref<UINavigationLayer> baseLayer;
  Ref<SkillDescButton> selectingButton;
};

// What the shop tells of one row before it is bought: a hero with their board and tile, or another row's
// tile alone.
class PanelIapDetail final : public UIPanel {
  ENGINE_CLASS(PanelIapDetail)

  void Init(const IapData* row);
  using UIPanel::Init;
  void OnClickPurchase();
  void OnPuchased(bool success);
  void OpenCharacterHelpPage();
  static void JumpToDiamond();
  static void JumpToPremiumDiamond();

  const IapData* Data() const { return data; }
  int CharacterId() const { return characterId; }

  Ref<IapItem> iapItem, iapItemOther;
  Ref<CharacterDescThings> characterDescThings;
  Ref<SceneObject> otherThings;
  std::function<void(const IapData*)> OnPurchasedCallback;

 protected:
  void OnInit() override;

 private:
  const IapData* data = nullptr;
  int characterId = -1;
};

// Turns an amount of diamonds into purchase units of the diamond row, with their price, and says whether the
// star diamonds held pay for it. Amounts are worked out in 64 bits and kept to what 32 bits hold.
class IapItemCountController final : public Component {
  ENGINE_CLASS(IapItemCountController)

  struct AmountChangeButton {
    ENGINE_RECORD(AmountChangeButton)

    Ref<Button> button;
    int delta = 0;  // 0 resets the amount, kMaxDelta asks for all that can be paid, any other is added
  };
  static constexpr int kResetDelta = 0;
  static constexpr int kMaxDelta = 99999999;

  void Init(const IapData* row, int defaultAmount);
  void OnAmountFieldChanged(const std::string& text);
  void ChangeAmount(int delta);
  void UpdatePrice();

  int Amount() const { return number; }
  int Count() const { return count; }
  bool Affordable() const { return affordable; }

  std::vector<AmountChangeButton> amountChangeButtons;
  Ref<TextField> amountField;
  Ref<Label> priceText;
  Ref<UIStatuses> purchaseButtonStatuses;

 protected:
  void OnCreate() override;

 private:
  // The amount as a whole number of units, within 0 and the largest such multiple that 32 bits hold.
  void SetAmount(int64_t amount);
  void WriteField();

  const IapData* iapData = nullptr;
  int unitDiamond = 0;
  std::vector<GamePayableItem> priceInfos;
  int number = 0;
  int count = 0;
  bool affordable = false;
};

// The diamond tab: diamonds for star diamonds in any amount.
class PanelIAPDiamondPage final : public UIPanel {
  ENGINE_CLASS(PanelIAPDiamondPage)

  // The first diamond row priced at one star diamond a unit.
  static const IapData* FindUnitRow();

  void OnOpen() override;
  void OnClickItem();
  void OnPurchased(const IapData* row);
  void OpenPanelGachaRate();

  std::string PageName;
  Ref<IapItem> item;
  Ref<IapItemCountController> countController;
  int defaultAmount = 100;

 protected:
  void OnInit() override;
};

}  // namespace game
