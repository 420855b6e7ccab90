// The shop's hero detail and its diamond tab.
#include "game/services/screens/panel_iap_detail.h"

#include <limits>

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/game_property_item.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/account_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/effect_types.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/panel_gacha_rate.h"
#include "game/services/screens/panel_iap.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/ui/menus/panel_char_select_pages.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/skill_desc_popup.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Compares with ==, so for the power-up pointers in GatherPowerUps it matches the same record and
// not equal contents.
template <class Range, class T>
bool Has(const Range& range, const T& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
}

// Stands in for the name of a hero marked Unusable, whose portrait is blacked out as well.
constexpr const char* kUnknownName = "？？？";
constexpr int kFirstLevel = 1;
constexpr int kSupportOnly = 2;  // a power-up's `backup` that holds it back from the shop's board
// The order must match the order in which Reset fills skillRoots, because Init pairs the two lists
// by index.
constexpr PowerUpType kSkillRows[] = {PowerUpType::NormalSkill, PowerUpType::UltraSkill,
                                      PowerUpType::CharcterSpecialSkill};
// Amounts end up in an int and in the text field, so SetAmount caps its 64-bit value by this.
constexpr int64_t kLargestAmount = std::numeric_limits<int32_t>::max();

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string ToLower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

// ---- The hero board

ENGINE_DESCRIBE(CharacterDescThings) {
  type.Base<Component>();
  ENGINE_FIELDS(charImage, txCharName, txCharDesc, helpButton, charDescBoard, skillItemPrefab,
                normalSkillRoot, ultraSkillRoot, specialSkillRoot, panelItemDescPopup);
}

// Has to run before Init(id): without baseLayer, InitSkills still creates the skill buttons but
// binds no click to them.
void CharacterDescThings::OnInit(UINavigationLayer& layer) {
  baseLayer = &layer;
  if (panelItemDescPopup) {
    UIController::Instance()->GetPanel(panelItemDescPopup.Get());
    Show(panelItemDescPopup.Get(), false);
  }
  // The handler already on the layer is copied and called first, since assigning onReturn would
  // otherwise drop it. Clearing selectingButton matters too: OnSelectObj and OnClickObj ignore the
  // button held there, so its description could not be opened a second time.
  const std::function<void()> back = layer.onReturn;
  layer.onReturn = [this, back] {
    if (back) back();
    if (selectingButton) selectingButton->UnlockSelectedStatus();
    selectingButton = {};
    if (panelItemDescPopup && panelItemDescPopup->IsCloseByCmd() && baseLayer)
      baseLayer->ReselectCurrentElement();
  };
}

// Collects the enabled power-ups of one kind for a hero, in list order. Support-only entries are
// left out.
std::vector<const PowerUpData*> CharacterDescThings::GatherPowerUps(int id, PowerUpType type) {
  std::vector<const PowerUpData*> taken;
  for (const PowerUpData* powerUp : DataManager::Instance().powerUpList) {
    if (!powerUp || powerUp->type != type || powerUp->disable > 0 || powerUp->backup == kSupportOnly)
      continue;
    const bool listed = Has(powerUp->characterArray, id);
    // An empty characterArray means every hero for a skill but no hero for anything else. With id
    // 7, a skill listing nobody is taken, a skill listing only 8 is not, and a non-skill listing
    // nobody is not.
    const bool forHero = powerUp->IsSkill() ? powerUp->characterArray.empty() || listed : listed;
    if (forHero && !Has(taken, powerUp)) taken.push_back(powerUp);
  }
  return taken;
}

