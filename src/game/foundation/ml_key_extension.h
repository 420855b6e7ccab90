#pragma once

#include "game/foundation/types/item_types.h"
#include "game/foundation/types/power_up_types.h"
#include "game/prelude.h"

namespace game {

enum class MLKey : int;
class MLString;

// Resolves the fixed text keys, and builds the keys of texts that belong to ids and enumerations.
namespace MLKeyExtension {

inline constexpr int kNoSuchKey = -1;
inline constexpr int kTablesNotLoaded = -2;

// The key's place in the language tables, or one of the two values above.
int GetIndex(MLKey key);
std::string GetKey(MLKey key, bool havePrefix = true);
void GetKeyAndIndex(MLKey key, std::string& keyString, int& index);
// Empty for an unknown key, and until the tables are loaded.
std::string GetValue(MLKey key);
MLString ToMLString(MLKey key);
// "game_powerUp_type" becomes "#game/power up/type".
std::string ConvertMLKeyEnumToKeyString(std::string_view memberName, bool havePrefix);
// The text of a key string; the fallback when it has none, or until the tables are loaded.
std::string TextOr(const std::string& key, const std::string& fallback);

// A member's name; the names of several flags joined by ", "; else the number.
template <class E>
std::string KeyPart(E value) {
  return ReplaceAll(EnumText(value), "|", ", ");
}

inline std::string GetMLKey_game_equip_attribute_x(AttributeType type) {
  return "#game/equip/attribute/" + KeyPart(type);
}
inline std::string GetMLKey_game_powerUp_type_x(PowerUpType type) {
  return "#game/power up/type/" + KeyPart(type);
}
inline std::string GetMLKey_powerup_theme_name_x(EffectTheme theme) {
  return "#game/power up/theme/name/" + KeyPart(theme);
}
inline std::string GetMLKey_powerup_theme_desc_x(EffectTheme theme) {
  return "#game/power up/theme/desc/" + KeyPart(theme);
}
std::string GetMLKey_ui_talents_sortMode_x(auto mode) { return "#ui/talents/sort mode/" + KeyPart(mode); }
std::string GetMLKey_ui_rune_sort_mode(auto sort) { return "#ui/rune/sort mode/" + KeyPart(sort); }
std::string GetMLKey_input_actionName_x_x(auto set, auto cmd) {
  return "#input/action name/" + KeyPart(set) + "/" + KeyPart(cmd);
}
std::string GetMLKey_input_direction_x(auto direction) { return "#input/direction/" + KeyPart(direction); }
std::string GetMLKey_input_setName_x(auto set) { return "#input/set name/" + KeyPart(set); }
std::string GetMLKey_guidance_uiHighlight_x_stepx_textx(auto key, int step, int text) {
  return fmt::format("#guidance/ui highlight/{}/step{}/text{}", KeyPart(key), step, text);
}

std::string GetMLKey_game_difficulty_x(int difficulty);
std::string GetMLKey_data_item_name_x(int itemId);
std::string GetMLKey_data_item_equip_name_x(int equipId);
std::string GetMLKey_data_monster_name_x(int monsterId);
std::string GetMLKey_ui_iap_item_x_name(int itemId);
std::string GetMLKey_ui_iap_item_x_desc(int itemId);
std::string GetMLKey_passive_name_x(int passiveId);
std::string GetMLKey_passive_desc_x(int passiveId);
std::string GetMLKey_skill_name_x(int skillId);
std::string GetMLKey_skill_desc_x(int skillId);
std::string GetMLKey_skillEnhance_desc_x(int enhanceId);
std::string GetMLKey_skillEnhance_descAdd_x(int enhanceId);
std::string GetMLKey_data_character_x_name(std::string_view file);
std::string GetMLKey_data_character_x_desc(std::string_view file);
std::string GetMLKey_data_character_x_story(std::string_view file);
std::string GetMLKey_guidance_book_x_t(std::string_view entry);
std::string GetMLKey_guidance_book_x_cx(std::string_view entry, int line);
std::string GetMLKey_guidance_goal_x(std::string_view goal);

}  // namespace MLKeyExtension

}  // namespace game
