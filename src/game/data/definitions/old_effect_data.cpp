/*
 * Gives the older effect record its reflected fields, its derived state and its description text.
 * Init goes through the material changes and notes whether one of them has a key after the
 * effect's end. GetDesc colours the name by IsGood, then walks the description and swaps each
 * braced name for what FieldText returns. FieldText matches against lists written out by hand, so
 * a new field can be named in a description only once it is added there.
 */
#include "game/data/definitions/old_effect_data.h"

#include "engine/reflect/type.h"
#include "engine/render/material.h"
#include "engine/scene/template.h"

namespace game {
namespace {

// Buffs are told in amber, everything else in red.
constexpr std::string_view kGoodColour = "FFA000";
constexpr std::string_view kBadColour = "FF0000";

// The sign matters only for AddAttribute, where one positive figure is enough: effectValue -10
// with effectRatio 0.2 counts as good, while -10 with 0 does not. A type not listed, None
// included, is told in red.
bool IsGood(const EffectData& effect) {
  switch (effect.type) {
    case EffectType::Shield:
    case EffectType::SkillDamageUp:
    case EffectType::SkillReduceMp:
    case EffectType::ResistPhysics:
    case EffectType::Stealth: return true;
    case EffectType::AddAttribute: return effect.effectValue > 0 || effect.effectRatio > 0;
    default: return false;
  }
}

// The text of the field of that name; none for a name the record lacks. A ratio reads as a percentage.
std::optional<std::string> FieldText(const EffectData& effect, std::string_view field) {
  const std::pair<std::string_view, float> floats[] = {{"time", effect.time},
                                                       {"powerValue", effect.powerValue},
                                                       {"powerRatio", effect.powerRatio},
                                                       {"effectValue", effect.effectValue},
                                                       {"effectRatio", effect.effectRatio}};
  for (const auto& [name, value] : floats) {
    // The format follows from the field's name, so a float added above with Ratio in its name
    // reads as a percentage without further code.
    if (name == field)
      return name.find("Ratio") != std::string_view::npos ? FormatValue(value, "P") : FormatValue(value);
  }
  const std::pair<std::string_view, int> ints[] = {{"id", effect.id},
                                                   {"subValue", effect.subValue},
                                                   {"count", effect.count},
                                                   {"stack", effect.stack},
                                                   {"materialPriority", effect.materialPriority}};
  for (const auto& [name, value] : ints)
    if (name == field) return std::to_string(value);
  const std::pair<std::string_view, const std::string*> texts[] = {{"name", &effect.name},
                                                                   {"desc", &effect.desc},
                                                                   {"prefabLink", &effect.prefabLink},
                                                                   {"endPrefabLink", &effect.endPrefabLink},
                                                                   {"reserve", &effect.reserve},
                                                                   {"reserveFloat", &effect.reserveFloat},
                                                                   {"icon", &effect.icon}};
  // An empty text is still a match, and its placeholder simply vanishes; only an unknown name
  // falls through to nullopt.
  for (const auto& [name, value] : texts)
    if (name == field) return *value;
  if (field == "type") return std::string(EnumText(effect.type));
  if (field == "attribute") return std::string(EnumText(effect.attribute));
  return std::nullopt;
}

}  // namespace

ENGINE_DESCRIBE(EffectData) {
  ENGINE_FIELDS(id, name, desc, type, subValue, time, count, attribute, powerValue, powerRatio, effectValue,
                effectRatio, stack, prefab, prefabLink, endPrefabLink, setMaterialAtEnd, materialUnsetHint,
                materialChanges, materialPriority, reserve, reserveFloat, replaceShader, icon, showIcon,
                subEffectId);
}

ENGINE_DESCRIBE(EffectDataList) {
  type.Base<Asset>();
  ENGINE_FIELD(list);
}

void EffectData::Init() {
  hasEffectMaterialAfterEnd = false;
  // There is no early exit, because Init also fills each change's derived lists; stopping at the
  // first true would leave later changes without theirs.
  for (EffectMaterialChange& change : materialChanges)
    if (change.Init()) hasEffectMaterialAfterEnd = true;
}

std::string EffectData::GetDesc() const {
  std::string text = fmt::format("[<color=#{0}>{1}</color>]", IsGood(*this) ? kGoodColour : kBadColour, name);
  size_t from = 0;
  while (from < desc.size()) {
    const size_t open = desc.find('{', from);
    const size_t close = open == std::string::npos ? open : desc.find('}', open);
    const std::optional<std::string> value =
        close == std::string::npos
            ? std::nullopt
            : FieldText(*this, std::string_view(desc).substr(open + 1, close - open - 1));
    // An unclosed brace or an unknown name ends the filling for good, and the rest is kept as
    // written. With count 3, "{count} hits, {foo} {id}" becomes "3 hits, {foo} {id}", although id
    // is a known field.
    if (!value) break;
    text.append(desc, from, open - from).append(*value);
    from = close + 1;
  }
  if (from < desc.size()) text.append(desc, from);
  return text;
}

}  // namespace game
