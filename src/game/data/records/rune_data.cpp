/*
 * Builds runes from power-up entries, prices them and writes their names and descriptions. The
 * saved state is the list of id and level pairs; InitDatas turns it into PowerUpStatus objects,
 * and the text methods read those, so it has to run again whenever the entries change.
 * Descriptions pass from GetDetailDescription through GetDescList to GetDescriptionForOneElement,
 * which words each power for one character and marks those that this character cannot use.
 */
#include "game/data/records/rune_data.h"

#include "engine/reflect/type.h"
#include "engine/text/unicode.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/settings/game_setting.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/language.h"
#include "game/player/player_entity.h"

namespace game {

namespace {

constexpr int kRareOfTwoLevels = 4;
constexpr int kColorBits = 255;

std::string LevelSuffix(int level) {
  // Level 1 is left unmarked, so a plain rune shows just its name.
  return level >= 2 ? " " + CommonFunctions::ConvertNumber39ToRoman(level) : std::string();
}

std::string Localized(std::string_view memberName) {
  return MLKeyExtension::TextOr(MLKeyExtension::ConvertMLKeyEnumToKeyString(memberName, true), "");
}

std::string ColorCode(const Color& color) {
  // The clamp keeps each channel to two hex digits: 0.2 gives 51, written 33, while an unclamped
  // 1.2 would give 306 and a third digit.
  const auto channel = [](float value) { return std::clamp(RoundToInt(value * kColorBits), 0, kColorBits); };
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b),
                     channel(color.a));
}

}  // namespace

ENGINE_DESCRIBE(RuneData) {
  ENGINE_FIELD(id).Key(0);
  ENGINE_FIELD(type).Key(1);
  ENGINE_FIELD(rare).Key(2);
  ENGINE_FIELD(powerUpId).Key(3);
  ENGINE_FIELD(powerUpLevel).Key(4);
  ENGINE_FIELD(powerUps).Key(5);
  ENGINE_FIELD(Favourite).Key(6);
  // The statuses and Level are not among the saved fields, so each load derives them again. The
  // shop price is not saved either and is drawn anew after a load.
  type.AfterRead(&RuneData::OnAfterDeserialize);
}

// Power-up id 0 marks the entry as undrawn, which is what IsRandom looks for.
RuneData::RuneData(RuneType type, int rare, int level) : type(type), rare(rare), powerUps{{0, level}} {}

RuneData::RuneData(RuneType type, int rare, const PowerUpStatusList& statuses) : type(type), rare(rare) {
  // Only id and level are taken over. InitDatas then creates the rune's own statuses, so later
  // level changes to the ones passed in do not reach it. The list must hold no null pointers.
  for (const auto& status : statuses) powerUps.push_back({status->id, status->level});
  InitDatas();
}

RuneData::RuneData(RuneType type, int rare, std::vector<Entry> powerUps)
    : type(type), rare(rare), powerUps(std::move(powerUps)) {
  InitDatas();
}

RuneData::RuneData(const MetaRuneData& metaRuneData, int level)
    : type(metaRuneData.runeType), rare(metaRuneData.rare) {
  if (level < 1) {
    // A random level needs both limits to be at least 1; otherwise the fixed runeLevel applies,
    // raised to 1 if lower. The + 1 makes the upper limit itself drawable, so limits 2 and 4 give
    // 2, 3 or 4.
    level = metaRuneData.randomLevelMin >= 1 && metaRuneData.randomLevelMax >= 1
                ? Random::Range(metaRuneData.randomLevelMin, metaRuneData.randomLevelMax + 1)
                : std::max(metaRuneData.runeLevel, 1);
  }
  // The definition's id serves as the power-up id, so it has to exist in the power-up table too,
  // or InitDatas throws.
  powerUps = {{metaRuneData.id, level}};
  InitDatas();
}

void RuneData::InitDatas() {
  // An old save has only the single id and level, which become the first entry here. The rest of
  // the code can then rely on powerUps alone.
  if (powerUps.empty()) powerUps = {{powerUpId, powerUpLevel}};
  // Emptied first, so that InitDatas can run more than once without doubling the statuses.
  powerUpStatuses.clear();
  int levels = 0;
  for (const Entry& entry : powerUps) {
    levels += entry[1];
    // A placeholder still to be drawn owns nothing yet.
    if (entry[0] != 0) powerUpStatuses.push_back(std::make_shared<PowerUpStatus>(entry[0], entry[1]));
  }
  // Counts the levels above the first, over all entries: one power at level 1 gives 0, and two at
  // levels 2 and 1 give 2.
  Level = levels - 1;
  // Rarity 3 rises to 4 once the levels add up to 2, be it one power at level 2 or two at level 1.
  // Running it again changes nothing, as 4 no longer matches.
  if (levels >= 2 && rare == kPassiveRare) rare = kRareOfTwoLevels;
}

