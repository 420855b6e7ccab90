/*
 * Turns effect definitions into the numbers and texts the game shows and uses. Init parses the
 * material strings and indexes parameters and conditions, and the lookups rely on those indexes,
 * so it has to run first. GetFloat combines all terms of a parameter and keeps results in a cache
 * that holds one set of arguments at a time. GetDesc replaces the placeholders of a description,
 * and GetParameterString works out each one from GetFloat, a condition, a combo or a linked
 * effect. The cache is written inside const methods, so one effect must not be read from several
 * threads at once.
 */
#include "game/data/definitions/effect_data.h"

#include "game/data/data_manager.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/run_context.h"
#include "game/player/player_entity.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "generated/ml_key.h"

namespace game {

namespace {

constexpr std::string_view kSummaryStart = "<summary>";
constexpr std::string_view kSummaryEnd = "</>";
constexpr char kFirstVariantLetter = 'A';

std::vector<int> ParseInts(const std::string& text) { return CommonFunctions::StringToArray1(text); }
std::vector<float> ParseFloats(const std::string& text) { return CommonFunctions::StringToFloatArray1(text); }

// The whole text has to be a number: "12" passes, "12a" and "+12" do not. value may already have
// been changed when the answer is false, as "12a" still stores 12.
bool IsInteger(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Removes "<summary>A</>", or only its markers when the summary is kept.
std::string ApplySummary(std::string text, bool keepSummary) {
  const size_t start = text.find(kSummaryStart);
  if (start == std::string::npos) return text;
  // Looks for the end marker after the start marker, because "</>" can also close other tags
  // earlier in the text. An unclosed summary leaves the text as it is.
  const size_t end = text.find(kSummaryEnd, start + kSummaryStart.size());
  if (end == std::string::npos) return text;
  if (keepSummary) {
    // The later marker goes first; erasing the start marker first would shift the position held in
    // end.
    text.erase(end, kSummaryEnd.size());
    text.erase(start, kSummaryStart.size());
  } else {
    // For "Hit<summary>hard</>" start is 3 and end is 16, so 16 characters go and "Hit" remains.
    text.erase(start, end + kSummaryEnd.size() - start);
  }
  return text;
}

}  // namespace

// Fills the lists from their texts and returns whether any time was negative. An empty fades text
// means a single 1, an empty times text a single 0. Since the texts are parsed anew on each call,
// running it again does not convert a time twice.
bool EffectMaterialChange::Init() {
  floatList = floats.empty() ? std::vector<float>() : ParseFloats(floats);
  intList = ints.empty() ? std::vector<int>() : ParseInts(ints);
  fadeList = fades.empty() ? std::vector<float>{1} : ParseFloats(fades);
  timeList = times.empty() ? std::vector<float>{0} : ParseFloats(times);
  bool afterEnd = false;
  for (float& time : timeList) {
    if (time >= 0) continue;
    // Negative times are moved past 1: -0.5 becomes 1.5. The sign is lost here, so the return
    // value is how the caller learns of it.
    time = 1 - time;
    afterEnd = true;
  }
  return afterEnd;
}

// The plain copy comes first and the five lists are then replaced by clones. inited and the built
// indexes are copied along, so after changing parameters, conditions or links in the copy, call
// Init(true); a plain Init would return at once.
EffectDataNew EffectDataNew::CopyWithClones() const {
  EffectDataNew copy = *this;
  copy.conditions = CollectionExtension::CopyWithClones(conditions);
  copy.parameters = CollectionExtension::CopyWithClones(parameters);
  copy.linkEffectNodes = CollectionExtension::CopyWithClones(linkEffectNodes);
  copy.effectPrefabs = CollectionExtension::CopyWithClones(effectPrefabs);
  copy.materialChanges = CollectionExtension::CopyWithClones(materialChanges);
  return copy;
}

void EffectDataNew::Init(bool force) {
  if (inited && !force) return;
  hasEffectMaterialAfterEnd = false;
  for (EffectMaterialChange& change : materialChanges)
    if (change.Init()) hasEffectMaterialAfterEnd = true;
  if (!reserveFloat.empty()) reserveFloatArray = ParseFloats(reserveFloat);
  paramFullDict.clear();
  paramSingleDict.clear();
  // Without this a forced Init would go on answering with results computed from the old
  // parameters.
  ResetParamCache();
  for (const EffectParameterFloat& parameter : parameters) paramFullDict[parameter.key].push_back(parameter);
  for (auto& [key, list] : paramFullDict) {
    // A single Default term does not depend on level, stack or condition, so GetFloat can return
    // it without any calculation or caching.
    if (list.size() == 1 && list.front().calc == EffectParameterCalc::Default)
      paramSingleDict[key] = list.front().value;
    // Terms are applied in the order of the calc enum, because EnhanceMult, Min and Max act on the
    // result so far. The stable sort keeps the authored order among equal ones.
    std::ranges::stable_sort(list, {}, &EffectParameterFloat::calc);
  }
  conditionDict.clear();
  // When a condition type occurs twice, the last one stays in the dictionary; the conditions list
  // still has both.
  for (const EffectConditionNode& condition : conditions) conditionDict[condition.type] = condition;
  linkEffectTypes.reset();
  inited = true;
}

// Adds up the terms of a parameter: Default 10 and MultLevel 5 give 25 at level 3. A parameter
// without terms gives 0. isDescriptionValue brings in the terms meant for texts, and enhanceDict
// applies outside enhancements on top.
float EffectDataNew::GetFloat(EffectParameter key, int level, int stack, int conditionInt,
                              float conditionRatio, bool isDescriptionValue,
                              const EffectEnhanceDict* enhanceDict) const {
  // This is logged and the call goes on; without Init the dictionaries hold nothing for it to
  // read.
  if (!inited) LogError("null paramSingleDict");
  if (!enhanceDict) {
    if (const float* fixed = FindValue(paramSingleDict, key)) return *fixed;
    // The cache belongs to a single combination of arguments. Any difference empties it, as its
    // entries are stored by key alone and would otherwise be returned for the wrong level or
    // stack.
    if (cachedLevel != level || cachedStack != stack || cachedCondition != conditionInt ||
        cachedConditionRatio != conditionRatio || cachedIsDescriptionValue != isDescriptionValue) {
      paramCacheDict.clear();
      cachedLevel = level;
      cachedStack = stack;
      cachedCondition = conditionInt;
      cachedConditionRatio = conditionRatio;
      cachedIsDescriptionValue = isDescriptionValue;
    } else if (const auto cached =
                   std::ranges::find(paramCacheDict, key, &std::pair<EffectParameter, float>::first);
               cached != paramCacheDict.end()) {
      return cached->second;
    }
  }
  const auto fLevel = static_cast<float>(level);
  const auto fStack = static_cast<float>(stack);
  float result = 0;
  if (const auto* terms = FindValue(paramFullDict, key)) {
    for (const EffectParameterFloat& term : *terms) {
      switch (term.calc) {
        case EffectParameterCalc::Default: result += term.value; break;
        case EffectParameterCalc::MultStack: result += term.value * fStack; break;
        case EffectParameterCalc::MultLevel: result += term.value * fLevel; break;
        case EffectParameterCalc::MultStackLevel: result += term.value * fLevel * fStack; break;
        // Counts in descriptions alone: Default 10 and StackAppend 2 with three stacks show 16,
        // while the value in play stays 10.
        case EffectParameterCalc::StackAppend:
          if (isDescriptionValue) result += term.value * fStack;
          break;
        case EffectParameterCalc::MultConditionInt:
          result += term.value * static_cast<float>(conditionInt);
          break;
        case EffectParameterCalc::MultConditionRatio: result += term.value * conditionRatio; break;
        case EffectParameterCalc::EnhanceMult:
          // A result of 0 is treated as 1, so a parameter made of a lone multiplier of 1.5 shows
          // 1.5 instead of 0.
          if (isDescriptionValue) result = (result == 0 ? 1 : result) * term.value;
          break;
        case EffectParameterCalc::EnhanceAdd:
          if (isDescriptionValue) result += term.value;
          break;
        case EffectParameterCalc::EnhanceAddMultLevel:
          if (isDescriptionValue) result += term.value * fLevel;
          break;
        // Min is a floor and Max a ceiling, hence the swapped functions: Min 5 raises 3 to 5, and
        // Max 10 lowers 12 to 10.
        case EffectParameterCalc::Min: result = std::max(result, term.value); break;
        case EffectParameterCalc::Max: result = std::min(result, term.value); break;
      }
    }
  }
  if (!enhanceDict) {
    // Results with enhancements are not stored, because the cache does not record which
    // enhanceDict was used.
    paramCacheDict.emplace_back(key, result);
    return result;
  }
  // Runs after Min and Max, so enhancements can go past those limits: 10 at a Max of 10,
  // multiplied by 1.5, gives 15. They are applied in the order the list has them.
  if (const auto* enhances = FindValue(*enhanceDict, key)) {
    for (const EffectParameterFloat& term : *enhances) {
      if (term.calc == EffectParameterCalc::EnhanceMult) result *= term.value;
      if (term.calc == EffectParameterCalc::EnhanceAdd) result += term.value;
      if (term.calc == EffectParameterCalc::EnhanceAddMultLevel) result += term.value * fLevel;
    }
  }
  return result;
}

int EffectDataNew::GetInt(EffectParameter key, int level, int stack, int conditionInt) const {
  // Cuts off the fraction instead of rounding: 2.9 gives 2 and -2.9 gives -2. The condition ratio
  // is fixed at 1.
  return static_cast<int>(GetFloat(key, level, stack, conditionInt, 1, false, nullptr));
}

bool EffectDataNew::HavePower() const {
  return HasParam(EffectParameter::PowerRatio) || HasParam(EffectParameter::PowerRatioAdd) ||
         HasParam(EffectParameter::PowerValue) || HasParam(EffectParameter::PowerValueAdd);
}

// The pointer leads into conditionDict, so do not keep it across a forced Init, which clears that
// dictionary.
const EffectConditionNode* EffectDataNew::FindCondition(EffectConditionType conditionType) const {
  return FindValue(conditionDict, conditionType);
}

std::string EffectDataNew::NameML() const {
  if (IsVariant() && useVariantSourceName && variantSeq > 0) {
    const int source = variantFrom >= 1 ? variantFrom : id;
    const std::string sourceName =
        MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_passive_name_x(source), name);
    // Sequence 1 gives "(A)", 2 gives "(B)" and 26 gives "(Z)"; higher numbers run past the
    // letters.
    return fmt::format("{}({})", sourceName, static_cast<char>(kFirstVariantLetter - 1 + variantSeq));
  }
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_passive_name_x(id), name);
}

