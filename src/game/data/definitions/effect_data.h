#pragma once

#include "game/foundation/types/effect_types.h"
#include "game/foundation/types/item_types.h"
#include "game/foundation/types/power_up_types.h"
#include "game/prelude.h"

namespace engine {
class Shader;
class Sprite;
}  // namespace engine

namespace game {

// One term of an effect's parameter. Several terms may share a key.
struct EffectParameterFloat {
  ENGINE_RECORD(EffectParameterFloat)
  EffectParameter key = EffectParameter::None;
  float value = 0;
  EffectParameterCalc calc = EffectParameterCalc::Default;
};

// Integers and enumerations are stored as floats here, and truncated when read.
struct EffectConditionNode {
  ENGINE_RECORD(EffectConditionNode)
  EffectConditionType type = EffectConditionType::None;
  float value1 = 0;
  float value2 = 0;
};

struct LinkEffectNode {
  ENGINE_RECORD(LinkEffectNode)
  LinkEffectType type = LinkEffectType::None;
  int id = 0;
};

struct EffectPrefabSetting {
  ENGINE_RECORD(EffectPrefabSetting)
  EffectPrefabType type = EffectPrefabType::Normal;
  AssetRef<Template> prefab;
};

// Animates one shader property of a role through its colours, else its floats, else its integers.
// Key times run from 0 to 1 over the effect; a negative time is written for one after the effect's end.
struct EffectMaterialChange {
  ENGINE_RECORD(EffectMaterialChange)
  std::string propertyName;
  std::vector<Color> colors;
  std::string floats;
  std::string ints;
  std::string fades;
  std::string times;
  bool onShadow = false;

  // Derived by Init.
  std::vector<float> floatList;
  std::vector<int> intList;
  std::vector<float> timeList;  // Above 1 after the effect's end.
  std::vector<float> fadeList;

  // Answers whether any key lies after the effect's end.
  bool Init();
};

// The templates of one kind among a definition's, found as they are walked; each walk starts afresh.
struct EffectPrefabsOfType {
  struct Iterator {
    const EffectPrefabSetting* at = nullptr;
    const EffectPrefabSetting* last = nullptr;
    EffectPrefabType type = EffectPrefabType::Normal;

    const AssetRef<Template>& operator*() const { return at->prefab; }
    Iterator& operator++() {
      ++at;
      return SkipOthers();
    }
    Iterator& SkipOthers() {
      while (at != last && at->type != type) ++at;
      return *this;
    }
    bool operator==(const Iterator& other) const { return at == other.at; }
  };

  Iterator begin() const { return Iterator{first, last, type}.SkipOthers(); }
  Iterator end() const { return {last, last, type}; }

  const EffectPrefabSetting* first = nullptr;
  const EffectPrefabSetting* last = nullptr;
  EffectPrefabType type = EffectPrefabType::Normal;
};

using EffectEnhanceDict = std::map<EffectParameter, std::vector<EffectParameterFloat>>;

struct EffectDescOptions {
  int levelOld = 0;  // Not 0: values that differ are shown as "old->new".
  const EffectEnhanceDict* enhanceDict = nullptr;
  bool summary = false;       // Keeps the template's summary section.
  bool forTranslate = false;  // The table's text, with numbered placeholders.
  int characterId = 0;        // Whose combos are described; 0 for the local hero.
  bool isExport = false;      // Without colours.
};

// The definition of one effect: a buff, a control state, a weapon passive, a power-up, a talent or a rune.
// The effect engine runs it; this record only answers for its parameters, links and texts.
struct EffectDataNew {
  ENGINE_RECORD(EffectDataNew)
  static constexpr std::string_view ColorDamage = "#FFA34C";
  static constexpr int TypeStartChargeAttack = 1301;
  static constexpr int TypeEndChargeAttack = 1399;
  static constexpr int TypeStartNotOnWeapon = 301;
  static constexpr int TypeEndNotOnWeapon = 499;

  int id = 0;
  int level = 0;  // From 2, on a second row of the same id, makes that row the first one's `maxData`.
  int levelMax = 0;
  EffectMetaTag metaTag = EffectMetaTag::None;
  std::vector<LinkEffectNode> linkEffectNodes;
  std::vector<int> conflictEffectIds;
  std::vector<int> unlockEffectIds;
  std::vector<int> characterIds;  // Empty for everyone.
  AssetRef<Sprite> icon;
  bool showIcon = false;
  std::string name;
  std::string desc;
  std::string note;
  EffectTypeNew type = EffectTypeNew::None;
  EffectSubType subType = EffectSubType::None;
  EffectTiming timing = EffectTiming::None;
  EffectTargetType target = EffectTargetType::CurrentTarget;
  AttributeType attribute = AttributeType::None;
  EffectChanceType chanceType = EffectChanceType::Normal;
  EffectStackType stackType = EffectStackType::Replace;
  EffectTag tags = EffectTag::None;
  EffectTheme themes = EffectTheme::None;
  ProcessExclusively exclusive = ProcessExclusively::None;
  std::vector<EffectParameterFloat> parameters;
  std::vector<EffectConditionNode> conditions;
  std::vector<AttackActionType> actions;
  std::vector<EffectPrefabSetting> effectPrefabs;
  bool setMaterialAtEnd = false;
  bool materialUnsetHint = false;
  std::vector<EffectMaterialChange> materialChanges;
  int materialPriority = 0;
  std::string reserve;  // Free text for particular types, such as a hurt animation's name.
  std::string reserveFloat;
  AssetRef<Shader> replaceShader;
  std::string genDefinition;
  int variantFrom = 0;
  int variantSeq = 0;
  bool useVariantSourceName = false;
  bool useVariantSourceDesc = false;
  bool hideInPanel = false;

