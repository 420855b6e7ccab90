/*
 * Turns authored skill and enhancement rows into parameter tables, reads values for a level from
 * them, applies and undoes enhancements on copies, and writes the description texts. Init builds
 * the tables from the paired lists, so it has to run before a value is read; GetFloat and the
 * damage methods then go through ValueAt. Clone makes a copy that points to its origin, EnhanceBy
 * overwrites the copy's tables and fields, and RemoveEnhance reads the origin to put values back,
 * so the origin must outlive its copies. The description methods hand their text to
 * FillPlaceholders with a callback that looks up each value.
 */
#include "game/data/definitions/skill_data.h"

#include "engine/render/sprite.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/definition_lists.h"
#include "game/data/definitions/effect_data.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/resources/resource_manager.h"

namespace game {

namespace {

// A parameter's capital letters name it in descriptions; where two share them, the later one wins.
const std::map<std::string, SkillParameter, std::less<>>& DescParamKeyToParam() {
  // Built on the first call and kept, so the enum is walked once and not for each description.
  static const auto table = [] {
    std::map<std::string, SkillParameter, std::less<>> keys;
    for (const EnumInfo::Member& member : DescribeEnum(SkillParameter{}).members) {
      std::string letters;
      // DamageAttackMult, for example, gives the key "DAM", and EffectAtTarget gives "EAT".
      for (char c : member.name)
        if (c >= 'A' && c <= 'Z') letters += c;
      keys[letters] = static_cast<SkillParameter>(member.value);
    }
    return keys;
  }();
  return table;
}

// Rounds to a whole percent: 0.35 becomes "35%".
std::string Percent(float value) { return fmt::format("{}%", RoundToInt(value * 100)); }
std::string Colored(std::string_view color, std::string_view text) {
  return fmt::format("<color={}>{}</color>", color, text);
}

// Splits "RRx0.5" into the key and its factor.
std::pair<std::string, float> SplitFactor(std::string_view placeholder) {
  // The first lowercase x ends the key, so a key itself can't contain one. Without it the factor
  // is 1 and leaves the value as it is.
  const size_t x = placeholder.find('x');
  if (x == std::string_view::npos) return {std::string(placeholder), 1.f};
  return {std::string(placeholder.substr(0, x)),
          CommonFunctions::TryConvertToFloat_enUS(placeholder.substr(x + 1))};
}

// Calls `write` for each placeholder, and copies the text around them.
template <class Write>
std::string FillPlaceholders(std::string_view source, Write write) {
  // Copies the source in pieces, from the end of one placeholder to the start of the next.
  std::string text;
  size_t position = 0;
  while (true) {
    const size_t open = source.find('{', position);
    // With no opening brace left, `close` takes over the npos of `open`, so the single test below
    // covers both a finished text and a brace that is never closed.
    const size_t close = open == std::string_view::npos ? open : source.find('}', open + 1);
    if (close == std::string_view::npos) break;
    text.append(source.substr(position, open - position));
    text += write(source.substr(open + 1, close - open - 1));
    position = close + 1;
  }
  // The tail after the last placeholder, which includes an unclosed brace and what follows it,
  // goes out unchanged.
  text.append(source.substr(position));
  return text;
}

}  // namespace

// Leaves `owner` empty, so Copy() answers null and a skill kept through a plain pointer is not
// changed through this reference.
SkillRef::SkillRef(const SkillDataNew* skill) : skill(skill) {}

SkillParameterTable SkillParameters::TableFromLists(const std::vector<SkillParameter>& keys,
                                                    const std::vector<float>& values) {
  SkillParameterTable table;
  for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i)
    table.insert_or_assign(keys[i], values[i]);
  return table;
}

void SkillParameters::ListsFromTable(const SkillParameterTable& table, std::vector<SkillParameter>& keys,
                                     std::vector<float>& values) {
  // Both lists are emptied first and then grow together, which keeps each value at the index of
  // its key.
  keys.clear();
  values.clear();
  for (const auto& [key, value] : table) {
    keys.push_back(key);
    values.push_back(value);
  }
}