std::string EffectDataNew::DescML() const {
  // A variant that shares its description takes the text of its source; without a valid source id
  // it uses its own. The fallback is this effect's desc in both cases.
  const int source = useVariantSourceDesc && variantFrom >= 1 ? variantFrom : id;
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_passive_desc_x(source), desc);
}

bool EffectDataNew::ShouldTranslateTexts() const {
  if (HasMetaTag(EffectMetaTag::Disable | EffectMetaTag::Inner | EffectMetaTag::DevCharacter)) return false;
  if (HasMetaTag(EffectMetaTag::Sub) && !HasMetaTag(EffectMetaTag::SubDesc)) return false;
  // A variant that borrows both name and description has no text of its own to translate.
  return !(IsVariant() && useVariantSourceName && useVariantSourceDesc);
}

bool EffectDataNew::ShouldExportTexts() const {
  return !HasMetaTag(EffectMetaTag::Disable | EffectMetaTag::Sub | EffectMetaTag::Inner |
                     EffectMetaTag::DevCharacter | EffectMetaTag::ToDo);
}

bool EffectDataNew::IsDisableInGame() const {
  return HasMetaTag(EffectMetaTag::Disable | EffectMetaTag::ToDo | EffectMetaTag::DevCharacter);
}

bool EffectDataNew::IsForChargeAttack() const {
  const int value = static_cast<int>(type);
  // Both bounds are included. The test works on the numeric enum values, so a new type has to be
  // numbered inside or outside this range on purpose.
  return value >= TypeStartChargeAttack && value <= TypeEndChargeAttack;
}

