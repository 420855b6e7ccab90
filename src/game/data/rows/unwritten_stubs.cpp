// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "game/data/rows/item_rows.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/world/entity/prefab_info.h"

namespace game {

using engine::Unwritten;

// The call must not come back: the function returns a value but has no return statement, so
// running past its end would be undefined behaviour.
auto LevelSettingElement::GetFloat() const -> float { Unwritten("LevelSettingElement::GetFloat"); }
auto LevelSettingElement::GetInt() const -> int { Unwritten("LevelSettingElement::GetInt"); }
// The parameter has no name because the body does not read it; its type alone is enough to match
// the declaration.
auto LevelSettingElement::GetRateResult(int) const -> int { Unwritten("LevelSettingElement::GetRateResult"); }
auto CharacterData::DescML() const -> std::string { Unwritten("CharacterData::DescML"); }
auto CharacterData::NameMLKey() const -> std::string { Unwritten("CharacterData::NameMLKey"); }
auto CharacterData::NameML() const -> std::string { Unwritten("CharacterData::NameML"); }
auto LevelBasicSetting::Clone() const -> LevelBasicSetting { Unwritten("LevelBasicSetting::Clone"); }
// PrefabInfo is returned by value, so its full definition is needed here. The row header only
// declares it, which is why prefab_info.h is included above.
auto CharacterData::GetSkeletonPrefabInfo() const -> PrefabInfo {
  Unwritten("CharacterData::GetSkeletonPrefabInfo");
}
auto LevelMetaSetting::GetLevelString() const -> std::string {
  Unwritten("LevelMetaSetting::GetLevelString");
}

auto DropRow::GetMaxNum() const -> int { Unwritten("DropRow::GetMaxNum"); }
auto DropRow::GetRandomAmount() const -> int { Unwritten("DropRow::GetRandomAmount"); }
auto DropRow::GetRandomNum() const -> int { Unwritten("DropRow::GetRandomNum"); }
}  // namespace game
