#pragma once

#include "game/foundation/types/audio_use_type.h"
#include "game/foundation/types/item_types.h"
#include "game/foundation/types/skill_types.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

struct PowerUpData;
struct SkillDataNew;

using SkillParameterTable = OrderedMap<SkillParameter, float>;

// Keeps a skill definition. The registry's definitions live for ever, but an enhanced copy lives only
// while something holds it, so whatever stores a skill stores one of these and passes plain pointers on.
class SkillRef {
 public:
  SkillRef() = default;
  SkillRef(const SkillDataNew* skill);
  SkillRef(std::shared_ptr<SkillDataNew> copy) : skill(copy.get()), owner(std::move(copy)) {}

  operator const SkillDataNew*() const { return skill; }
  const SkillDataNew* operator->() const { return skill; }
  const SkillDataNew* get() const { return skill; }
  // The enhanced copy that this refers to; null for a definition of the registry, which must not change.
  SkillDataNew* Copy() const { return owner.get(); }

 private:
  const SkillDataNew* skill = nullptr;
  std::shared_ptr<SkillDataNew> owner;
};

// The parameters of a skill or an enhancement: their values at level 1, and optionally at `MaxLevel`. The
// design data keeps each table as a list of keys and a list of values, paired by index.
struct SkillParameters {
  ENGINE_RECORD(SkillParameters)
  std::vector<SkillParameter> _parametersKeys;
  std::vector<float> _parametersValues;
  bool haveMaxDict = false;
  std::vector<SkillParameter> _parametersMaxKeys;
  std::vector<float> _parametersMaxValues;

  // Derived by Init: the values in use, which the registry and enhancements overwrite.
  SkillParameterTable parametersDict;
  SkillParameterTable parametersMaxDict;

  // Pairs up to the shorter list; a key given twice keeps its last value.
  static SkillParameterTable TableFromLists(const std::vector<SkillParameter>& keys,
                                            const std::vector<float>& values);
  static void ListsFromTable(const SkillParameterTable& table, std::vector<SkillParameter>& keys,
                             std::vector<float>& values);
  // Linear from level 1 to `MaxLevel`, and flat beyond. 0 for a missing key.
  float ValueAt(SkillParameter key, int level) const;
};

// An upgrade of one skill. It overwrites parameters, and with `haveDetails` its behaviour too.
struct SkillEnhanceData : SkillParameters {
  ENGINE_RECORD(SkillEnhanceData)
  int id = 0;
  bool haveDetails = false;
  int disable = 0;
  int skillId = 0;
  std::string name;
  AssetRef<Sprite> iconSprite;
  bool isBranch = false;  // A skill takes one branch at most.
  WeaponType basicEnhanceForWeapon = WeaponType::None;
  float ratio = 0;      // A branch's weight; 0 for the default, below 0 for never.
  int linkSkillId = 0;  // Below 0 removes the link, 0 keeps it.
  bool isAffectLink = false;
  std::string desc;
  std::string descAdd;
  std::string prefab;
  bool changeUseType = false;
  SkillUseType useType = SkillUseType::Normal;
  std::vector<SkillParameter> paramsRemove;
  SkillFlag skillFlagAdd = SkillFlag::None;
  SkillFlag skillFlagRemove = SkillFlag::None;
  SkillActionFlag skillActionFlagAdd = SkillActionFlag::None;
  SkillActionFlag skillActionFlagRemove = SkillActionFlag::None;
  int actionOrder = 0;
  std::string animation;
  AnimationLoop loop = AnimationLoop::Default;
  int priority = 0;  // Lower is applied first.

  // Both tables are new, each filled from its lists.
  void Init();
  // Rewrites the base lists from the table in use.
  void OnSaving();

  std::string NameML() const { return name; }
  std::string DescML() const;
  std::string DescAddML() const;
  bool ShouldTranslateDesc() const;
  bool ShouldTranslateDescAdd() const;
};

struct SkillDescOptions {
  const SkillEnhanceData* enhance = nullptr;
  bool forTranslate = false;
  bool isEnhanceSelf = false;  // The enhanced skill's whole text, not only the addition.
  bool noColor = false;
};

// The definition of one active ability. The registry's definitions never change: enhancements are
// applied to copies, which remember their origin so that they can be undone.
struct SkillDataNew : SkillParameters, std::enable_shared_from_this<SkillDataNew> {
  ENGINE_RECORD(SkillDataNew)
  using EnhanceList = std::vector<const SkillEnhanceData*>;
  static constexpr std::string_view ColorDamage = "#FFA34C";
  static constexpr std::string_view ColorOther = "#4CCDFF";
  // Written in place of values and names into texts made ready for translation.
  static constexpr std::string_view TranslateDmg = "999";
  static constexpr std::string_view TranslateShp = "998";
  static constexpr std::string_view TranslateName = "ABC";
  // The costs that a description lists, their prefixes, and which of them an ultra hides.
  static constexpr std::array ConsumeDescParams = {SkillParameter::MpConsume, SkillParameter::MpTimeConsume,
                                                   SkillParameter::Cd};
  static constexpr std::array<std::string_view, 3> ConsumeDescPrefix = {"MP", "MP/s", "CD"};
  static constexpr std::array ConsumeDescUltraHide = {true, true, false};