// Clears the board for the next hero. Each button leaves the navigation layer before it is
// destroyed, so the layer is not left with an element that is gone.
void CharacterDescThings::Reset() {
  for (const Ref<SkillDescButton>& button : skillDescButtons) {
    if (!button) continue;
    if (baseLayer) baseLayer->RemoveElement(*button);
    Destroy(&button->Object());
  }
  skillDescButtons.clear();
  // Filled once, on the first call. Roots that are not set stay in as empty entries, so that the
  // indexes keep matching kSkillRows.
  if (skillRoots.empty()) skillRoots = {normalSkillRoot, ultraSkillRoot, specialSkillRoot};
  for (const Ref<Transform>& root : skillRoots) {
    if (!root) continue;
    // Also hides skill buttons that InitSkills did not create, such as ones placed under the roots
    // beforehand.
    for (SkillDescButton* button : root->Object().GetComponentsInChildren<SkillDescButton>())
      Show(button, false);
  }
}

// Reset comes first, so even an id without a character leaves no skill buttons of the previous
// hero. characterId is stored before the skills are built because InitSkills looks the hero up
// through it.
void CharacterDescThings::Init(int id) {
  Reset();
  characterId = id;
  const CharacterData* character = DataManager::Instance().GetCharacterData(id);
  if (!character) return;
  const bool disabled = character->disable == DisableType::Unusable;
  if (txCharDesc) txCharDesc->SetText(RichTextConverter::Convert(character->DescML()));
  if (txCharName) txCharName->SetText(disabled ? std::string(kUnknownName) : character->NameML());
  if (charDescBoard) charDescBoard->Init(id);
  if (charImage) {
    charImage->sprite = AssetRef<Sprite>(
        ResourceManager::GetSprite(ResType::UI, "CharSelectPortraitImage/" + character->file));
    charImage->color = disabled ? Color::Black() : Color::White();
  }
  for (size_t row = 0; row < std::size(kSkillRows); ++row) {
    if (row < skillRoots.size() && skillRoots[row])
      InitSkills(*skillRoots[row], GatherPowerUps(id, kSkillRows[row]));
  }
}

// Creates one button for each power-up under the given root, showing the skill at its first level.
// The buttons are kept in skillDescButtons so that the next Reset can unbind and destroy them.
void CharacterDescThings::InitSkills(Transform& root, const std::vector<const PowerUpData*>& powerUps) {
  if (!skillItemPrefab) return;
  const CharacterData* character = DataManager::Instance().GetCharacterData(characterId);
  for (const PowerUpData* powerUp : powerUps) {
    auto* button = Instantiate(skillItemPrefab->Object(), {.parent = &root}).GetComponent<SkillDescButton>();
    if (!button) continue;
    // Makes the copy visible even when the prefab itself is kept inactive.
    button->Object().SetActive(true);
    auto skill = std::make_shared<SkillState>();
    skill->Init(DataManager::Instance().GetSkill(powerUp->dataId), kFirstLevel, AttackActionType::None);
    button->Init(std::move(skill), character);
    skillDescButtons.emplace_back(button);
    button->OnSelectCallback = [this](SelectableUI* selected) { OnSelectObj(selected); };
    if (baseLayer) {
      baseLayer->BindElement(*button, UIAction([this, held = Ref<SkillDescButton>(button)] {
        if (held) OnClickObj(held.Get());
      }));
    }
  }
}

// Moving the selection opens a description only while the popup wants to stay displayed; otherwise
// it takes a click, which goes through OnClickObj.
void CharacterDescThings::OnSelectObj(SelectableUI* button) {
  if (button != selectingButton.Get() && PanelPauseItemDescPopup::WantStayDisplay())
    TryShowDesc(dynamic_cast<SkillDescButton*>(button));
}

void CharacterDescThings::OnClickObj(SelectableUI* button) {
  if (button != selectingButton.Get()) TryShowDesc(dynamic_cast<SkillDescButton*>(button));
}

// A null button covers the callers' failed dynamic_cast, when the selected element is not a skill
// button. Nothing happens either when the popup is already showing at this button.
void CharacterDescThings::TryShowDesc(SkillDescButton* button) {
  if (!button || !panelItemDescPopup) return;
  if (panelItemDescPopup->IsVisible() && panelItemDescPopup->AnchorSelectableUI() == button) return;
  selectingButton = button;
  if (!button->Skill()) return;
  // Keeps the button marked as selected while its description is open; the onReturn handler set in
  // OnInit releases it.
  button->LockSelectedStatus();
  panelItemDescPopup->InitSkillPanel(*button->Skill(), nullptr);
  panelItemDescPopup->Push();
  panelItemDescPopup->SetSelectableUIAnchor(button, PanelPauseItemDescPopup::Side::Bottom,
                                            PanelPauseItemDescPopup::Side::Center, 0);
}

