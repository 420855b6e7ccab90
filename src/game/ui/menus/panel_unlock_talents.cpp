/*
 * Shows the talents as cards, describes the selected one and spends points to raise it or switches
 * it on and off. Rebuild sorts the talents and binds a card to each, Refresh redraws the cards in
 * place, and ShowDetails redraws the text of the selection. Levels and points are read from the
 * account whenever they are needed, so a change goes into the account first and Refresh follows.
 * Upgrading or switching does not sort again; the cards keep their places until the next Rebuild.
 */
#include "game/ui/menus/panel_unlock_talents.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "game/data/data_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/menu_parts.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using namespace menus;

constexpr int kSampleAttack = 10;  // with which effects are described outside a run
constexpr Color kDormantTint{0.45f, 0.48f, 0.55f, 1};

// Returns a copy, and a default status for a talent without an entry, so merely looking adds
// nothing to the account. Code that changes a status goes through GetOrAddTalentStatus instead.
TalentStatus StatusOf(const MetaTalentData& talent) {
  const auto& statuses = UserDataManager::UserData().TalentStatusList();
  const auto found = std::ranges::find(statuses, talent.id, &TalentStatus::id);
  return found == statuses.end() ? TalentStatus() : *found;
}

// None at the highest level.
std::optional<int> NextPrice(const MetaTalentData& talent) {
  // The current level is the index of the next price. With prices {5, 10}, level 0 pays 5, level 1
  // pays 10 and level 2 has no next price. A negative level counts as 0, which keeps the index in
  // range.
  const int level = std::max(StatusOf(talent).level, 0);
  return level < std::ssize(talent.prices) ? std::optional(talent.prices[level]) : std::nullopt;
}

// One whole group of the talents that it needs must have been learned.
bool AreNeedsMet(const MetaTalentData& talent) {
  // Learned means a level above 0, even if the talent is switched off. An id that is not in the
  // data counts as learned, so it cannot block the talents that list it.
  const auto isLearned = [](int id) {
    const auto& talents = DataManager::Instance().metaTalentDict;
    return !talents.contains(id) || StatusOf(*talents.at(id)).level > 0;
  };
  // With groups {1, 2} and {3}, either 1 and 2 together or 3 alone is enough. The empty case needs
  // its own test, as any_of over no groups is false.
  return talent.needArray.empty() ||
         std::ranges::any_of(talent.needArray, [&](const std::vector<int>& group) {
           return std::ranges::all_of(group, isLearned);
         });
}

// Takes a pointer so that it can serve directly as the predicate over the talent list.
bool CanUpgrade(const MetaTalentData* talent) {
  const std::optional<int> price = NextPrice(*talent);
  return price && *price <= UserDataManager::UserData().m_talentPoint && AreNeedsMet(*talent);
}

}  // namespace

ENGINE_DESCRIBE(PanelUnlockTalents) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(talentCard, icon, nameText, descText, priceText, sortText);
}

// Needs no open panel; the title menu calls it to decide on its badge.
bool PanelUnlockTalents::CanUpgradeAny() {
  return std::ranges::any_of(DataManager::Instance().metaTalentList, CanUpgrade);
}

void PanelUnlockTalents::OnInit() {
  // The pool must exist before Rebuild or Refresh runs, as both use it unchecked.
  cards.emplace(*talentCard);
  UINavigationLayer& layer = CreateBaseLayer("talents");
  layer.ManualShowHint = true;
  layer.BindCmd(InputCmd::Confirm, [this] { Upgrade(); }, MLKey::ui_talents_upgrade);
  layer.BindCmd(InputCmd::Action1, [this] { SwitchSelected(); }, MLKey::ui_talents_switch);
  const auto sortAnew = [this] {
    // Steps through the modes by their numeric order and wraps after ByTurnOn, so a mode declared
    // after that one would not be reached.
    sortMode = sortMode == SortMode::ByTurnOn ? SortMode::Default
                                              : static_cast<SortMode>(static_cast<int>(sortMode) + 1);
    Rebuild();
    // Rebuild has cleared the layer's elements, so a selection is made again, marked as not coming
    // from the player.
    BaseLayer().SelectElement(BaseLayer().DefaultSelection(), /*isUserSelect=*/false);
  };
  layer.BindCmd(InputCmd::Action2, sortAnew, MLKey::ui_common_sort);
  layer.BindExitLayerCmd(InputCmd::Cancel);
}