  int id = 0;
  int disable = 0;
  bool isInner = false;
  std::string name;
  std::string desc;
  std::string descShort;
  int linkSkillId = 0;
  int shiftInAlter = 0;
  SkillUseType useType = SkillUseType::Normal;
  int character = 0;
  std::vector<WeaponType> weaponTypes;  // Empty for any.
  WeaponTypeSettingVariant variant = WeaponTypeSettingVariant::None;
  std::string icon;
  AssetRef<Sprite> iconSprite;
  std::string prefab;
  SkillFlag skillFlag = SkillFlag::None;
  SkillActionFlag skillActionFlag = SkillActionFlag::None;
  int actionOrder = 0;  // Among the rows that share this id, which are the steps of one skill.
  std::string animation;
  std::string animationSeries;
  std::string animationSupport;
  AnimationLoop loop = AnimationLoop::Default;
  AudioUseType audioStart = AudioUseType::None;
  AudioUseType audioCast = AudioUseType::None;
  AudioUseType audioHit = AudioUseType::None;

  // Derived by Init and the registry.
  std::vector<std::string> animations;
  std::vector<const SkillDataNew*> actions;  // Every step of a skill that has several.
  SkillRef linkSkill;
  const SkillDataNew* sourceSkill = nullptr;  // The registry's skill that links to this one.
  const SkillDataNew* shiftInAlterSkill = nullptr;

  // A new base table from its lists; a new max table only when there are max keys.
  void Init();
  // Rewrites the base lists, and the max lists when there is a max table, from the tables in use.
  void OnSaving();

  // With an enhancement, its tables are read in place of the skill's.
  float GetFloat(SkillParameter key, int level = 0, const SkillEnhanceData* enhance = nullptr) const;
  int GetInt(SkillParameter key, int level = 0, const SkillEnhanceData* enhance = nullptr) const;
  bool HasParam(SkillParameter key) const;
  // These ask for all of the given bits.
  bool HasFlag(SkillFlag flag) const { return (skillFlag & flag) == flag; }
  bool HasAction(SkillActionFlag action) const { return (skillActionFlag & action) == action; }
  bool IsOnlyAction(SkillActionFlag action) const { return skillActionFlag == action; }

  // Damage is a main part that grows with attack and level, and a fixed extra.
  bool HavePower() const;
  int GetDamage(int attack, int level, const SkillEnhanceData* enhance = nullptr) const;
  int GetMainDamage(int attack, int level, const SkillEnhanceData* enhance = nullptr) const;
  int GetExtraDamage(int level, const SkillEnhanceData* enhance = nullptr) const;

  std::string NameML() const;
  std::string DescML() const;
  // No skill has a short description of its own.
  std::optional<std::string> DescShortML() const { return std::nullopt; }
  std::optional<std::string> GetDescShort() const { return std::nullopt; }
  bool ShouldTranslateTexts() const { return !isInner && disable < 1; }
  const Sprite* GetIconSprite() const;
  std::string GetDesc(int attack, int level, const SkillDescOptions& options = {}) const;
  // Shows what a new level or an enhancement changes, as "old -> new".
  std::string GetDescCompare(int attack, int level, int levelNew,
                             const SkillEnhanceData* enhance = nullptr) const;
  // The cooldown line; empty for a skill without one.
  std::string GetConsumeText(int level, const SkillEnhanceData* enhance = nullptr) const;
  bool TryGetConsumeParamText(int level, SkillParameter param, std::string_view prefix,
                              const SkillEnhanceData* enhance, std::string& text) const;

  bool IsEnhanced() const { return originData != nullptr; }
  const SkillDataNew* GetOrigin() const { return originData ? originData : this; }
  const EnhanceList& Enhances() const { return enhances; }
  bool IsEnhancedToBranch() const;
  bool IsEnhancedBy(const PowerUpData& powerUp) const;
  // A copy that can be enhanced, with its parameters as they were authored.
  std::shared_ptr<SkillDataNew> Clone() const;
  // A fresh copy of the origin with this definition's enhancements applied again.
  std::shared_ptr<SkillDataNew> GetEnhanced() const;

  // These change only copies, and answer whether they did.
  void InitEnhances(EnhanceList list);
  bool EnhanceBy(const SkillEnhanceData* enhanceData, bool isProcessingLink = false);
  bool RemoveEnhance(const SkillEnhanceData* enhanceData, bool isProcessingLink = false);
  // Replaces all the enhancements.
  bool EnhanceBy(EnhanceList newEnhances);

 private:
  bool ActsOnLink(const SkillEnhanceData& enhance) const;
  void ApplyDetails(const SkillEnhanceData& enhance);
  void RestoreDetails(const SkillEnhanceData& enhance);
  void RestoreParameter(SkillParameter key);
  void LinkTo(int skillId);

  const SkillDataNew* originData = nullptr;
  EnhanceList enhances;
};

}  // namespace game