// ---- The detail panel

ENGINE_DESCRIBE(PanelIapDetail) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(iapItem, iapItemOther, characterDescThings, otherThings);
}

// Both tiles are bound, though Init shows one at a time. That works because the purchase goes by
// the panel's row and not by the tile that was clicked.
void PanelIapDetail::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("Iap detail");
  layer.InheritLowerLayerCmd = true;
  layer.ManualShowHint = true;
  const auto close = [this] { Pop(); };
  layer.BindCmd(InputCmd::Cancel, UIAction(close));
  layer.BindCmd(InputCmd::Confirm, UIAction([this] { OnClickPurchase(); }));
  for (IapItem* tile : {iapItem.Get(), iapItemOther.Get()}) {
    if (tile) layer.BindElement(*tile, UIAction([this] { OnClickPurchase(); }));
  }
  layer.BindVirtualElement(exitButton.Get(), close);
  // The help command is bound with or without a help button; the button is only passed along when
  // the board has one.
  InputCmdButton* help = characterDescThings ? characterDescThings->helpButton.Get() : nullptr;
  if (help) {
    layer.BindCmd(InputCmd::Action2, UIAction([this] { OpenCharacterHelpPage(); }), help);
  } else {
    layer.BindCmd(InputCmd::Action2, UIAction([this] { OpenCharacterHelpPage(); }));
  }
  if (characterDescThings) characterDescThings->OnInit(layer);
}

// Shows either the hero board with its tile or the other things with theirs. A null row is stored
// and the rest is skipped, after which OnClickPurchase does nothing.
void PanelIapDetail::Init(const IapData* row) {
  UIPanel::Init();
  data = row;
  if (!data) return;
  int id = 0;
  const bool isCharacter = data->IsCharacter(id);
  characterId = isCharacter ? id : 0;
  Show(characterDescThings.Get(), isCharacter);
  Show(otherThings.Get(), !isCharacter);
  Show(iapItem.Get(), isCharacter);
  Show(iapItemOther.Get(), !isCharacter);
  if (isCharacter) {
    if (characterDescThings) characterDescThings->Init(id);
    if (iapItem) iapItem->Init(data);
  } else if (iapItemOther) {
    iapItemOther->Init(data);
  }
}

// Buys a single unit of the row. The answer comes later, when the panel may be gone, so the
// callback holds a Ref and checks it before use.
void PanelIapDetail::OnClickPurchase() {
  QVSDKPlatform* platform = Game::QVPlatform();
  if (!data || !platform) return;
  platform->TryPurchaseIapItemAsyncAndShowResult(data, 1, [panel = Ref<PanelIapDetail>(this)](bool success) {
    if (panel) panel->OnPuchased(success);
  });
}

// A failed purchase leaves the panel open. On success the row is noted before Pop, and the
// callback runs last, with the panel already taken down.
void PanelIapDetail::OnPuchased(bool success) {
  if (!success) return;
  const IapData* bought = data;
  Pop();
  if (OnPurchasedCallback) OnPurchasedCallback(bought);
}

void PanelIapDetail::OpenCharacterHelpPage() {
  // characterId is -1 until Init has been given a row; the lookup below then turns away ids that
  // have no hero.
  if (characterId < 0) return;
  const CharacterData* character = DataManager::Instance().GetCharacterData(characterId);
  if (!character) return;
  // The guide path uses the file name in lower case: "Knight" gives "character/knight/basic".
  GuidanceManager::Instance()->OpenGuideBook("character/" + ToLower(character->file) + "/basic");
}

