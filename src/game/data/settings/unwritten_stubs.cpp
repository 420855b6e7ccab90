// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/data/settings/attack_trails.h"
#include "game/data/settings/chapter_setting.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/data/settings/game_const.h"
#include "game/data/settings/level_setting.h"
#include "game/data/settings/progression_settings.h"
#include "game/data/settings/rich_text_settings.h"
#include "game/flow/progression/game_property_item.h"

namespace game {

using engine::Unwritten;

// Names the base alone, so no field of the type's own is described here.
ENGINE_DESCRIBE(SkeletonAttackTrails) { type.Base<Asset>(); }
ENGINE_DESCRIBE(ChapterSetting) { type.Base<Asset>(); }
auto EliteEnhanceSetting::Enhance(game::EnemyEntity&, game::EliteEnhanceSetting::Options const&) const
    -> void {
  // The name is plain text, not derived from the method, so renaming the method means changing it
  // here too.
  Unwritten("EliteEnhanceSetting::Enhance");
}
// Takes its options by value, where Enhance takes them by const reference; each signature has to
// match its declaration.
auto EliteEnhanceSetting::EnhanceOnLoadGame(game::EnemyEntity&, game::EliteEnhanceSetting::Options) const
    -> void {
  Unwritten("EliteEnhanceSetting::EnhanceOnLoadGame");
}
ENGINE_DESCRIBE(WeightMonster) { type.Base<WeightObject>(); }
// No return follows the call. That holds only because Unwritten throws: running off the end of a
// function with a result is undefined behaviour.
auto ExperienceInfo::Level() const -> LevelInfo { Unwritten("ExperienceInfo::Level"); }
auto ExperienceInfo::LevelValue() const -> int { Unwritten("ExperienceInfo::LevelValue"); }
auto LevelInfo::MinExpValue() const -> int { Unwritten("LevelInfo::MinExpValue"); }
auto RichTextSettings::GetLanguageFonts(game::LanguageCode) const -> FontSet {
  Unwritten("RichTextSettings::GetLanguageFonts");
}
// The exception leaves before either output string is touched, so the caller's strings keep what
// they held.
auto RichTextSettings::TryGetRichTextStyle(std::string_view, std::string&, std::string&) const -> bool {
  Unwritten("RichTextSettings::TryGetRichTextStyle");
}
auto ChapterSetting::GetAssetReferences() const -> std::vector<AssetRef<Template>> {
  Unwritten("ChapterSetting::GetAssetReferences");
}

auto LevelInfo::GetAward() const -> GamePropertyItem { Unwritten("LevelInfo::GetAward"); }
// HasNextLevel and NextLevel in the header go through Max, so with this body they throw too.
auto LevelInfo::Max() -> LevelInfo { Unwritten("LevelInfo::Max"); }
auto LevelInfo::MaxExpValue() const -> int { Unwritten("LevelInfo::MaxExpValue"); }
auto LevelInfo::SegmentExpValue() const -> int { Unwritten("LevelInfo::SegmentExpValue"); }

auto ExperienceInfo::Max() -> ExperienceInfo { Unwritten("ExperienceInfo::Max"); }
auto GameProgressionSettings::GetDifficultyMult(int) const -> float {
  Unwritten("GameProgressionSettings::GetDifficultyMult");
}
// GetPassLevelExp multiplies this result, so with this body it throws as well.
auto GameProgressionSettings::GetLevelExpMulti(int) const -> float {
  Unwritten("GameProgressionSettings::GetLevelExpMulti");
}
auto GameProgressionSettings::GetLevelUpAward(int) const -> GamePropertyItem {
  Unwritten("GameProgressionSettings::GetLevelUpAward");
}
auto GameProgressionSettings::GetMonsterBaseExp(int) const -> float {
  Unwritten("GameProgressionSettings::GetMonsterBaseExp");
}

// An empty body describes neither a base nor any field.
ENGINE_DESCRIBE(GameConst) {}
}  // namespace game
