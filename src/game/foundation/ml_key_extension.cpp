/*
 * Turns an MLKey into its slot, key string or text, and builds key strings for texts that belong
 * to ids. The enum's value is itself the key's hash, so GetIndex searches the tables without any
 * string, and the other MLKey lookups start from its answer. Before the tables hold anything, a
 * key string is still derived from the member's name, while texts come back empty or as the
 * caller's fallback.
 */
#include "game/foundation/ml_key_extension.h"

#include "game/foundation/collection_extension.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/ml_string.h"
#include "generated/ml_key.h"

namespace game::MLKeyExtension {
namespace {

// The language tables once they hold anything; null before, without loading them.
const MultiLanguage* LoadedTables() {
  const MultiLanguage* tables = MultiLanguage::ExistingInstance();
  // An instance whose definitions failed to load has no items and counts as not loaded.
  return tables && !tables->GetAllItems().empty() ? tables : nullptr;
}

std::string_view MemberName(MLKey key) {
  // Built once, on first use. The views point at string literals made by the macro, so they stay
  // valid.
  static const std::unordered_map<MLKey, std::string_view> names = {
#define GAME_ML_KEY_NAME(member) {MLKey::member, #member},
      GAME_EACH_ML_KEY(GAME_ML_KEY_NAME)
#undef GAME_ML_KEY_NAME
  };
  return ValueOr(names, key);
}

std::string WithoutPrefix(std::string key) {
  if (key.starts_with('#')) key.erase(0, 1);
  return key;
}

}  // namespace

int GetIndex(MLKey key) {
  if (key == MLKey::none) return kNoSuchKey;
  const MultiLanguage* tables = LoadedTables();
  if (!tables) return kTablesNotLoaded;
  // The cast gives back the unsigned hash that the tables are ordered by.
  return tables->FindItemIndexByKeyHashCode(static_cast<uint32_t>(key));
}

std::string GetKey(MLKey key, bool havePrefix) {
  const int index = GetIndex(key);
  if (index == kNoSuchKey) return {};
  if (index == kTablesNotLoaded) return ConvertMLKeyEnumToKeyString(MemberName(key), havePrefix);
  // An index that is not one of the two negative values proves the tables are loaded, so the
  // pointer needs no second check.
  return LoadedTables()->GetKey(index, havePrefix);
}

void GetKeyAndIndex(MLKey key, std::string& keyString, int& index) {
  index = GetIndex(key);
  if (index == kTablesNotLoaded) {
    keyString = ConvertMLKeyEnumToKeyString(MemberName(key), false);
    // Callers see -1 both for an unknown key and for tables not yet loaded; only the key string,
    // empty or spelled out, tells the two apart.
    index = -1;
  } else if (index == kNoSuchKey) {
    keyString.clear();
  } else {
    keyString = WithoutPrefix(LoadedTables()->GetKey(index, false));
  }
}

std::string GetValue(MLKey key) {
  const int index = GetIndex(key);
  // Both negative answers of GetIndex end here as an empty text.
  return index < 0 ? std::string() : LoadedTables()->GetValue(index);
}

MLString ToMLString(MLKey key) { return MLString(key); }

std::string ConvertMLKeyEnumToKeyString(std::string_view memberName, bool havePrefix) {
  std::string key = havePrefix ? "#" : "";
  for (const char c : memberName) {
    // A capital starts a new word within a part, and an underscore starts a new part:
    // "skillEnhance_descAdd" becomes "skill enhance/desc add". Digits and other characters pass
    // unchanged.
    if (c >= 'A' && c <= 'Z') {
      key += ' ';
      key += static_cast<char>(c - 'A' + 'a');
    } else {
      key += c == '_' ? '/' : c;
    }
  }
  return key;
}

std::string TextOr(const std::string& key, const std::string& fallback) {
  const MultiLanguage* tables = LoadedTables();
  if (!tables) return fallback;
  // A key that exists with an empty text gives the fallback too. The key may come with or without
  // "#", since the lookup skips it.
  return tables->Query(key, fallback, /*notNullOrEmpty=*/true);
}

// This and the builders below only format; none asks whether the key exists. Difficulty 2 gives
// "#game/difficulty/2", and the lookup drops the "#" before hashing.
std::string GetMLKey_game_difficulty_x(int difficulty) {
  return fmt::format("#game/difficulty/{}", difficulty);
}
std::string GetMLKey_data_item_name_x(int itemId) { return fmt::format("#data/item/name/{}", itemId); }
std::string GetMLKey_data_item_equip_name_x(int equipId) {
  return fmt::format("#data/item/equip/name/{}", equipId);
}
std::string GetMLKey_data_monster_name_x(int monsterId) {
  return fmt::format("#data/monster/name/{}", monsterId);
}
std::string GetMLKey_ui_iap_item_x_name(int itemId) { return fmt::format("#ui/iap/item/{}/name", itemId); }
std::string GetMLKey_ui_iap_item_x_desc(int itemId) { return fmt::format("#ui/iap/item/{}/desc", itemId); }
std::string GetMLKey_passive_name_x(int passiveId) { return fmt::format("#passive/name/{}", passiveId); }
std::string GetMLKey_passive_desc_x(int passiveId) { return fmt::format("#passive/desc/{}", passiveId); }
std::string GetMLKey_skill_name_x(int skillId) { return fmt::format("#skill/name/{}", skillId); }
std::string GetMLKey_skill_desc_x(int skillId) { return fmt::format("#skill/desc/{}", skillId); }
// The space is part of the key, as in the strings ConvertMLKeyEnumToKeyString makes;
// "skillEnhance" would hash differently and not be found.
std::string GetMLKey_skillEnhance_desc_x(int enhanceId) {
  return fmt::format("#skill enhance/desc/{}", enhanceId);
}
std::string GetMLKey_skillEnhance_descAdd_x(int enhanceId) {
  return fmt::format("#skill enhance/desc add/{}", enhanceId);
}
// The name goes in as given. Its case does not matter to the lookup, but capitals are not split
// into words here as they are for enum members.
std::string GetMLKey_data_character_x_name(std::string_view file) {
  return fmt::format("#data/character/{}/name", file);
}
std::string GetMLKey_data_character_x_desc(std::string_view file) {
  return fmt::format("#data/character/{}/desc", file);
}
std::string GetMLKey_data_character_x_story(std::string_view file) {
  return fmt::format("#data/character/{}/story", file);
}
std::string GetMLKey_guidance_book_x_t(std::string_view entry) {
  return fmt::format("#guidance/book/{}/t", entry);
}
std::string GetMLKey_guidance_book_x_cx(std::string_view entry, int line) {
  return fmt::format("#guidance/book/{}/c{}", entry, line);
}
std::string GetMLKey_guidance_goal_x(std::string_view goal) { return fmt::format("#guidance/goal/{}", goal); }

}  // namespace game::MLKeyExtension