bool EffectDataNew::CanBeOnWeapon() const {
  const int value = static_cast<int>(type);
  return value < TypeStartNotOnWeapon || value > TypeEndNotOnWeapon;
}

// The first condition of a known kind decides and the rest are not looked at, so an enhancement
// should carry one such filter. With none, it fits every effect.
bool EffectDataNew::CanBeEnhanceBy(const EffectDataNew& enhance) const {
  for (const auto& [conditionType, node] : enhance.conditionDict) {
    switch (conditionType) {
      case EffectConditionType::IsEffectTag:
        return EffectTagExtension::IsTagMatch(tags, static_cast<EffectTag>(static_cast<int>(node.value1)),
                                              static_cast<TagMatchMode>(static_cast<int>(node.value2)));
      case EffectConditionType::IsEffectType: return static_cast<int>(type) == static_cast<int>(node.value1);
      case EffectConditionType::IsEffectId: return id == static_cast<int>(node.value1);
      case EffectConditionType::IsNegetiveEffect: return EffectTagExtension::IsNegetiveEffect(tags);
      case EffectConditionType::IsPositiveEffect: return !EffectTagExtension::IsNegetiveEffect(tags);
      default: break;
    }
  }
  return true;
}

AssetRef<Template> EffectDataNew::GetPrefab(EffectPrefabType prefabType) const {
  const auto found = std::ranges::find(effectPrefabs, prefabType, &EffectPrefabSetting::type);
  return found == effectPrefabs.end() ? AssetRef<Template>() : found->prefab;
}