void PanelIapDetail::JumpToDiamond() { QVSDKPlatform::JumpToDiamond(); }
void PanelIapDetail::JumpToPremiumDiamond() { QVSDKPlatform::JumpToPremiumDiamond(); }

// ---- The amount of diamonds

ENGINE_DESCRIBE(IapItemCountController::AmountChangeButton) { ENGINE_FIELDS(button, delta); }

ENGINE_DESCRIBE(IapItemCountController) {
  type.Base<Component>();
  ENGINE_FIELDS(amountChangeButtons, amountField, priceText, purchaseButtonStatuses);
}

// The first text is set without notifying, and later WriteField does the same, so the controller's
// own writes do not come back through OnAmountFieldChanged.
void IapItemCountController::OnCreate() {
  if (amountField) {
    amountField->SetTextWithoutNotify("0");
    amountField->onValueChanged.Subscribe(this,
                                          [this](const std::string& text) { OnAmountFieldChanged(text); });
  }
  for (const AmountChangeButton& change : amountChangeButtons) {
    if (change.button)
      change.button->onClick.Subscribe(this, [this, delta = change.delta] { ChangeAmount(delta); });
  }
}

// The unit is zeroed first, so a null row leaves it at 0 and SetAmount then holds the amount at 0.
// The amount must be set before the field and price are written, as both are derived from it.
void IapItemCountController::Init(const IapData* row, int defaultAmount) {
  iapData = row;
  unitDiamond = 0;
  if (iapData) iapData->IsDiamond(unitDiamond);
  priceInfos = iapData ? iapData->GetPriceInfos() : std::vector<GamePayableItem>();
  SetAmount(defaultAmount);
  WriteField();
  UpdatePrice();
}

void IapItemCountController::OnAmountFieldChanged(const std::string& text) {
  // The shop reads a typed number as the tables do: "1,000" is no whole number, and neither is one past
  // what 32 bits hold.
  SetAmount(CommonFunctions::TryConvertToInt_enUS(text));
  // Rewrites the field only when its text differs from the amount kept. With a unit of 10, typing
  // "105" keeps 100 and the field is corrected, while "100" is left alone.
  if (!amountField || amountField->Text() != std::to_string(number)) WriteField();
  UpdatePrice();
}

void IapItemCountController::ChangeAmount(int delta) {
  if (delta == kResetDelta) {
    SetAmount(0);
  } else if (delta == kMaxDelta) {
    const int price = iapData ? iapData->PriceValue() : 0;
    // Divides first to get the whole units that can be paid: 25 star diamonds at a price of 10 buy
    // 2 units, which at 60 diamonds a unit is 120. Without a positive price the amount stays as it
    // was, which also avoids dividing by zero.
    if (price > 0) SetAmount(int64_t{unitDiamond} * (UserDataManager::IAP().m_premiumDiamond / price));
  } else {
    // Added in 64 bits so that a large step cannot overflow; a step below zero stops at 0, as 30
    // with -100 does.
    SetAmount(std::max<int64_t>(0, int64_t{number} + delta));
  }
  WriteField();
  UpdatePrice();
}

// Every change of the amount passes through here, so number is always a multiple of the unit. A
// unit of 0 or less gives 0 and keeps the divisions below from failing.
void IapItemCountController::SetAmount(int64_t amount) {
  if (unitDiamond <= 0) {
    number = 0;
    return;
  }
  // For a unit of 60 this is 2147483640, the last multiple of 60 within 32 bits. An amount of 130
  // is then rounded down to 120.
  const int64_t largest = kLargestAmount / unitDiamond * unitDiamond;
  amount = std::clamp<int64_t>(amount, 0, largest);
  number = static_cast<int>(amount - amount % unitDiamond);
}

void IapItemCountController::WriteField() {
  if (amountField) amountField->SetTextWithoutNotify(std::to_string(number));
}