void SkillEnhanceData::Init() {
  parametersDict = TableFromLists(_parametersKeys, _parametersValues);
  parametersMaxDict = TableFromLists(_parametersMaxKeys, _parametersMaxValues);
}

void SkillDataList::Init() {
  for (SkillDataNew& skill : list) skill.Init();
  for (SkillEnhanceData& enhance : enhances) enhance.Init();
}

void SkillDataList::OnSaving() {
  for (SkillDataNew& skill : list) skill.OnSaving();
  for (SkillEnhanceData& enhance : enhances) enhance.OnSaving();
}

void SkillEnhanceData::OnSaving() { ListsFromTable(parametersDict, _parametersKeys, _parametersValues); }

// Levels 0 and 1 both give the base value, which is why callers can leave the level at 0 to ask
// for it. Growth needs `haveMaxDict` and an entry for the key in the max table; without either,
// the value is the same at every level.
float SkillParameters::ValueAt(SkillParameter key, int level) const {
  const float* base = parametersDict.Find(key);
  if (!base) return 0;
  const float* max = parametersMaxDict.Find(key);
  if (level <= 1 || !haveMaxDict || !max) return *base;
  // The level at which growth ends is itself an entry of the max table, not of the base table.
  const int maxLevel = static_cast<int>(parametersMaxDict.GetOr(SkillParameter::MaxLevel));
  // A base of 10 and a max of 20 with MaxLevel 5 give t = 2/4 at level 3, hence 15. A MaxLevel of
  // 1 or less would divide by zero or run backwards, so t is then 1 and levels above 1 take the
  // max value. The clamp holds levels beyond MaxLevel at the max.
  const float t = maxLevel <= 1 ? 1.f : std::clamp(static_cast<float>(level - 1) / (maxLevel - 1), 0.f, 1.f);
  return *base + (*max - *base) * t;
}

std::string SkillEnhanceData::DescML() const {
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_skillEnhance_desc_x(id), desc);
}

std::string SkillEnhanceData::DescAddML() const {
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_skillEnhance_descAdd_x(id), descAdd);
}

// Asks more than ShouldTranslateDescAdd: the skill must also carry the Ultra flag. An enhancement
// whose skill id is 0 or below, or whose skill isn't found, answers false.
bool SkillEnhanceData::ShouldTranslateDesc() const {
  const SkillDataNew* skill = skillId > 0 ? DataManager::Instance().GetSkill(skillId) : nullptr;
  return skill && skill->HasFlag(SkillFlag::Ultra) && skill->ShouldTranslateTexts();
}

bool SkillEnhanceData::ShouldTranslateDescAdd() const {
  const SkillDataNew* skill = skillId > 0 ? DataManager::Instance().GetSkill(skillId) : nullptr;
  return skill && skill->ShouldTranslateTexts();
}

// Also runs on every clone, where it throws away changes to the base table that were not written
// back to the lists. A max table without keys in its lists is left as it stands.
void SkillDataNew::Init() {
  parametersDict = TableFromLists(_parametersKeys, _parametersValues);
  if (!_parametersMaxKeys.empty())
    parametersMaxDict = TableFromLists(_parametersMaxKeys, _parametersMaxValues);
  if (!animationSeries.empty()) animations = CommonFunctions::StringToStringArray1(animationSeries);
}

// The two sources are not merged: a key that the enhancement lacks gives 0, even if the skill has
// it.
float SkillDataNew::GetFloat(SkillParameter key, int level, const SkillEnhanceData* enhance) const {
  return enhance ? enhance->ValueAt(key, level) : ValueAt(key, level);
}

// The cast drops the fraction, so 2.9 becomes 2.
int SkillDataNew::GetInt(SkillParameter key, int level, const SkillEnhanceData* enhance) const {
  return static_cast<int>(GetFloat(key, level, enhance));
}