// Appends to the list without clearing it, so several calls can collect into the same one.
void EffectDataNew::GetPrefabs(EffectPrefabType prefabType, std::vector<AssetRef<Template>>& list) const {
  for (const AssetRef<Template>& prefab : GetPrefabsEnumerable(prefabType)) list.push_back(prefab);
}

void EffectDataNew::ResetParamCache() const {
  paramCacheDict.clear();
  // -1 marks the cache as unused. A call that happens to pass these same values still finds the
  // list empty and calculates.
  cachedLevel = cachedStack = cachedCondition = -1;
  cachedConditionRatio = 0;
  cachedIsDescriptionValue = false;
}

std::vector<int> EffectDataNew::FindLinkEffects(LinkEffectType linkType) const {
  std::vector<int> ids;
  for (const LinkEffectNode& node : linkEffectNodes)
    if (node.type == linkType) ids.push_back(node.id);
  return ids;
}

bool EffectDataNew::HaveLinkEffect(LinkEffectType linkType) const {
  // The set is built on first use and kept; after changing linkEffectNodes it stays outdated until
  // Init(true) resets it.
  if (!linkEffectTypes) {
    linkEffectTypes.emplace();
    for (const LinkEffectNode& node : linkEffectNodes) linkEffectTypes->insert(node.type);
  }
  return linkEffectTypes->contains(linkType);
}

// Copies the text and replaces each "{...}" on the way. The tokens inside are split at '_', so
// "{LE_T}" shows the time of the linked effect. forTranslate works on the raw desc and merely
// numbers the placeholders.
std::string EffectDataNew::GetDesc(int level, const EffectDescOptions& options) const {
  if (level == 0) level = 1;
  const std::string source = ApplySummary(options.forTranslate ? desc : DescML(), options.summary);
  std::string text;
  size_t position = 0;
  int placeholderNumber = 0;
  while (true) {
    const size_t open = source.find('{', position);
    const size_t close = open == std::string::npos ? std::string::npos : source.find('}', open + 1);
    // An opening brace without a closing one ends the loop, and the rest of the text is added
    // unchanged below.
    if (close == std::string::npos) break;
    text.append(source, position, open - position);
    const std::vector<std::string> tokens =
        Split(std::string_view(source).substr(open + 1, close - open - 1), '_');
    // Has to move on before the continue below, or the loop would find the same placeholder again
    // without end.
    position = close + 1;
    if (options.forTranslate) {
      text += fmt::format("{{{}}}", ++placeholderNumber);
      continue;
    }
    bool isText = false;
    std::string value =
        GetParameterString(tokens, level, options.enhanceDict, isText, source, options.characterId);
    // One placeholder without a value replaces the whole description with the error text.
    if (value.empty())
      return RichTextConverter::Convert(MLKeyExtension::GetValue(MLKey::ui_passiveDesc_error), false, true);
    // With an older level given, a changed value shows both: 10 at the old level and 15 at the new
    // one give "10->15". Equal values are shown once.
    if (options.levelOld != 0) {
      bool isOldText = false;
      const std::string old = GetParameterString(tokens, options.levelOld, options.enhanceDict, isOldText,
                                                 source, options.characterId);
      if (old != value) value = old + "->" + value;
    }
    text += options.isExport || isText ? value : fmt::format("<color={}>{}</color>", ColorDamage, value);
  }
  text.append(source, position);
  return RichTextConverter::Convert(text, false, true);
}

