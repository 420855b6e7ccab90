#include "game/ui/run/panels/card_contents.h"

#include "engine/render/sprite.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/game_property_item.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/rune_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/combat_settings.h"
#include "game/flow/game_controller.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/ml_string.h"
#include "game/player/player_entity.h"
#include "generated/ml_key.h"

namespace game::CardContents {
namespace {

// Common, rare, epic, legendary.
constexpr Color kEmptyAccent = Color::FromBytes(0x6b, 0x73, 0x8a);

constexpr std::array kRareColors{Color{0.82f, 0.85f, 0.9f, 1}, Color{0.36f, 0.66f, 1, 1},
                                 Color{0.74f, 0.45f, 1, 1}, Color{0.91f, 0.7f, 0.24f, 1}};

Color RareColor(int rare) {
  return kRareColors[std::clamp(rare, 0, static_cast<int>(kRareColors.size()) - 1)];
}

// Skills are blue, their enhancements purple, the ultras and everything else gold.
Color KindColor(const PowerUpData& data) {
  if (data.IsEnhance()) return kRareColors[2];
  if (data.IsSkill()) return data.type == PowerUpType::UltraSkill ? kRareColors[3] : kRareColors[1];
  return data.IsShare() ? kRareColors[0] : kRareColors[3];
}

std::string Text(const std::string& key) { return MLString(key).Value(); }

// The skill that an upgrade is offered for, as the hero holds it (or as it is authored, for a hero without
// it), with the upgrade applied, described at the hero's level of it.
std::string UpgradedDesc(const SkillEnhanceData& enhancement, const PowerUpData& data, PlayerEntity* player) {
  const SkillDataNew* authored = data.Skill();
  if (!authored) return {};
  const std::shared_ptr<SkillState> held = player ? player->FindSkillFromSkillId(authored->id) : nullptr;
  const SkillDataNew* base = held && held->RealData() ? held->RealData() : authored;
  const std::shared_ptr<SkillDataNew> upgraded = base->IsEnhanced() ? base->GetEnhanced() : base->Clone();
  upgraded->EnhanceBy(&enhancement);
  const int attack = player && player->data ? player->data->Attack() : 0;
  return SkillDesc(*upgraded, attack, std::max(held ? held->Level() : 1, 1));
}

// The skill that a held upgrade is for, as the hero holds it now, this upgrade and any other included.
std::string HeldSkillDesc(const PowerUpData& data, PlayerEntity* player) {
  const SkillDataNew* authored = data.Skill();
  const std::shared_ptr<SkillState> held =
      authored && player ? player->FindSkillFromSkillId(authored->id) : nullptr;
  if (!held || !held->RealData()) return {};
  const int attack = player->data ? player->data->Attack() : 0;
  return SkillDesc(*held->RealData(), attack, std::max(held->Level(), 1));
}

// "Lv 2" or "Lv 1 → 2"; nothing for what has no levels, such as a skill's upgrade.
std::string LevelNote(int fromLevel, int toLevel) {
  if (toLevel <= 0) return {};
  const std::string& word = MLString(MLKey::ui_pickPowerUp_level).Value();
  if (fromLevel > 0 && fromLevel != toLevel) return FormatText("{0} {1} → {2}", word, fromLevel, toLevel);
  return FormatText("{0} {1}", word, toLevel);
}

// The coloured values of a description, and the plain text between them.
struct ValueRuns {
  std::vector<std::string> plain;   // one more than values
  std::vector<std::string> values;  // each with its colour tags
};

ValueRuns SplitValues(std::string_view text) {
  static constexpr std::string_view kOpen = "<color=", kClose = "</color>";
  ValueRuns runs;
  size_t at = 0;
  for (size_t open; (open = text.find(kOpen, at)) != std::string_view::npos;) {
    const size_t close = text.find(kClose, open);
    if (close == std::string_view::npos) break;
    runs.plain.emplace_back(text.substr(at, open - at));
    runs.values.emplace_back(text.substr(open, close + kClose.size() - open));
    at = close + kClose.size();
  }
  runs.plain.emplace_back(text.substr(at));
  return runs;
}

// The description at the new level, where each value that changes shows what it was: "120% → 140%". Two
// descriptions that differ in more than their values show the new one as it is.
std::string MarkChanges(const std::string& before, const std::string& after) {
  const ValueRuns old = SplitValues(before), now = SplitValues(after);
  if (old.plain != now.plain) return after;
  std::string marked = now.plain.front();
  for (size_t i = 0; i < now.values.size(); ++i) {
    marked += old.values[i] == now.values[i] ? now.values[i] : old.values[i] + " → " + now.values[i];
    marked += now.plain[i + 1];
  }
  return marked;
}

// The icon that stands for an award of this kind in the item icons.
std::string_view AwardIconName(GamePropertyType type) {
  switch (type) {
    case GamePropertyType::Diamond: return "Diamond";
    case GamePropertyType::PremiumDiamond: return "PremiumDiamond";
    case GamePropertyType::TalentPoint: return "Talent";
    case GamePropertyType::Rune: return "Rune";
    default: return "Core";
  }
}

// An attribute on each line, then the element and each passive: the name and level are the card's own. A
// line of its own never breaks inside an attribute, nor leaves a separator hanging at a card's edge.
std::string EquipmentBody(const EquipData& equip, const EquipData* compare) {
  std::string body;
  for (const std::string& stat : equip.GetStatLines(compare))
    body += fmt::format("{}<nobr>{}</nobr>", body.empty() ? "" : "\n", stat);
  for (const std::string& line : equip.GetPassivesDesc()) body += (body.empty() ? "" : "\n") + line;
  return body;
}

}  // namespace

CardContent OfItem(const ItemData& item, const ItemData* compare, PlayerEntity* player) {
  CardContent card;
  card.icon = item.GetUISprite();
  card.title = item.GetName();
  card.note = item.type == ItemType::Equipment && item.level > 0
                  ? FormatText("{0} {1}", MLString(MLKey::ui_pickPowerUp_level).Value(), item.level)
                  : std::string();
  card.body = item.equipData ? EquipmentBody(*item.equipData, compare ? compare->equipData.get() : nullptr)
                             : item.GetDesc(compare);
  // An item whose description is only its name, as a scroll's, says it once, in the title.
  if (card.body == card.title) card.body.clear();
  if (player && item.equipData && item.equipData->skillPowerUp && item.equipData->skillPowerUp->data) {
    const PowerUpData& skill = *item.equipData->skillPowerUp->data;
    card.body += "\n" + FormatText(MLString(MLKey::ui_itemDesc_skill).Value(), skill.GetName(),
                                   skill.GetDesc(0, player));
  }
  card.accent = RareColor(item.equipData ? static_cast<int>(item.equipData->passives.size()) : 0);
  return card;
}

std::string SkillDesc(const SkillDataNew& skill, int attack, int level) {
  const auto& upgrades = skill.Enhances();
  const auto whole =
      std::ranges::find_if(upgrades.rbegin(), upgrades.rend(),
                           [](const SkillEnhanceData* one) { return one && !one->DescML().empty(); });
  if (!skill.IsEnhanced() || whole == upgrades.rend()) return skill.GetDesc(attack, level);
  // The copy's tables already hold every upgrade, so the whole text shows the numbers as they now are.
  std::string text = skill.GetDesc(attack, level, {.enhance = *whole, .isEnhanceSelf = true});
  for (const SkillEnhanceData* earlier : upgrades) {
    if (earlier == *whole || !earlier) continue;
    if (const std::string added = earlier->DescAddML(); !added.empty()) text += "\n" + added;
  }
  return text;
}

std::vector<CardContent> OfWeaponLines(const ItemData& weapon, PlayerEntity* player) {
  std::vector<CardContent> lines;
  const EquipData* equip = weapon.equipData.get();
  if (!equip) return lines;
  if (equip->skillPowerUp && equip->skillPowerUp->data) {
    const PowerUpData& skill = *equip->skillPowerUp->data;
    CardContent card;
    card.icon = skill.GetIcon();
    card.title = skill.GetName();
    card.note = LevelNote(0, equip->skillPowerUp->level);
    card.body = player ? skill.GetDesc(0, player) : skill.GetDescAtLevel(equip->skillPowerUp->level, 0);
    card.accent = KindColor(skill);
    lines.push_back(std::move(card));
  }
  if (const std::string element = equip->GetDamageTypeDesc(); !element.empty()) {
    CardContent card;
    card.title = element;
    lines.push_back(std::move(card));
  }
  for (const std::string& passive : equip->GetPassivesDesc()) {
    CardContent card;
    card.body = passive;
    lines.push_back(std::move(card));
  }
  return lines;
}

CardContent OfOffer(const WeightPowerUp& offer) {
  CardContent card;
  if (!offer.data) return card;
  const PowerUpData& data = *offer.data;
  card.icon = data.GetIcon();
  card.title = data.GetName();
  card.note = LevelNote(offer.fromLevel, offer.level);
  PlayerEntity* player = offer.player ? offer.player.Get() : GameController::MyPlayer();
  card.body = data.GetDesc(offer.levelAdd, player);
  // A level more of something owned says what the level brings, not only what it is.
  if (!data.IsEnhance() && offer.fromLevel > 0 && offer.level > offer.fromLevel) {
    const int attack = player && player->data ? player->data->Attack() : 0;
    card.body = MarkChanges(data.GetDesc(attack, offer.fromLevel, 0), data.GetDesc(attack, offer.level, 0));
  }
  // An upgrade of a skill leads with what it adds, and then says what the skill becomes with it: the hero's
  // own skill, as it stands at its level, with this upgrade as well.
  if (const SkillEnhanceData* enhancement = data.Enhancement()) {
    if (const std::string upgraded = UpgradedDesc(*enhancement, data, player); !upgraded.empty())
      card.body = upgraded;
    if (const std::string added = enhancement->DescAddML(); !added.empty())
      card.body = card.body.empty() ? "<b>" + added + "</b>" : "<b>" + added + "</b>\n" + card.body;
  }
  if (offer.replace && offer.replace != offer.data) {
    card.footer = FormatText(MLString(MLKey::ui_pickPowerUp_replaces).Value(), offer.replace->GetName());
  }
  card.accent = KindColor(data);
  return card;
}

CardContent OfOwned(const PowerUpStatus& status, PlayerEntity* player) {
  CardContent card;
  if (!status.data) return card;
  card.icon = status.data->GetIcon();
  card.title = status.data->GetName();
  card.note = LevelNote(0, status.level);
  card.body = status.effect ? status.GetDesc(status.level) : status.data->GetDesc(0, player);
  // A held upgrade says what it added, and then the skill with the figures it has now.
  if (const SkillEnhanceData* enhancement = status.data->Enhancement()) {
    if (const std::string now = HeldSkillDesc(*status.data, player); !now.empty()) card.body = now;
    if (const std::string added = enhancement->DescAddML(); !added.empty())
      card.body = "<b>" + added + "</b>\n" + card.body;
  }
  card.accent = KindColor(*status.data);
  return card;
}

CardContent OfTheme(EffectTheme theme) {
  CardContent card;
  const auto& themes = DataManager::Instance().effectThemeDict;
  if (const auto found = themes.find(theme); found != themes.end() && found->second) {
    card.icon = found->second->icon.Get();
  }
  card.title = Text(MLKeyExtension::GetMLKey_powerup_theme_name_x(theme));
  card.body = Text(MLKeyExtension::GetMLKey_powerup_theme_desc_x(theme));
  card.accent = theme == EffectTheme::Chaos ? kRareColors[2] : kRareColors[3];
  return card;
}

CardContent OfAward(const GamePropertyItem& award) {
  CardContent card;
  // The first line names the award; a rune's or a hero's own line follows it.
  const std::string text = award.GetDescription();
  const size_t lineEnd = text.find('\n');
  card.title = text.substr(0, lineEnd);
  if (lineEnd != std::string::npos) card.body = text.substr(lineEnd + 1);
  card.icon = ResourceManager::GetSprite(ResType::Icon, AwardIconName(award.type));
  // A rune looks as it does in the bag: its stone, with its sign over it.
  if (std::shared_ptr<RuneData> rune; award.IsRune(&rune)) {
    card.icon = ResourceManager::GetSprite(ResType::Icon, rune->GetIconBgSpriteName());
    card.sign = ResourceManager::GetSprite(ResType::Icon, rune->GetIconUpSpriteName());
  }
  // A hero is shown as himself, in the portrait the heroes' pages show.
  if (award.type == GamePropertyType::Character) {
    if (const CharacterData* hero = DataManager::Instance().GetCharacterData(award.intValue)) {
      if (const Sprite* portrait =
              ResourceManager::GetSprite(ResType::UI, "CharSelectPortraitImage/" + hero->file))
        card.icon = portrait;
    }
  }
  card.accent = kRareColors[3];
  return card;
}

std::string GoldPrice(int price) {
  const PlayerEntity* player = GameController::MyPlayer();
  const bool isShort = player && player->backpack && player->backpack->Gold() < price;
  return FormatText(isShort ? "<prop:gold><color=#e0553c>{0}</color>" : "<prop:gold>{0}", price);
}

CardContent Nothing(const MLString& title, const MLString& hint) {
  return {.title = title.Value(), .body = hint.Value(), .accent = kEmptyAccent};
}

}  // namespace game::CardContents