// Looks at level 1 values, and one positive part is enough.
bool SkillDataNew::HavePower() const {
  return GetFloat(SkillParameter::DamageValue) > 0 || GetFloat(SkillParameter::DamageAttackMult) > 0 ||
         GetFloat(SkillParameter::DamageLevelMult) > 0;
}

// With DamageValue 5, DamageAttackMult 1.5 and DamageLevelMult 2, an attack of 100 at level 3
// gives 5 + 150 + 6 = 161. The fraction is cut once, after the sum, so GetMainDamage plus
// GetExtraDamage can be 1 lower: parts of 0.5 and 0.5 make 1 here, but 0 and 0 there.
int SkillDataNew::GetDamage(int attack, int level, const SkillEnhanceData* enhance) const {
  return static_cast<int>(
      GetFloat(SkillParameter::DamageValue, level, enhance) +
      GetFloat(SkillParameter::DamageAttackMult, level, enhance) * static_cast<float>(attack) +
      GetFloat(SkillParameter::DamageLevelMult, level, enhance) * static_cast<float>(level));
}

int SkillDataNew::GetMainDamage(int attack, int level, const SkillEnhanceData* enhance) const {
  return static_cast<int>(
      GetFloat(SkillParameter::DamageAttackMult, level, enhance) * static_cast<float>(attack) +
      GetFloat(SkillParameter::DamageLevelMult, level, enhance) * static_cast<float>(level));
}

int SkillDataNew::GetExtraDamage(int level, const SkillEnhanceData* enhance) const {
  return static_cast<int>(GetFloat(SkillParameter::DamageValue, level, enhance));
}

std::string SkillDataNew::NameML() const {
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_skill_name_x(id), name);
}

std::string SkillDataNew::DescML() const {
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_skill_desc_x(id), desc);
}

// A sprite set directly, as an enhancement may do, goes before the icon looked up by name.
const Sprite* SkillDataNew::GetIconSprite() const {
  if (iconSprite.IsSet()) return iconSprite.Get();
  return ResourceManager::GetSprite(ResType::Icon, icon);
}