std::string EffectDataNew::GetParameterString(const std::vector<std::string>& tokens, int level,
                                              const EffectEnhanceDict* enhanceDict, bool& isText,
                                              std::string_view wholeSourceString, int characterId) const {
  const EffectDataNew* current = this;
  const std::vector<LinkEffectNode>* links = &linkEffectNodes;
  std::optional<int> stackOverride;
  int conditionInt = 0;
  float value = 0;
  std::string text;
  bool percent = false;
  bool integer = false;
  bool literals = false;
  // Descriptions assume full stacks: the effect's StackMax, but at least 1, so that an effect
  // without this parameter is not multiplied by 0.
  const auto defaultStackOf = [&](const EffectDataNew& effect) {
    return std::max(
        1, static_cast<int>(effect.GetFloat(EffectParameter::StackMax, level, 1, 0, 1, false, nullptr)));
  };
  int defaultStack = defaultStackOf(*current);
  const auto read = [&](EffectParameter key) {
    return current->GetFloat(key, level, stackOverride.value_or(defaultStack), conditionInt, 1, true,
                             enhanceDict);
  };
  // An unknown link leaves the current effect in place. The default stack is worked out again
  // because the linked effect has its own StackMax; an override from S1 stays in force.
  const auto follow = [&](const LinkEffectNode& node) {
    if (const EffectDataNew* linked = DataManager::Instance().GetEffectNew(node.id)) current = linked;
    defaultStack = defaultStackOf(*current);
  };

  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    // After "Int" the remaining tokens are plain numbers, so "Int_5" shows 5.
    if (literals) {
      value = static_cast<float>(CommonFunctions::TryConvertToInt_enUS(token));
      continue;
    }
    int index = 0;
    if (token == "T") {
      value = read(EffectParameter::Time);
    } else if (token == "C") {
      value = read(EffectParameter::Count), integer = true;
    } else if (token == "CH") {
      value = read(EffectParameter::Chance), percent = true;
    } else if (token == "ST") {
      value = read(EffectParameter::StackMax), integer = true;
    } else if (token == "CM") {
      value = read(EffectParameter::CountMax);
    } else if (token == "PR") {
      // The shown ratio is the base plus its addition: 1.5 and 0.5 make 2, printed as a
      // percentage. PRA shows the addition alone.
      value = read(EffectParameter::PowerRatio);
      value += read(EffectParameter::PowerRatioAdd);
      percent = true;
    } else if (token == "PRA") {
      value = read(EffectParameter::PowerRatioAdd), percent = true;
    } else if (token == "PV") {
      value = read(EffectParameter::PowerValue);
    } else if (token == "PVA") {
      value = read(EffectParameter::PowerValueAdd);
    } else if (token == "EV") {
      // An effect that has just the later value shows that one instead of a 0.
      const bool onlyAfter = current->HasParam(EffectParameter::EffectValueAddAfter) &&
                             !current->HasParam(EffectParameter::EffectValue);
      value = read(onlyAfter ? EffectParameter::EffectValueAddAfter : EffectParameter::EffectValue);
    } else if (token == "ER") {
      value = read(EffectParameter::EffectRatio), percent = true;
    } else if (token == "EVAA") {
      value = read(EffectParameter::EffectValueAddAfter);
    } else if (token == "MEC") {
      value = read(EffectParameter::MagicEffectChance);
    } else if (token == "ConCy") {
      value = read(EffectParameter::ConditionCycle);
    } else if (token == "ConMP") {
      value = read(EffectParameter::ConditionConsumeMP);
    } else if (token == "P") {
      percent = true;
    } else if (token == "I") {
      integer = true;
    } else if (token == "Int") {
      literals = integer = true;
    } else if (token == "S1") {
      stackOverride = 1;
    } else if (token == "ConInt1") {
      conditionInt = 1;
    } else if (token == "LV1") {
      level = 1;
    } else if (token == "LE") {
      if (!links->empty()) follow(links->front());
    } else if (token == "LEN") {
      // "LEN_1" follows the second link; an index past the end takes the last one. Without a
      // number after it, LEN does nothing and the next token is read normally.
      if (i + 1 < tokens.size() && IsInteger(tokens[i + 1], index)) {
        ++i;
        if (!links->empty()) {
          follow((*links)[std::clamp<size_t>(std::max(index, 0), 0, links->size() - 1)]);
          // Moves on to the links of the effect just reached, so "LEN_0_LEN_1" goes two effects
          // deep. If that effect has no links, the previous list stays in use.
          if (!current->linkEffectNodes.empty()) links = &current->linkEffectNodes;
        }
      }
    } else if (token == "CV1" || token == "CV2") {
      if (i + 1 < tokens.size()) index = CommonFunctions::TryConvertToInt_enUS(tokens[++i]);
      if (!conditions.empty()) {
        // Uses the authored list rather than conditionDict, so the position counts every
        // condition: "CV1_1" is value1 of the second one.
        const EffectConditionNode& node =
            conditions[std::clamp<size_t>(std::max(index, 0), 0, conditions.size() - 1)];
        value = token == "CV1" ? node.value1 : node.value2;
      }
    } else if (token == "Combo") {
      if (const EffectConditionNode* combo = current->FindCondition(EffectConditionType::IsCombo)) {
        int character = characterId;
        const RunContext* run = RunContext::Current();
        // Without a given character the hero of the current run is used. Outside a run the id
        // stays 0, and GetComboDesc then takes the first character that has the combo.
        if (const PlayerEntity* hero = run ? run->Hero() : nullptr; character == 0 && hero)
          character = hero->realCharacterId;
        bool isLockedByMeta = false;
        const std::string comboDesc =
            GameFunctions::GetComboDesc(character, static_cast<int>(combo->value1), isLockedByMeta);
        if (comboDesc.empty()) {
          isText = false;
          return {};
        }
        text += comboDesc;
      }
    } else {
      LogWarning("Cant translate {} {}", token, wholeSourceString);
    }
  }
  // The sign is dropped: -5 shows as 5, so the wording around it has to say whether something
  // rises or falls.
  value = std::abs(value);
  // Combo text takes precedence over any number read, and isText tells GetDesc not to colour it.
  isText = !text.empty();
  if (isText) return text;
  // The percentage is tested before the whole number, so a placeholder that asks for both is shown
  // as a percentage.
  if (percent) return CommonFunctions::FloatToPercentString(value);
  if (integer) return fmt::format("{}", static_cast<int>(value));
  return fmt::format("{}", value);
}

