// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"

namespace game {

using engine::Unwritten;

// None of the functions below has a return statement, although all but the constructor promise a
// value. That holds only because Unwritten leaves by throwing: if it came back, running off the
// end of a non-void function would be undefined behaviour. A body that replaces the call has to
// return on each of its paths.
auto EffectDataNew::CanBeEnhanceBy(game::EffectDataNew const&) const -> bool {
  Unwritten("EffectDataNew::CanBeEnhanceBy");
}
// A caller that tests the result for null does not get as far as the test: a condition that is
// absent and one that is present both end in the exception.
auto EffectDataNew::FindCondition(game::EffectConditionType) const -> const EffectConditionNode* {
  Unwritten("EffectDataNew::FindCondition");
}
auto EffectDataNew::FindLinkEffects(game::LinkEffectType) const -> std::vector<int> {
  Unwritten("EffectDataNew::FindLinkEffects");
}
auto EffectDataNew::GetDesc(int, game::EffectDescOptions const&) const -> std::string {
  Unwritten("EffectDataNew::GetDesc");
}
// The long map type only spells out the default comparator and allocators of a map from
// EffectParameter to a vector of EffectParameterFloat. Both spellings are one type, so this also
// matches a declaration that uses the short one.
auto EffectDataNew::GetFloat(
    game::EffectParameter, int, int, int, float, bool,
    std::map<game::EffectParameter,
             std::vector<game::EffectParameterFloat, std::allocator<game::EffectParameterFloat>>,
             std::less<game::EffectParameter>,
             std::allocator<std::pair<game::EffectParameter const,
                                      std::vector<game::EffectParameterFloat,
                                                  std::allocator<game::EffectParameterFloat>>>>> const*) const
    -> float {
  Unwritten("EffectDataNew::GetFloat");
}
auto EffectDataNew::GetInt(game::EffectParameter, int, int, int) const -> int {
  Unwritten("EffectDataNew::GetInt");
}
auto EffectDataNew::GetPrefab(game::EffectPrefabType) const -> AssetRef<Template> {
  Unwritten("EffectDataNew::GetPrefab");
}
auto EffectDataNew::GetPrefabs(game::EffectPrefabType) const -> std::vector<AssetRef<Template>> {
  Unwritten("EffectDataNew::GetPrefabs");
}
auto EffectDataNew::HavePower() const -> bool { Unwritten("EffectDataNew::HavePower"); }
auto EffectDataNew::NameML() const -> std::string { Unwritten("EffectDataNew::NameML"); }
auto EffectTagExtension::IsTagMatch(game::EffectTag, game::EffectTag, game::TagMatchMode) -> bool {
  Unwritten("EffectTagExtension::IsTagMatch");
}
auto EffectTypeNewExtension::IsControl(game::EffectTypeNew) -> bool {
  Unwritten("EffectTypeNewExtension::IsControl");
}
auto SkillDataNew::GetDesc(int, int, game::SkillDescOptions const&) const -> std::string {
  Unwritten("SkillDataNew::GetDesc");
}
// Parameters stay unnamed as long as nothing reads them, which avoids unused-parameter warnings.
// Naming one here needs no change to the declaration.
auto SkillDataNew::GetFloat(game::SkillParameter, int, game::SkillEnhanceData const*) const -> float {
  Unwritten("SkillDataNew::GetFloat");
}
auto SkillDataNew::GetInt(game::SkillParameter, int, game::SkillEnhanceData const*) const -> int {
  Unwritten("SkillDataNew::GetInt");
}
auto SkillDataNew::NameML() const -> std::string { Unwritten("SkillDataNew::NameML"); }

auto OneWeaponTypeSetting::Level(int) const -> const ComboLevel& { Unwritten("OneWeaponTypeSetting::Level"); }

// Because the constructor throws, no SkillRef comes into being from a pointer and its destructor
// does not run.
SkillRef::SkillRef(game::SkillDataNew const*) { Unwritten("SkillRef::SkillRef"); }
auto SkillDataNew::Clone() const -> std::shared_ptr<SkillDataNew> { Unwritten("SkillDataNew::Clone"); }
// Both EnhanceBy overloads pass the same text to Unwritten, so the text alone does not tell which
// one was called.
auto SkillDataNew::EnhanceBy(game::SkillEnhanceData const*, bool) -> bool {
  Unwritten("SkillDataNew::EnhanceBy");
}
// The vector is taken by value, so the caller's list is copied or moved before the body is
// entered.
auto SkillDataNew::EnhanceBy(std::vector<game::SkillEnhanceData const*>) -> bool {
  Unwritten("SkillDataNew::EnhanceBy");
}
auto SkillDataNew::GetDamage(int, int, game::SkillEnhanceData const*) const -> int {
  Unwritten("SkillDataNew::GetDamage");
}
auto SkillDataNew::GetDescCompare(int, int, int, game::SkillEnhanceData const*) const -> std::string {
  Unwritten("SkillDataNew::GetDescCompare");
}
auto SkillDataNew::GetEnhanced() const -> std::shared_ptr<SkillDataNew> {
  Unwritten("SkillDataNew::GetEnhanced");
}
auto SkillDataNew::GetIconSprite() const -> const Sprite* { Unwritten("SkillDataNew::GetIconSprite"); }
auto SkillDataNew::HavePower() const -> bool { Unwritten("SkillDataNew::HavePower"); }
auto SkillDataNew::IsEnhancedToBranch() const -> bool { Unwritten("SkillDataNew::IsEnhancedToBranch"); }
auto SkillDataNew::RemoveEnhance(game::SkillEnhanceData const*, bool) -> bool {
  Unwritten("SkillDataNew::RemoveEnhance");
}
}  // namespace game