// The enhancement in the options only selects which text is used. The numbers come from this
// skill's own tables, so to show enhanced numbers the call has to be made on an enhanced copy.
std::string SkillDataNew::GetDesc(int attack, int level, const SkillDescOptions& options) const {
  const SkillEnhanceData* enhance = options.enhance;
  std::string source;
  if (enhance) {
    if (options.forTranslate)
      source = options.isEnhanceSelf ? enhance->desc : enhance->descAdd;
    else
      source = options.isEnhanceSelf ? enhance->DescML() : enhance->DescAddML();
  } else {
    source = options.forTranslate ? desc : DescML();
  }
  if (source.empty()) return {};
  bool coloring = !options.noColor;
  return FillPlaceholders(source, [&](std::string_view placeholder) {
    const auto [key, factor] = SplitFactor(placeholder);
    std::string value;
    std::string_view color = ColorOther;
    // Texts for translation carry no color tags, whatever `noColor` says.
    bool wrap = !options.forTranslate;
    if (key == "DMG") {
      color = ColorDamage;
      if (options.forTranslate) {
        value = TranslateDmg;
      } else {
        // The attack share is shown as a percentage and not multiplied out. A DamageAttackMult of
        // 1.2 at this level, with DamageLevelMult 2 and DamageValue 5 at level 3, reads "120%+11".
        // Without an attack share only the flat number is written, and a factor in the placeholder
        // has no effect.
        const float attackMult = GetFloat(SkillParameter::DamageAttackMult);
        const float flat = GetFloat(SkillParameter::DamageLevelMult) * static_cast<float>(level) +
                           GetFloat(SkillParameter::DamageValue);
        if (attackMult > 0) {
          value = Percent(GetFloat(SkillParameter::DamageAttackMult, level));
          if (flat > 0) value += fmt::format("+{}", flat);
        } else {
          value = fmt::format("{}", flat);
        }
      }
    } else if (key == "Name") {
      color = ColorDamage;
      value = options.forTranslate ? std::string(TranslateName) : NameML();
    } else if (key == "SHP") {
      // A summon's health is either a multiple of the skill's damage or a fixed number, and the
      // multiple goes first when both are present. Damage of 161 with SummonAttackToHp 2 gives
      // 322; with neither parameter it is 0.
      if (options.forTranslate) {
        value = TranslateShp;
      } else if (HasParam(SkillParameter::SummonAttackToHp)) {
        value = fmt::format("{}", static_cast<int>(GetFloat(SkillParameter::SummonAttackToHp, level) *
                                                   static_cast<float>(GetDamage(attack, level))));
      } else {
        value = fmt::format("{}",
                            HasParam(SkillParameter::SummonHp) ? GetInt(SkillParameter::SummonHp, level) : 0);
      }
    } else if (key == "EAT" || key == "EAS") {
      // These two keys must be tested before the general lookup, which also knows them by their
      // capital letters and would print the effect's id in place of its description. An effect
      // that isn't found leaves the value empty.
      const SkillParameter param =
          key == "EAT" ? SkillParameter::EffectAtTarget : SkillParameter::EffectAtSelf;
      if (const EffectDataNew* effect = DataManager::Instance().GetEffectNew(GetInt(param, level)))
        value = effect->GetDesc(level, {.isExport = options.forTranslate || !coloring});
      wrap = false;
    } else if (const SkillParameter* param = FindValue(DescParamKeyToParam(), key)) {
      // An export writes the enum number of the parameter, which doesn't vary with the level.
      // Otherwise the factor is applied: a value of 30 under "RRx0.5" reads 15.
      value = options.forTranslate ? fmt::format("{}", static_cast<int>(*param))
                                   : fmt::format("{}", factor * GetFloat(*param, level));
    } else {
      // An unknown key is logged and leaves nothing in the text; the rest of the description is
      // still filled.
      LogWarning("Cant translate {}", key);
    }
    if (wrap && coloring) return Colored(color, value);
    coloring = false;
    return value;
  });
}

std::string SkillDataNew::GetDescCompare(int attack, int level, int levelNew,
                                         const SkillEnhanceData* enhance) const {
  const std::string source = enhance ? enhance->DescML() : DescML();
  // An enhancement can change values at the same level, so it asks for a comparison even when both
  // levels are equal.
  const bool showChange = enhance || level != levelNew;
  // The new values come from the enhancement's tables, and without one from the skill's own.
  const SkillParameters& newTables = enhance ? static_cast<const SkillParameters&>(*enhance) : *this;
  return FillPlaceholders(source, [&](std::string_view placeholder) {
    const auto [key, factor] = SplitFactor(placeholder);
    if (key == "DMG") {
      std::string text;
      // The old damage is written only for a skill that does damage itself, so that an enhancement
      // which first adds damage doesn't start from 0. In the example at GetDamage this part reads
      // "161(150%ATK+11)".
      if (enhance && HavePower()) {
        text = fmt::format("{}", GetDamage(attack, level));
        if (GetFloat(SkillParameter::DamageAttackMult) > 0)
          text += fmt::format("({}ATK+{})", Percent(GetFloat(SkillParameter::DamageAttackMult)),
                              GetFloat(SkillParameter::DamageLevelMult) * static_cast<float>(level) +
                                  GetFloat(SkillParameter::DamageValue));
      }
      // A level's damage may come from the skill's tables for each level as well as from its level factor.
      if (enhance || level != levelNew) {
        if (!text.empty()) text += " -> ";
        text += fmt::format("{}", GetDamage(attack, levelNew, enhance));
        // Level 0 makes ValueAt answer the level 1 value, and the level factor is then multiplied
        // by `levelNew` by hand.
        const float attackMult = newTables.ValueAt(SkillParameter::DamageAttackMult, 0);
        if (attackMult > 0)
          text += fmt::format(
              "({}ATK+{})", Percent(attackMult),
              newTables.ValueAt(SkillParameter::DamageLevelMult, 0) * static_cast<float>(levelNew) +
                  newTables.ValueAt(SkillParameter::DamageValue, 0));
      }
      // Reached with an empty text only when there is no enhancement and the level stays the same;
      // the current damage is then the whole answer.
      if (text.empty()) text = fmt::format("{}", GetDamage(attack, level));
      return Colored(ColorDamage, text);
    }
    if (key == "Name") return Colored(ColorDamage, NameML());
    const SkillParameter* param = FindValue(DescParamKeyToParam(), key);
    if (!param) {
      LogWarning("Cant translate {}", key);
      return Colored(ColorOther, "");
    }
    std::optional<float> oldValue;
    // Stays empty when the enhancement brings a parameter that the skill lacks, so the text shows
    // just the new value and not a change from 0.
    if (!enhance || HasParam(*param)) oldValue = factor * GetFloat(*param, level);
    std::string text = oldValue ? fmt::format("{}", *oldValue) : std::string();
    if (showChange) {
      // The factor applies to both sides. Values of 3 and 5 read "3 -> 5", and equal values are
      // written once.
      const float newValue = factor * GetFloat(*param, levelNew, enhance);
      if (!oldValue)
        text = fmt::format("{}", newValue);
      else if (newValue != *oldValue)
        text += fmt::format(" -> {}", newValue);
    }
    return Colored(ColorOther, text);
  });
}