namespace EffectTypeNewExtension {

bool IsControl(EffectTypeNew type) {
  return type == EffectTypeNew::Stun || type == EffectTypeNew::Frozen || type == EffectTypeNew::Imprison ||
         type == EffectTypeNew::Hurt;
}

}  // namespace EffectTypeNewExtension

namespace EffectTagExtension {

// Compares the tags as bits. With tags 6 and required 3, ContainsAny holds through the shared bit
// 2, but ContainsAll does not. With nothing required, ContainsAny is false while ContainsAll and
// Exclude are true.
bool IsTagMatch(EffectTag tags, EffectTag requireTag, TagMatchMode matchMode) {
  const int have = static_cast<int>(tags);
  const int need = static_cast<int>(requireTag);
  switch (matchMode) {
    case TagMatchMode::ContainsAny: return (have & need) != 0;
    case TagMatchMode::ContainsAll: return (have & need) == need;
    case TagMatchMode::Exclude: return (have & need) == 0;
    case TagMatchMode::Equal: return have == need;
    // Stricter than Exclude: the tags must be exactly all the bits that are not required, not
    // merely free of the required ones.
    case TagMatchMode::Invert: return have == ~need;
  }
  // The mode can come from a number in a condition, so a value outside the enum is possible; it
  // counts as a match.
  return true;
}

}  // namespace EffectTagExtension

}  // namespace game
