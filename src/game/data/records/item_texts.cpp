// How items are named, described, shown and priced.
#include "engine/render/sprite.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/item_data.h"
#include "game/data/settings/combat_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_session.h"
#include "game/foundation/types/ml_string.h"
#include "game/player/player_entity.h"
#include "generated/ml_key.h"

namespace game {

namespace {

// Speed attributes and Hp potions store hundredths: 15 is passed on as 0.15 to be written as a
// percentage.
constexpr float kHundredths = 100;
constexpr float kLowestPriceFactor = 0.7f;
constexpr float kHighestPriceFactor = 1.3f;

// The labels end in a space because the value is appended directly after them. A type without a
// label shows its bare value.
std::string_view AttributeLabel(AttributeType type) {
  switch (type) {
    case AttributeType::Hp: return "Hp ";
    case AttributeType::Mp: return "Mp ";
    case AttributeType::Atk: return "Attack ";
    case AttributeType::Def: return "Def ";
    case AttributeType::Speed: return "Speed ";
    case AttributeType::Luck: return "Luck ";
    default: return "";
  }
}

// In the player's language, for the screens; the labels above stay as the long description spells them.
std::string AttributeName(AttributeType type) {
  if (type == AttributeType::None) return {};
  // The text key is built from the enumerator's name, so renaming an enumerator also changes the
  // key that the language tables must hold.
  return MLString(fmt::format("#ui/attribute/{}", EnumName(type))).Value();
}

std::string AttributeValueText(AttributeType type, int value) {
  if (type == AttributeType::Speed)
    return CommonFunctions::FloatToPercentString(static_cast<float>(value) / kHundredths);
  return std::to_string(value);
}

// Must cover the same elements as ElementKey. GetDamageTypeDesc closes the colour tag for each
// element that has a key, so one without a colour here would get a closing tag with no opening
// one.
std::string_view ElementColor(DamageType type) {
  switch (type) {
    case DamageType::Fire: return "<color=#FF571E>";
    case DamageType::Ice: return "<color=#42A8FF>";
    case DamageType::Lightning: return "<color=#C996FF>";
    default: return "";
  }
}

MLKey ElementKey(DamageType type) {
  switch (type) {
    case DamageType::Fire: return MLKey::game_damageType_fire;
    case DamageType::Ice: return MLKey::game_damageType_ice;
    case DamageType::Lightning: return MLKey::game_damageType_lightning;
    default: return MLKey::none;
  }
}

struct AttributeLines {
  std::vector<std::string> lines;
  std::vector<std::string> losses;  // Of what only the compared equipment has.
};

// `label` starts a line, `lossLabel` names what only `compare` has.
template <class Label, class LossLabel>
AttributeLines CompareAttributes(const EquipData& equip, const EquipData* compare, Label label,
                                 LossLabel lossLabel) {
  AttributeLines result;
  for (const EquipData::EquipAttribute& attribute : equip.attributes) {
    std::string line =
        std::string(label(attribute.type)) + AttributeValueText(attribute.type, attribute.value);
    if (compare) {
      // An attribute that `compare` lacks counts as 0 there, so its whole value shows as a gain.
      // Attack 12 against 9 adds +3 in the positive colour; 9 against 12 adds -3 in the negative
      // one, with the minus sign coming from the number itself.
      const int difference = attribute.value - compare->AttributeValue(attribute.type);
      if (difference != 0) {
        line +=
            fmt::format(" <color=#{}>({}{})</color>",
                        difference > 0 ? EquipData::CompareColorPositive : EquipData::CompareColorNegative,
                        difference > 0 ? "+" : "", AttributeValueText(attribute.type, difference));
      }
    }
    result.lines.push_back(std::move(line));
  }
  if (!compare) return result;
  for (const EquipData::EquipAttribute& attribute : compare->attributes) {
    // Shared attributes already had their difference shown above, so only those that this
    // equipment lacks altogether are listed as losses.
    const bool held =
        std::ranges::any_of(equip.attributes, [&](const auto& own) { return own.type == attribute.type; });
    if (held) continue;
    result.losses.push_back(fmt::format("<color=#{}>({} -{})</color>", EquipData::CompareColorNegative,
                                        lossLabel(attribute.type),
                                        AttributeValueText(attribute.type, attribute.value)));
  }
  return result;
}

// The local player's pair, none between levels.
const std::vector<Ref<PlayerEntity>>& LocalPair() {
  // Static, because the function returns a reference, which must stay valid when there is no run
  // to take the list from.
  static const std::vector<Ref<PlayerEntity>> kNone;
  const RunContext* run = RunContext::Current();
  return run ? run->Heroes() : kNone;
}

PlayerEntity* LocalCharacter(int index) {
  const auto& players = LocalPair();
  // Scrolls use -1 for no character, and a saved index may exceed the present pair; both give null
  // here.
  if (index < 0 || index >= std::ssize(players)) return nullptr;
  return players[index].Get();
}

const Sprite* ThemeSprite(EffectTheme theme) {
  // A theme without a setting gives null, which lets GetUISprite fall back to the item's own icon.
  const EffectOneTheme* setting = ValueOr(DataManager::Instance().effectThemeDict, theme);
  return setting ? setting->itemSprite.Get() : nullptr;
}

}  // namespace

// ---- Equipment

std::string EquipData::GetName() const {
  return name + " lv." + std::to_string(level) + (resetTimes >= 1 ? "[已强化]" : "");
}

std::string EquipData::GetShortDesc() const {
  std::string text;
  if (!passives.empty()) {
    std::string names;
    for (const EffectDataNew* passive : passives) {
      // An entry is null when its saved id could not be resolved, so each loop over the passives
      // has to skip it.
      if (!passive) continue;
      if (!names.empty()) names += ", ";
      names += passive->NameML();
    }
    text = fmt::format("<color=orange>[{}]</color>", names);
  }
  return text + GetDamageTypeDesc();
}

std::string EquipData::GetDamageTypeDesc() const {
  if (!GameFunctions::IsMagicDamage(weaponMagic)) return {};
  std::string text;
  // The chance is mentioned only when it lies strictly between 0 and 1. A rate of 0.25 is filled
  // into the sentence in place of {0}; a rate of 1 leaves just the element's name.
  if (magicTriggerRate > 0 && magicTriggerRate < 1) {
    const std::string rate =
        fmt::format("<color=orange>{}</color>", CommonFunctions::FloatToPercentString(magicTriggerRate, 0));
    text = ReplaceAll(MLKeyExtension::GetValue(MLKey::game_magicTriggerDesc), "{0}", rate);
  }
  if (ElementKey(weaponMagic) != MLKey::none)
    text += std::string(ElementColor(weaponMagic)) + MLKeyExtension::GetValue(ElementKey(weaponMagic)) +
            "</color>";
  return text;
}

std::vector<std::string> EquipData::GetStatsDesc(const EquipData* compare) const {
  AttributeLines lines = CompareAttributes(*this, compare, AttributeLabel, AttributeLabel);
  std::ranges::move(lines.losses, std::back_inserter(lines.lines));
  // The list is a member of a local, which a plain return would copy, hence the explicit move.
  return std::move(lines.lines);
}

std::vector<std::string> EquipData::GetStatLines(const EquipData* compare) const {
  // This label brings its own trailing space, since the value is joined straight to it. The loss
  // format supplies its own space, so the bare AttributeName serves there.
  const auto label = [](AttributeType type) {
    return type == AttributeType::None ? "" : AttributeName(type) + " ";
  };
  AttributeLines lines = CompareAttributes(*this, compare, label, AttributeName);
  std::ranges::move(lines.losses, std::back_inserter(lines.lines));
  return std::move(lines.lines);
}

std::vector<std::string> EquipData::GetPassivesDesc(const EquipData* /*compare*/) const {
  std::vector<std::string> lines;
  // The element comes first and takes a line only when there is one, so equipment with neither
  // element nor passives gives an empty list.
  if (std::string element = GetDamageTypeDesc(); !element.empty()) lines.push_back(std::move(element));
  for (const EffectDataNew* passive : passives) {
    if (passive) lines.push_back("<color=orange>" + passive->NameML() + "</color> " + passive->GetDesc(0));
  }
  return lines;
}

std::string EquipData::GetDesc(const EquipData* compare) const {
  // Built from the raw fields and not through GetName, since here the mark for rerolled equipment
  // has a line of its own.
  std::string text = name + " lv." + std::to_string(level) + "\n";
  if (resetTimes > 0) text += "[已强化]\n";
  const AttributeLines lines = CompareAttributes(*this, compare, AttributeLabel, AttributeLabel);
  for (const std::string& line : lines.lines) text += line + "\n";
  for (const std::string& loss : lines.losses) text += " " + loss + "\n";
  // The line break is added even without an element, which then leaves a blank line before the
  // passives.
  text += GetDamageTypeDesc() + "\n";
  for (const EffectDataNew* passive : passives) {
    if (passive) text += "<color=orange>" + passive->NameML() + "</color>\n";
  }
  return text;
}

// ---- Items

std::string ItemData::GetName() const {
  std::string localized;
  if (type == ItemType::Equipment && equipData) {
    // Equipment is named by the id of its equipment part, other items by their own id. An empty
    // text stands for a missing translation and leads to the plain `name` at the end.
    localized = MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_data_item_equip_name_x(equipData->id), "");
  } else if (type == ItemType::ScrollSpecific) {
    // -1 marks a scroll whose power-up is still to be drawn, so there is nothing to look up yet.
    if (value1 == -1) return "ScrollSpecific(Unknown)";
    const PowerUpData* powerUp = DataManager::Instance().GetPowerUp(value1);
    localized = powerUp ? powerUp->GetName() : std::string();
  } else {
    localized = MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_data_item_name_x(id), "");
  }
  return localized.empty() ? name : localized;
}