bool RuneData::IsRandom() const {
  // Looks at the entries and not at the statuses, because an undrawn entry has no status.
  return std::ranges::any_of(powerUps, [](const Entry& entry) { return entry[0] == 0; });
}

bool RuneData::IsStick() const {
  return std::ranges::any_of(powerUpStatuses, [](const auto& status) {
    // The effect is null for a power-up that is not a passive, so it is checked before its tags.
    return status && status->effect && status->effect->HasMetaTag(EffectMetaTag::StickRune);
  });
}

int RuneData::GetSellPrice() const {
  switch (rare) {
    case 1: return 10;
    case 2: return 30;
    case 3: return 100;
    case 4: return 200;
    default: return 0;
  }
}

int RuneData::GetShopPrice() {
  // A drawn price is kept, so the rune costs the same each time it is asked. The initial -1 means
  // not drawn yet, and an unsold rarity leaves it so.
  if (shopPrice >= 0) return shopPrice;
  std::pair<int, int> range;
  switch (rare) {
    case 1: range = {10, 20}; break;
    case 2: range = {50, 150}; break;
    case 3: range = {500, 700}; break;
    case 4: range = {2001, 2999}; break;
    default: return -1;
  }
  shopPrice = Random::Range(range.first, range.second + 1);
  return shopPrice;
}

std::string RuneData::GetIconBgSpriteName() const { return GameFunctions::GetRuneBgSpriteName(type, rare); }

std::string RuneData::GetIconUpSpriteName() const {
  // Without any status, as for an undrawn rune, there is no id to take an icon from. A rune of
  // several powers shows the first one's icon.
  if (powerUpStatuses.empty()) return GameFunctions::GetRuneFgEmptySpriteName();
  return GameFunctions::GetRuneFgSpriteName(powerUpStatuses.front()->id);
}

std::string RuneData::GetHideIconUpSpriteName() const { return GameFunctions::GetRuneFgEmptySpriteName(); }

std::string RuneData::GetName() const {
  std::string name;
  for (const auto& status : powerUpStatuses) {
    // Several powers are joined in entry order, so A at level 1 and B at level 3 read as A & B
    // III.
    if (!name.empty()) name += " & ";
    if (status->effect) name += status->effect->NameML();
    name += LevelSuffix(status->level);
  }
  return name;
}

std::string RuneData::GetNameToSort() const {
  const MultiLanguage* languages = MultiLanguage::Instance();
  const Language* current = languages ? languages->CurrentLanguage() : nullptr;
  const bool chinese = current && (current->enumValue == LanguageCode::ChineseSimplified ||
                                   current->enumValue == LanguageCode::ChineseTraditional);
  // Without a language manager or a current language, the plain name is used for sorting.
  if (!chinese) return GetName();
  // The conversion runs on the first call, and the mutable cache lets this const method keep the
  // result.
  if (cachedNameToSort.empty()) cachedNameToSort = ChineseToPinyin(GetName());
  return cachedNameToSort;
}

std::string RuneData::GetDetailDescription(std::string_view nameColorCode, bool showComment,
                                           int /*characterId*/, bool showName, bool showDesc) const {
  // One undrawn entry is enough to hide the whole text, including powers that are already known.
  if (IsRandom()) return "???";
  std::string text;
  if (showName) {
    text = nameColorCode.empty() ? GetName() : fmt::format("<color=#{}>{}</color>", nameColorCode, GetName());
  }
  if (showDesc) {
    // A rune of several powers lists them under its name.
    if (!text.empty()) text += ": ";
    if (!text.empty() && powerUpStatuses.size() > 1) text += "\n";
    text += GetDescription(0);
  }
  if (showComment) {
    // The flags gather over all powers, so each note appears at most once, however many conditions
    // ask for it.
    bool katanaKill = false, headShot = false;
    for (const auto& status : powerUpStatuses) {
      if (!status->effect) continue;
      for (const EffectConditionNode& condition : status->effect->conditions) {
        if (condition.type != EffectConditionType::IsEffectTag) continue;
        // The condition holds its tag bits as a number that must become an integer before single
        // bits can be tested.
        const int tags = TruncateToInt(condition.value1);
        katanaKill |= (tags & static_cast<int>(EffectTag::KatanaKill)) != 0;
        headShot |= (tags & static_cast<int>(EffectTag::HeadShot)) != 0;
      }
    }
    if (katanaKill) text += "[" + Localized("ui_rune_comment_katanaKill") + "]";
    if (headShot) text += "[" + Localized("ui_rune_comment_headShot") + "]";
  }
  return text;
}

