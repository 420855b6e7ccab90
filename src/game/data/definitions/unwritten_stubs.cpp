// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"

namespace game {

using engine::Unwritten;

auto EffectDataNew::CanBeEnhanceBy(game::EffectDataNew const&) const -> bool {
  Unwritten("EffectDataNew::CanBeEnhanceBy");
}
auto EffectDataNew::FindCondition(game::EffectConditionType) const -> const EffectConditionNode* {
  Unwritten("EffectDataNew::FindCondition");
}
auto EffectDataNew::FindLinkEffects(game::LinkEffectType) const -> std::vector<int> {
  Unwritten("EffectDataNew::FindLinkEffects");
}
auto EffectDataNew::GetDesc(int, game::EffectDescOptions const&) const -> std::string {
  Unwritten("EffectDataNew::GetDesc");
}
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
auto PowerUpData::GetDesc(int, int, int) const -> std::string { Unwritten("PowerUpData::GetDesc"); }
auto PowerUpData::GetIcon() const -> const Sprite* { Unwritten("PowerUpData::GetIcon"); }
auto PowerUpData::GetName() const -> std::string { Unwritten("PowerUpData::GetName"); }
auto PowerUpData::Skill() const -> const SkillDataNew* { Unwritten("PowerUpData::Skill"); }
auto WeightPowerUp::FromSerialized(game::WeightPowerUpSerialized const&) -> std::optional<WeightPowerUp> {
  Unwritten("WeightPowerUp::FromSerialized");
}
WeightPowerUp::WeightPowerUp(game::PowerUpData const*, int, engine::Ref<game::PlayerEntity>) {
  Unwritten("WeightPowerUp::WeightPowerUp");
}
ENGINE_DESCRIBE(WeightPowerUpSerialized) {}
auto SkillDataNew::GetDesc(int, int, game::SkillDescOptions const&) const -> std::string {
  Unwritten("SkillDataNew::GetDesc");
}
auto SkillDataNew::GetFloat(game::SkillParameter, int, game::SkillEnhanceData const*) const -> float {
  Unwritten("SkillDataNew::GetFloat");
}
auto SkillDataNew::GetInt(game::SkillParameter, int, game::SkillEnhanceData const*) const -> int {
  Unwritten("SkillDataNew::GetInt");
}
auto SkillDataNew::NameML() const -> std::string { Unwritten("SkillDataNew::NameML"); }

auto PowerUpData::GetDesc(int, game::PlayerEntity*) const -> std::string {
  Unwritten("PowerUpData::GetDesc");
}

auto OneWeaponTypeSetting::Level(int) const -> const ComboLevel& { Unwritten("OneWeaponTypeSetting::Level"); }
auto WeightPowerUp::Serialize() const -> WeightPowerUpSerialized { Unwritten("WeightPowerUp::Serialize"); }

}  // namespace game