// Derives the count, the cost and affordable from number and the current wallet, so it has to be
// called again whenever either changes.
void IapItemCountController::UpdatePrice() {
  count = unitDiamond > 0 ? number / unitDiamond : 0;
  if (priceText)
    priceText->SetText(priceInfos.empty() ? std::string() : priceInfos.front().GetRichDescWithCount(count));
  const int64_t cost = int64_t{iapData ? iapData->PriceValue() : 0} * count;
  // A cost of 0 counts as not affordable, so an amount of 0 cannot be bought. Three units at 10
  // need 30 star diamonds; with 29 the button is Off.
  affordable = cost != 0 && UserDataManager::IAP().m_premiumDiamond >= cost;
  if (purchaseButtonStatuses)
    purchaseButtonStatuses->SetStatus(affordable ? UIStatusType::Highlight : UIStatusType::Off);
}

// ---- The diamond tab

ENGINE_DESCRIBE(PanelIAPDiamondPage) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(PageName, item, countController, defaultAmount);
}

// With a price of 1, the number of units bought equals the star diamonds spent. The first match in
// table order wins, and null is returned when there is none.
const IapData* PanelIAPDiamondPage::FindUnitRow() {
  for (const IapData* row : DataManager::Instance().iaps) {
    if (row->ItemType() == IapItemType::Diamond && row->PriceValue() == 1) return row;
  }
  return nullptr;
}

void PanelIAPDiamondPage::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer(Name());
  layer.InheritLowerLayerCmd = true;
  layer.ManualShowHint = true;
  layer.ShowAutoSelectInMouseMode = false;
  if (item) layer.BindElement(*item, UIAction([this] { OnClickItem(); }));
  // A click reaches the selector's controls by themselves; confirm does the same from a key or a pad.
  if (countController) {
    if (TextField* field = countController->amountField.Get())
      layer.BindElement(field, UIAction([field] { field->BeginTyping(); }), InputCmd::Confirm, false);
    for (const IapItemCountController::AmountChangeButton& change : countController->amountChangeButtons) {
      if (!change.button) continue;
      // The step is copied into the action because the loop variable does not outlive the loop.
      layer.BindElement(change.button.Get(), UIAction([selector = countController, delta = change.delta] {
                          if (selector) selector->ChangeAmount(delta);
                        }),
                        InputCmd::Confirm, false);
    }
  }
  const IapData* row = FindUnitRow();
  // Without the row the tile and the selector stay uninitialised; affordable is then still false,
  // so OnClickItem does not start a purchase.
  if (!row) return LogError("The shop has no diamond row priced at one star diamond");
  if (item) item->Init(row);
  if (countController) countController->Init(row, defaultAmount);
}

void PanelIAPDiamondPage::OnOpen() {
  UIPanel::OnOpen();
  Game::Statistics().RecordIapOpenPage(PageName);
  // The selector's look of the purchase button is the one that counts here.
  if (item) item->CheckStatus();
  // Runs after CheckStatus, so the selector has the last word on the button, and picks up changes
  // to the wallet made while the page was closed.
  if (countController) countController->UpdatePrice();
}

// Buys the number of units chosen at the moment of the click. The row is captured along with the
// page, so the answer refers to what was bought.
void PanelIAPDiamondPage::OnClickItem() {
  QVSDKPlatform* platform = Game::QVPlatform();
  if (!countController || !countController->Affordable() || !item || !item->Data() || !platform) return;
  platform->TryPurchaseIapItemAsyncAndShowResult(
      item->Data(), countController->Count(),
      [page = Ref<PanelIAPDiamondPage>(this), row = item->Data()](bool success) {
        if (success && page) page->OnPurchased(row);
      });
}

// The purchase changed the wallet, so the tile and the selector are worked out again, in the same
// order as in OnOpen, before the shop's tab dots.
void PanelIAPDiamondPage::OnPurchased(const IapData* /*row*/) {
  if (item) item->CheckStatus();
  if (countController) countController->UpdatePrice();
  PanelIAPNew::Refresh();
}

void PanelIAPDiamondPage::OpenPanelGachaRate() { PanelGachaRate::Show(); }

}  // namespace game