std::string SkillDataNew::GetConsumeText(int level, const SkillEnhanceData* enhance) const {
  std::vector<std::string> texts;
  // The three arrays are parallel: an entry added to one needs its prefix and hide flag at the
  // same index in the others.
  for (size_t i = 0; i < ConsumeDescParams.size(); ++i) {
    std::string text;
    if (!ConsumeDescUltraHide[i] &&
        TryGetConsumeParamText(level, ConsumeDescParams[i], ConsumeDescPrefix[i], enhance, text))
      texts.push_back(std::move(text));
  }
  return CollectionExtension::Connect(texts, "   ");
}

bool SkillDataNew::TryGetConsumeParamText(int level, SkillParameter param, std::string_view prefix,
                                          const SkillEnhanceData* enhance, std::string& text) const {
  // A cost whose level 1 value in the skill's own table is 0 or below is not listed, and `text` is
  // left untouched.
  if (GetFloat(param) <= 0) return false;
  // The numbered arguments put the prefix first, so a cooldown of 8 reads "CD", a space and then
  // the colored 8.
  text = fmt::format("{2} <color={0}>{1}</color>", ColorOther, GetFloat(param, level, enhance), prefix);
  return true;
}

// The entries can be dereferenced without a test, because EnhanceBy turns null away before it adds
// to the list.
bool SkillDataNew::IsEnhancedToBranch() const {
  return IsEnhanced() && std::ranges::any_of(enhances, [](const auto* enhance) { return enhance->isBranch; });
}

// Compares only `dataId`, which in other kinds of power-up is the id of an effect or a skill. The
// caller must therefore know that this one is an enhancement.
bool SkillDataNew::IsEnhancedBy(const PowerUpData& powerUp) const {
  return IsEnhanced() &&
         std::ranges::any_of(enhances, [&](const auto* enhance) { return enhance->id == powerUp.dataId; });
}

void SkillDataNew::OnSaving() {
  ListsFromTable(parametersDict, _parametersKeys, _parametersValues);
  // An empty table is as good as none: Init makes no max table without keys.
  if (!parametersMaxDict.empty()) ListsFromTable(parametersMaxDict, _parametersMaxKeys, _parametersMaxValues);
}