std::string ItemData::GetShortDesc() const {
  std::string text = GetName();
  if (type == ItemType::Equipment && equipData) text += " " + equipData->GetShortDesc();
  return text;
}

std::string ItemData::GetDesc(const ItemData* compare) const {
  switch (type) {
    case ItemType::Equipment:
      // A compared item may itself have no equipment part; the pointer is then null and the text
      // carries no differences.
      return equipData ? equipData->GetDesc(compare ? compare->equipData.get() : nullptr) : std::string();
    case ItemType::Currency:
      return MultiLanguageExtension::MLConnect(GetShortDesc(),
                                               fmt::format("(<color={}>{}</color>)", ColorNum, value1));
    case ItemType::ScrollSpecific:
    case ItemType::ScrollHp: {
      // A scroll not fixed yet, or one whose power-up is gone, has only its name to show.
      const PowerUpData* powerUp = DataManager::Instance().GetPowerUp(value1);
      if (!powerUp) return GetShortDesc();
      // `value2` is the position in the local pair that SolidScrollSpecific stored. The character
      // passed is null when it is -1 or no run is going on.
      return powerUp->GetDesc(level, LocalCharacter(value2));
    }
    case ItemType::Potion: {
      // A Might potion gives points, not a share of the maximum: its number is shown as it stands.
      MLKey key = MLKey::none;
      if (usage == Usage::RecoverMp) key = MLKey::game_item_mpPotion;
      if (usage == Usage::RecoverHp) key = MLKey::game_item_hpPotion;
      if (key == MLKey::none) return {};
      // An Hp potion of 30 is shown as the percentage for 0.3, while an Mp potion of 30 shows the
      // plain number 30.
      const std::string shown = usage == Usage::RecoverHp ? CommonFunctions::FloatToPercentString(
                                                                static_cast<float>(value1) / kHundredths, 0)
                                                          : std::to_string(value1);
      return MultiLanguageExtension::MLConnect(MLKeyExtension::GetValue(key),
                                               fmt::format("(<color={}>{}</color>)", ColorNum, shown));
    }
    default: return GetShortDesc();
  }
}