std::string RuneData::GetDescription(int characterId) const {
  std::string text;
  // Each line ends in a newline, the last one too.
  for (const std::string& line : GetDescList(characterId)) text += line + "\n";
  return text;
}

std::vector<std::string> RuneData::GetDescList(int characterId) const {
  // Resolved once before the loop, so all lines describe the powers for the same character.
  const int character = CheckCharacterId(characterId);
  std::vector<std::string> lines;
  for (const auto& status : powerUpStatuses) lines.push_back(GetDescriptionForOneElement(*status, character));
  return lines;
}

std::string RuneData::ToString() const {
  return fmt::format("[{}](Type: {})(Rare: {}) {}", id, EnumName(type), rare, GetName());
}

int RuneData::CheckCharacterId(int characterId) {
  // An explicit id wins, then the rune page's selection, then the hero of the current run. The
  // result is 0 if none of them exists, and callers must cope with that.
  if (characterId != 0) return characterId;
  if (selectingCharacterId != 0) return selectingCharacterId;
  const RunContext* run = RunContext::Current();
  if (const PlayerEntity* player = run ? run->Hero() : nullptr) return player->GetCharacterId();
  return 0;
}

std::string RuneData::GetDescriptionForOneElement(const PowerUpStatus& powerUpStatus, int characterId) {
  const EffectDataNew* effect = powerUpStatus.effect;
  // Skills have no passive effect and so get an empty description.
  if (!effect || !powerUpStatus.data) return std::string();
  const auto describe = [&](int forCharacter) {
    return effect->GetDesc(powerUpStatus.level, {.characterId = forCharacter});
  };
  if (effect->HasMetaTag(EffectMetaTag::Disable | EffectMetaTag::ToDo | EffectMetaTag::DevCharacter))
    return "<color=grey>[" + Localized("ui_rune_deprecated") + "] " + describe(characterId) + "</color>";
  const DataManager& registry = DataManager::Instance();
  if (characterId > 0) {
    // The stricter check comes first. A power-up that passes only with the last argument true is
    // described with a notice in front.
    if (registry.CheckCharCanUsePowerUp(characterId, *powerUpStatus.data, false))
      return describe(characterId);
    if (registry.CheckCharCanUsePowerUp(characterId, *powerUpStatus.data, true))
      return "[" + Localized("ui_message_invalid_for_talent") + "] " + describe(characterId);
  }
  // Reached without a character, or with one that fails both checks. The text then names the
  // characters that can use the power-up, unless that is none or all of them.
  std::vector<const CharacterData*> users;
  for (const CharacterData* character : registry.characterDataList) {
    if (registry.CheckCharCanUsePowerUp(character->id, *powerUpStatus.data, true)) users.push_back(character);
  }
  // A passive that only hidden characters may use still has its plain text.
  if (users.empty() || users.size() == registry.characterDataList.size()) return describe(characterId);
  std::string names;
  const GameSetting* setting = registry.gameSetting;
  for (const CharacterData* character : users) {
    if (!names.empty()) names += " ";
    const std::string name = MLKeyExtension::TextOr(
        MLKeyExtension::GetMLKey_data_character_x_name(character->file), character->name);
    // Character ids start at 1 and the colours at index 0, so id 3 takes entry 2. An id outside
    // the list keeps its name uncoloured.
    const size_t index = static_cast<size_t>(character->id - 1);
    if (setting && character->id >= 1 && index < setting->characterNameColors.size()) {
      names += fmt::format("<color=#{}>{}</color>", ColorCode(setting->characterNameColors[index]), name);
    } else {
      names += name;
    }
  }
  // Worded for the first character that can use it, since the one asked for cannot or is not
  // known.
  return "[" + names + "] " + describe(users.front()->id);
}

}  // namespace game