std::shared_ptr<SkillDataNew> SkillDataNew::Clone() const {
  auto copy = std::make_shared<SkillDataNew>(*this);
  // A clone of a clone keeps the first origin, so undoing goes back to the unenhanced definition.
  // The pointer doesn't own it.
  if (!copy->originData) copy->originData = this;
  // The copy gets its own linked skill, which enhancements may then change without touching the
  // registry's. This repeats down the links, so a chain of links has to end and must not loop.
  if (linkSkill) copy->linkSkill = linkSkill->Clone();
  copy->Init();
  return copy;
}

// Starts from the origin, because cloning an enhanced copy would carry along its changed flags,
// prefab and enhancement list.
std::shared_ptr<SkillDataNew> SkillDataNew::GetEnhanced() const {
  std::shared_ptr<SkillDataNew> copy = GetOrigin()->Clone();
  copy->InitEnhances(enhances);
  return copy;
}

// Clears the list without undoing what the entries did, so it suits a fresh clone. The entries are
// applied in the order given, without sorting by priority.
void SkillDataNew::InitEnhances(EnhanceList list) {
  enhances.clear();
  for (const SkillEnhanceData* enhance : list) EnhanceBy(enhance);
}

// Copy() is null when the link is a definition of the registry, which must not be changed, so the
// answer is then false.
bool SkillDataNew::ActsOnLink(const SkillEnhanceData& enhance) const {
  return enhance.haveDetails && enhance.isAffectLink && linkSkill && linkSkill.Copy();
}

// Enhancements that act on the link are recorded in the list of the skill that owns the link, not
// in the linked copy's. The second call passes `isProcessingLink` to skip the list and to keep the
// enhancement from travelling further down the chain.
bool SkillDataNew::EnhanceBy(const SkillEnhanceData* enhanceData, bool isProcessingLink) {
  if (!IsEnhanced() || !enhanceData) return false;
  const SkillEnhanceData& enhance = *enhanceData;
  if (!isProcessingLink) {
    if (CommonFunctions::ArrayContains(enhances, enhanceData)) return false;
    enhances.push_back(enhanceData);
    if (ActsOnLink(enhance)) return linkSkill.Copy()->EnhanceBy(enhanceData, true);
  }
  if (enhance.iconSprite.IsSet()) iconSprite = enhance.iconSprite;
  // Values are replaced, not added: a Cd of 8 with an enhancement's 6 becomes 6, and a later
  // enhancement with the same key wins.
  for (const auto& [key, value] : enhance.parametersDict) parametersDict.insert_or_assign(key, value);
  for (const auto& [key, value] : enhance.parametersMaxDict) parametersMaxDict.insert_or_assign(key, value);
  if (enhance.haveDetails) ApplyDetails(enhance);
  return true;
}

void SkillDataNew::ApplyDetails(const SkillEnhanceData& enhance) {
  if (!enhance.prefab.empty()) prefab = enhance.prefab;
  // The loop mode belongs to the animation, so it is taken over only together with a new one.
  if (!enhance.animation.empty()) {
    animation = enhance.animation;
    loop = enhance.loop;
  }
  // Runs after the enhancement's parameters were written, so a key that is both set and removed
  // ends up absent.
  for (SkillParameter key : enhance.paramsRemove) parametersDict.erase(key);
  // Bits are added before others are removed, so removal wins for a bit in both masks. Flags 0101
  // with add 0010 and remove 0001 become 0110.
  skillActionFlag = (skillActionFlag | enhance.skillActionFlagAdd) & ~enhance.skillActionFlagRemove;
  skillFlag = (skillFlag | enhance.skillFlagAdd) & ~enhance.skillFlagRemove;
  if (enhance.changeUseType) useType = enhance.useType;
  if (enhance.linkSkillId < 0) LinkTo(0);
  if (enhance.linkSkillId > 0) LinkTo(enhance.linkSkillId);
}

void SkillDataNew::LinkTo(int skillId) {
  linkSkillId = skillId;
  // Drops the old link first, along with the copy this skill held of it, so an id of 0 or an
  // unknown skill leaves no link behind.
  linkSkill = {};
  if (skillId <= 0) return;
  const SkillDataNew* linked = DataManager::Instance().GetSkill(skillId);
  linkSkill = linked;
  // The registry's skill learns who links to it last, as the link itself does at load.
  if (linked) const_cast<SkillDataNew*>(linked)->sourceSkill = this;
}