  // Derived by Init and the registry.
  const EffectDataNew* maxData = nullptr;
  EffectEnhanceDict paramFullDict;                   // Each key's terms in the order in which they apply.
  std::map<EffectParameter, float> paramSingleDict;  // The parameters that depend on nothing.
  std::map<EffectConditionType, EffectConditionNode> conditionDict;
  std::vector<float> reserveFloatArray;
  bool hasEffectMaterialAfterEnd = false;

  // A copy that has been changed needs `force`.
  void Init(bool force = false);
  // A copy with lists of its own: the entries of its conditions, parameters, links, effect objects and
  // material changes cloned. What Init derived comes with it, so a copy that is to be changed is initialised
  // again.
  EffectDataNew CopyWithClones() const;

  // A description value also counts the terms that the effect engine applies by itself in play.
  float GetFloat(EffectParameter key, int level = 0, int stack = 1, int conditionInt = 0,
                 float conditionRatio = 1, bool isDescriptionValue = false,
                 const EffectEnhanceDict* enhanceDict = nullptr) const;
  int GetInt(EffectParameter key, int level = 0, int stack = 1, int conditionInt = 0) const;
  bool HasParam(EffectParameter key) const { return paramFullDict.contains(key); }
  // Whether the effect deals damage.
  bool HavePower() const;
  const EffectConditionNode* FindCondition(EffectConditionType conditionType) const;

  std::string NameML() const;
  std::string DescML() const;
  std::string ToString() const { return name; }
  std::string GetDesc(int level = 0, const EffectDescOptions& options = {}) const;
  // The text of one placeholder, given as its tokens; empty when it has none.
  std::string GetParameterString(const std::vector<std::string>& tokens, int level,
                                 const EffectEnhanceDict* enhanceDict, bool& isText,
                                 std::string_view wholeSourceString, int characterId) const;

  // Whether any of the given marks is set.
  bool HasMetaTag(EffectMetaTag marks) const { return HasAnyFlag(metaTag, marks); }
  bool IsVariant() const { return variantFrom != 0; }
  int VariantFrom() const { return variantFrom; }
  bool UseVariantSourceName() const { return useVariantSourceName; }
  bool UseVariantSourceDesc() const { return useVariantSourceDesc; }
  bool CanGen() const { return !genDefinition.empty() && !genDefinition.starts_with("//\n"); }
  bool ShouldTranslateTexts() const;
  bool ShouldExportTexts() const;
  bool IsDisableInGame() const;
  bool IsForChargeAttack() const;
  bool CanBeOnWeapon() const;
  bool CanBeOnBackWeapon() const { return HasMetaTag(EffectMetaTag::BackWeaponOK); }
  bool CanBeEnhanceBy(const EffectDataNew& enhance) const;

  // The first template of that kind, or an empty reference.
  AssetRef<Template> GetPrefab(EffectPrefabType prefabType) const;
  // Appends every template of that kind to `list`, in order.
  void GetPrefabs(EffectPrefabType prefabType, std::vector<AssetRef<Template>>& list) const;
  // The same templates, found as they are walked.
  EffectPrefabsOfType GetPrefabsEnumerable(EffectPrefabType prefabType) const {
    return {effectPrefabs.data(), effectPrefabs.data() + effectPrefabs.size(), prefabType};
  }
  std::vector<int> FindLinkEffects(LinkEffectType linkType) const;
  bool HaveLinkEffect(LinkEffectType linkType) const;

 private:
  bool inited = false;
  // The results of the last arguments that GetFloat was asked with: few keys, looked at in turn, and cleared
  // rather than freed, so that asking allocates nothing after the first few times.
  mutable std::vector<std::pair<EffectParameter, float>> paramCacheDict;
  mutable int cachedLevel = -1;
  mutable int cachedStack = -1;
  mutable int cachedCondition = -1;
  mutable float cachedConditionRatio = 0;
  // A description value counts terms that play leaves out, so the two are never answered from each other.
  mutable bool cachedIsDescriptionValue = false;
  void ResetParamCache() const;
  mutable std::optional<std::set<LinkEffectType>> linkEffectTypes;
};

namespace EffectTypeNewExtension {
// Whether the effect takes control of its target away.
bool IsControl(EffectTypeNew type);
}  // namespace EffectTypeNewExtension

namespace EffectTagExtension {
inline constexpr int NegativeTags = 0x9F1;
bool IsTagMatch(EffectTag tags, EffectTag requireTag, TagMatchMode matchMode);
inline bool IsNegetiveEffect(EffectTag tags) { return (static_cast<int>(tags) & NegativeTags) != 0; }
}  // namespace EffectTagExtension

}  // namespace game