void PanelUnlockTalents::Rebuild() {
  // The sort works on the panel's own list and leaves the shared order in the data alone.
  talents = DataManager::Instance().metaTalentList;
  std::ranges::stable_sort(talents, {}, [this](const MetaTalentData* talent) {
    const bool isFirst = sortMode == SortMode::ByUpgrade
                             ? CanUpgrade(talent)
                             : sortMode == SortMode::ByTurnOn && StatusOf(*talent).on;
    // False sorts before true, so talents that match the mode lead and each half follows its order
    // number: a match with order 7 gives (false, 7) and precedes (true, 2). In the default mode
    // nothing matches, which leaves the order number alone to decide.
    return std::pair(!isFirst, talent->order);
  });
  SetMLText(sortText, MLKeyExtension::GetMLKey_ui_talents_sortMode_x(sortMode));

  UINavigationLayer& layer = BaseLayer();
  // The old elements go before the cards are handed out again, since a card may now stand for
  // another talent.
  layer.ClearElements();
  cards->SetAmount(static_cast<int>(talents.size()));
  for (int i = 0; i < cards->UsedCount(); ++i) {
    // A click only selects, so that looking at a talent never spends points.
    layer.AddElement(cards->Get<Button>(i))->onSelectedAction = [this, talent = talents[i]] {
      selected = talent;
      ShowDetails();
    };
  }
  Refresh();
}

void PanelUnlockTalents::Refresh() {
  for (int i = 0; i < cards->UsedCount(); ++i) {
    const TalentStatus status = StatusOf(*talents[i]);
    const SceneObject& card = cards->Get(i);
    Image& picture = PartOf<Image>(card, "Icon");
    SetPicture(picture, talents[i]->GetIcon());
    // Full colour needs both a level and the switch on; a learned talent that is off looks like an
    // unlearned one.
    picture.color = status.level > 0 && status.on ? Color::White() : kDormantTint;
    SetPartText(card, "TalentName", talents[i]->GetName());
    SetPartText(card, "Level", fmt::format("{} / {}", status.level, talents[i]->prices.size()));
    // One purchase can change this for many cards, through the points left or the needs now met,
    // so it is worked out again for each.
    ShowPart(card, "Badge", CanUpgrade(talents[i]));
  }
  ShowDetails();
}

void PanelUnlockTalents::ShowDetails() {
  if (!selected) return;
  const TalentStatus status = StatusOf(*selected);
  const std::optional<int> price = NextPrice(*selected);
  SetPicture(*icon, selected->GetIcon());
  nameText->SetText(selected->GetName());

  std::vector<std::string> paragraphs;
  // At level 0 just the next level is described, at the highest just the current one, and in
  // between both, as two paragraphs.
  if (status.level > 0) {
    paragraphs.push_back(Words(status.on ? MLKey::ui_talents_now : MLKey::ui_talents_off,
                               selected->GetDescAtLevel(status.level, kSampleAttack)));
  }
  if (price)
    paragraphs.push_back(
        Words(MLKey::ui_talents_next, selected->GetDescAtLevel(status.level + 1, kSampleAttack)));
  descText->SetText(RichTextConverter::Convert(Join(paragraphs, "\n\n")));
  // Unmet needs take the place of the price. Too few points do not change this text; Upgrade
  // reports them when the player tries.
  const MLKey verdict = !price                   ? MLKey::ui_talents_mastered
                        : AreNeedsMet(*selected) ? MLKey::ui_talents_price
                                                 : MLKey::ui_talents_needsOthers;
  priceText->SetText(RichTextConverter::Convert(Words(verdict, price.value_or(0))));
}

void PanelUnlockTalents::Upgrade() {
  if (!selected) return;
  SaveData& account = UserDataManager::UserData();
  const std::optional<int> price = NextPrice(*selected);
  // These are the conditions of CanUpgrade, tested one by one so that each refusal has its own
  // message. The first check also guards the reading of the price below.
  if (!price) return Refuse(MLKey::ui_talents_mastered);
  if (!AreNeedsMet(*selected)) return Refuse(MLKey::ui_talents_needsOthers);
  if (*price > account.m_talentPoint) return Refuse(MLKey::ui_talents_notEnough);
  // Paying saves, so the level comes first and both reach the disk together.
  TalentStatus& status = account.GetOrAddTalentStatus(selected->id);
  ++status.level;
  // Buying a level also turns on a talent that had been switched off.
  status.on = true;
  account.PayTalentPoint(*price, CurrencyChangeSource::UpgradeTalent);
  UserDataManager::SaveUserData();
  Refresh();
}

void PanelUnlockTalents::SwitchSelected() {
  // An unlearned talent is turned away before GetOrAddTalentStatus, so no entry is added for it.
  if (!selected || StatusOf(*selected).level == 0) return;
  TalentStatus& status = UserDataManager::UserData().GetOrAddTalentStatus(selected->id);
  status.on = !status.on;
  UserDataManager::SaveUserData();
  Refresh();
}

}  // namespace game