bool SkillDataNew::RemoveEnhance(const SkillEnhanceData* enhanceData, bool isProcessingLink) {
  if (!IsEnhanced() || !enhanceData) return false;
  const SkillEnhanceData& enhance = *enhanceData;
  if (!isProcessingLink) {
    const auto found = std::ranges::find(enhances, enhanceData);
    if (found == enhances.end()) return false;
    enhances.erase(found);
    if (ActsOnLink(enhance)) return linkSkill.Copy()->RemoveEnhance(enhanceData, true);
  }
  // Each value returns to the origin's, not to that of another enhancement still in the list. When
  // enhancements share keys, the overload that takes a list gives the right result, since it
  // undoes them all and applies the new set from the start.
  for (const auto& [key, value] : enhance.parametersDict) RestoreParameter(key);
  if (enhance.haveDetails) RestoreDetails(enhance);
  return true;
}

// A key that the origin doesn't have was brought in by an enhancement, so it is erased and
// HasParam answers false for it again.
void SkillDataNew::RestoreParameter(SkillParameter key) {
  if (const float* value = GetOrigin()->parametersDict.Find(key))
    parametersDict.insert_or_assign(key, *value);
  else
    parametersDict.erase(key);
}

void SkillDataNew::RestoreDetails(const SkillEnhanceData& enhance) {
  const SkillDataNew& origin = *GetOrigin();
  if (!enhance.prefab.empty()) prefab = origin.prefab;
  if (!enhance.animation.empty()) {
    animation = origin.animation;
    loop = origin.loop;
  }
  // Brings back only what the origin had; a removed key that it never had stays absent.
  for (SkillParameter key : enhance.paramsRemove)
    if (const float* value = origin.parametersDict.Find(key)) parametersDict.insert_or_assign(key, *value);
  // Mirrors ApplyDetails: flags 0110 lose the added 0010 and regain 0001 from an origin of 0101,
  // which gives 0101. A removed bit returns only if the origin had it.
  skillActionFlag = (skillActionFlag & ~enhance.skillActionFlagAdd) |
                    (origin.skillActionFlag & enhance.skillActionFlagRemove);
  skillFlag = (skillFlag & ~enhance.skillFlagAdd) | (origin.skillFlag & enhance.skillFlagRemove);
  if (enhance.changeUseType) useType = origin.useType;
  // Undoing a link restores the origin's, and clears the linked skill when the origin has none.
  if (enhance.linkSkillId != 0) LinkTo(origin.linkSkillId);
}

bool SkillDataNew::EnhanceBy(EnhanceList newEnhances) {
  if (!IsEnhanced()) return false;
  // Compares the entries by pointer and ignores their order, so the same enhancements in another
  // order count as no change and are not applied again.
  if (newEnhances.size() == enhances.size() && std::ranges::all_of(newEnhances, [&](const auto* enhance) {
        return CommonFunctions::ArrayContains(enhances, enhance);
      }))
    return false;
  // Each undo takes its entry out of the list, so the undoing walks a copy.
  const EnhanceList current = enhances;
  for (const SkillEnhanceData* enhance : current) RemoveEnhance(enhance);
  // A higher priority comes later and so has the last word: Cd 6 at priority 1 and Cd 4 at
  // priority 2 leave 4. Being stable, the sort keeps the caller's order among equals.
  std::ranges::stable_sort(newEnhances, {}, &SkillEnhanceData::priority);
  for (const SkillEnhanceData* enhance : newEnhances) EnhanceBy(enhance);
  return true;
}

// Tells a parameter set to 0 from a missing one, which GetFloat can't, as both give 0 there. Only
// the base table counts.
bool SkillDataNew::HasParam(SkillParameter key) const { return parametersDict.contains(key); }

}  // namespace game