const Sprite* ItemData::GetUISprite() const {
  // A theme's sprite goes before the item's own icon, and the icon before the sprite named by
  // `iconName`. The result is null when none of the three exists, so callers have to allow for
  // that.
  const Sprite* themed = nullptr;
  if (usage == Usage::PowerUpLevelUp) {
    themed = ThemeSprite(EffectTheme::Upgrade);
  } else if (usage == Usage::PowerUpScroll) {
    // A scroll's `value1` is its theme, and 0 is shown as Chaos.
    themed = ThemeSprite(value1 == 0 ? EffectTheme::Chaos : static_cast<EffectTheme>(value1));
  }
  if (themed) return themed;
  if (icon) return icon;
  return iconName.empty() ? nullptr : ResourceManager::GetSprite(ResType::Icon, iconName);
}

const Sprite* ItemData::GetDropSprite() const {
  if (!iconDrop.empty()) return ResourceManager::GetSprite(ResType::Icon, iconDrop);
  return GetUISprite();
}

int ItemData::RandomPrice() {
  // A price once drawn is kept, so asking again cannot change what the shop shows.
  if (price > 0) return price;
  float base = 100;
  switch (type) {
    case ItemType::Scroll:
    case ItemType::ScrollSpecific:
    case ItemType::ScrollHp:
    case ItemType::ScrollLevelUp: {
      const RunSession& session = RunSession::Current();
      // At level order 3 the base is 160, which gives a price of about 112 to 208 after the random
      // factor.
      base = 20.f * static_cast<float>(session.LevelOrder()) + 100;
      break;
    }
    // A level below 1 counts as 1. Otherwise the price could come out as 0, which reads as not yet
    // drawn and would be drawn anew on each call.
    case ItemType::Equipment: base = 100.f * static_cast<float>(std::max(level, 1)); break;
    case ItemType::Potion: base = 50.f * static_cast<float>(std::max(level, 1)); break;
    default: break;
  }
  price = TruncateToInt(base * Random::Range(kLowestPriceFactor, kHighestPriceFactor));
  return price;
}

// May be called again without harm: once `value1` names a power-up, nothing is drawn any more and
// only the icon is set.
void ItemData::SolidScrollSpecific() {
  if (type != ItemType::ScrollSpecific) return;
  const DataManager& registry = DataManager::Instance();
  const PowerUpData* powerUp = nullptr;
  if (value1 == -1) {
    // An unfixed scroll that already names a character is left as it is.
    if (value2 != -1) return;
    int poolCount = 0;
    const DataManager::Offer offer = registry.GetRandomPowerUps(poolCount, {.count = 1});
    // Every power-up may be at its highest level or banished; the scroll then stays unfixed.
    if (offer.empty() || !offer.front().data) return;
    powerUp = offer.front().data;
    value1 = powerUp->id;
    const auto& players = LocalPair();
    // The offer names the hero it is meant for, and the scroll keeps that hero's position: the
    // second of the pair becomes 1. A hero outside the local pair becomes -1.
    const auto found = std::ranges::find(players, offer.front().player);
    value2 = found == players.end() ? -1 : static_cast<int>(found - players.begin());
  } else {
    powerUp = registry.GetPowerUp(value1);
    if (!powerUp) return;
  }
  icon = powerUp->GetIcon();
}

}  // namespace game
