#pragma once

#include "engine/platform/key_code.h"
#include "game/foundation/diagnostics/editable_object.h"
#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/flow_types.h"
#include "game/foundation/types/item_types.h"
#include "game/foundation/types/meta_types.h"
#include "game/foundation/types/panel_type.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/types/record_types.h"
#include "game/foundation/types/ui_guidance_key.h"

namespace game {

class EditableObjectHandler;
class EditableTarget;
class PlayerEntity;
struct ItemData;
struct PowerUpData;
struct PowerUpStatus;
struct LevelMetaSetting;
struct GameFilePath;

ENGINE_ENUM(FakePlatform, None, Mobile, PC);
ENGINE_ENUM(AdDebugOption, Default, AlwaysValid, AlwaysInvalid);

// The developer's switches and cheat values. Nothing stores them: every start has these defaults, with which
// all readers take their normal path.
class DebugSettings final : public EditableObject, public EditableObject::ICustomGroup {
  ENGINE_CLASS(DebugSettings)

  // Filters of the members shown; the settings have no default filter of their own.
  std::optional<CustomGroupSettings>& GroupSettings() override { return groupSettings; }
  const CustomGroupInfo* DefaultGroupInfo() const override { return nullptr; }
  std::optional<CustomGroupSettings> groupSettings;

  static DebugSettings& Instance();
  // Back to the defaults.
  static DebugSettings& Reload() { return Instance() = {}; }
  // Nothing is stored, so a change through the inspector leaves no trace on disk, whatever `autoSave` says.
  void Save() {}
  void OnValueChanged(std::string_view member) override;

  // One-shot requests: start the next run at the level chosen here; open the next menu on the characters.
  static inline bool TempJumpLevel = false;
  static inline bool TempJumpSelectCharacter = false;
  // Raised when the settings file was asked to be read again or reset; nothing acts on it yet.
  static inline bool wantRelaod = false;
  // Where a text copy of the settings would lie. Nothing reads or writes it: it is only opened and deleted.
  static const GameFilePath FilePath;

  // Draws one button per level in the inspector.
  struct JumpLevelButtons {
    ENGINE_RECORD(JumpLevelButtons)
    static void OnDraw(EditableTarget& target);
  };
  // Draws a switch for every shared and passive power-up of the running characters in the inspector.
  struct PowerUpTools {
    ENGINE_RECORD(PowerUpTools)
    static void OnDraw(EditableTarget& target);
    // One switch per roll, normal or ultra skill the hero may take, with its enhancements under the one held.
    static void ShowSkillPowerUpsByType(const std::vector<const PowerUpData*>& pool, PlayerEntity& player,
                                        PowerUpType type);
    static void ShowPassivePowerUpsByType(const std::vector<const PowerUpData*>& pool, PlayerEntity& player,
                                          PowerUpType type);
    // What the switches do, also for the tests: the held skill of that type, and giving or taking one.
    static std::shared_ptr<PowerUpStatus> CurrentSkill(const PlayerEntity& player, PowerUpType type);
    static void SwitchSkill(PlayerEntity& player, const PowerUpData& powerUp, bool on);
    static void SwitchEnhancement(PlayerEntity& player, PowerUpType type, const PowerUpData& enhance,
                                  bool on);
    static bool IsEnhancedBy(PlayerEntity& player, PowerUpType type, const PowerUpData& enhance);
    // False, changing nothing, when the text is no whole number.
    static bool SetSkillLevel(PlayerEntity& player, PowerUpType type, std::string_view text);
  };

  // A cheat value with buttons that add fixed amounts, and one "→0" that resets it.
  struct CheatPropertyDrawer {
    static inline const std::vector<int> DefaultOptions{10, 100, 1000, 10000, 0};

    CheatPropertyDrawer(std::string name, std::function<int()> getValue, std::function<void(int)> addValue,
                        std::function<void()> resetValue, FunctionValidCase condition,
                        std::optional<std::vector<int>> options = {});
    void OnDraw(const Described& owner);

    std::string name;
    FunctionValidCase condition;
    std::function<int()> getValue;
    std::function<void(int)> addValue;
    std::function<void()> resetValue;
    std::vector<int> options;
    std::vector<std::string> optionStrings;  // "+" in front of those of 1 or more.
  };
  // A cheat value with buttons that add to it, and a set mode with fixed values and a typed one.
  struct CheatSetPropertyDrawer {
    static inline const std::vector<int> DefaultAddOptions{10, 100, 1000, 10000};
    static inline const std::vector<int> DefaultSetOptions{0};

    CheatSetPropertyDrawer(std::string name, std::function<int()> getValue, std::function<void(int)> setValue,
                           FunctionValidCase condition, std::optional<std::vector<int>> optionsAdd = {},
                           std::optional<std::vector<int>> optionsSet = {});
    void OnDraw(const Described& owner);

    std::string name;
    FunctionValidCase condition;
    std::function<int()> getValue;
    std::function<void(int)> setValue;
    std::vector<int> optionsAdd;
    std::vector<int> optionsSet;
    int inputValue = 0;
    bool showingSet = false;
  };

  // The settings file: open it in the system's viewer, ask for it to be read again, delete it.
  void OpenDebugSettingsFile() const;
  static void ReloadDebugSettingsFile() { wantRelaod = true; }
  static void ResetDebugSettingsFile();
  // The game has no scene editor to open a scene in, so this does nothing; scenes load only while it runs.
  static void OpenSceneInEditor(std::string_view /*sceneName*/) {}

  // The main player's live effects as "[id] name"; none outside the game phase.
  static std::optional<std::vector<std::string>> PlayerEffects();
  // The deepest nesting of effect actions so far.
  static int ProcessActionMaxDepth();

  // The power-up that a code of `debugDropSpecificId` names: a skill's data id plus 1000000, or a passive
  // effect's plus 2000000. Null when none has it.
  static const PowerUpData* FindCodedPowerUp(int code);
  // The specific power-up item of `debugDropSpecificId`, whose 0 stands for the passive 10503. Null, with a
  // warning, when the code names no power-up.
  std::shared_ptr<ItemData> GetPowerUpSpecificItemData() const;
  // Moves `currentLanguage` along the supported languages.
  void ShiftLanguageBy(int direction);
  void DebugFunction_AddEffectsToPlayer(PlayerEntity& player);
  void DebugFunction_RemoveEffectsFromPlayer(PlayerEntity& player);
  // "1-2", with "(休息房)" for the rest level after it, else "(Boss)" for a boss level; "无" for none.
  static std::string LevelMetaToString(const LevelMetaSetting* level, bool rest);
  // The functions that a key can call: their names without "DebugFunction_" and their labels.
  static OptionList GetAllDebugFunctions();
  // To the next usable character by id, around to the first.
  void ChangeToNextCharacter();

  // The inspector draws this object at one line height in game and another elsewhere; the game only ever
  // draws it in game.
  // The line height of the mode that the inspector draws in.
  float EditorLineHeight() const;
  void SetEditorLineHeight(float height);
  // The inspector lays the object out again after the label width changes.
  float LabelWidth() const { return EditorLabelWidth; }
  void SetLabelWidth(float width);

  // Shows a value in the inspector for so many seconds.
  void Log(std::string_view name, std::string_view value, float displayTime);
  void CheckLog(float deltaTime);

  // The log's tags: list those seen so far (switched off), flip them all, and apply the switches.
  void RefreshQuarnLogTags();
  void ReverseQuarnLogTags();
  void ApplyQuarnLogTags() const;

  // The developer's own tools: the cheat page of the pause screen and the inspector's key. Only the command
  // line switches them on, so that no player meets them.
  bool developerTools = false;

  // System
  FakePlatform fakePlatform = FakePlatform::None;  // Only PC gives the desktop interface.
  int currentLanguage = 42;                        // A LanguageCode; 42 leaves it to the options.
  bool showMultiLangKey = false;
  bool disableAnalytics = false;
  bool disableMultiLanguageRefresh = true;
  bool disableOnValidate = true;
  bool overrideScreenSize = false;
  Vec2i screenSize{};
  bool overrideScreenMode = false;
  int fullScreenMode = 0;
  bool hideInputIconInMobile = false;
  bool userLocalServer = false;
  bool useClientTime = false;
  bool disableVibrate = false;
  bool ignoreSaveDataUserId = false;
  bool disableDataVersionCompat = false;

  // Play
  bool enableGod = false;
  bool enableFakeGod = false;  // No damage, but the hit reaction.
  bool enableRespawn = false;
  bool speedUp = false;
  float speedUpSpeed = 3;
  bool setAttack = false;
  float setAttackValue = 1000;
  bool setLuck = false;
  int setLuckValue = 100;
  bool setRefresh = false;
  int setRefreshValue = 9999;
  bool disableEnemy = false;
  bool disableTriggerRoom = false;
  bool disableDestroyableObjects = false;
  bool showWholeMapAtStart = false;
  bool showAllEnemyAtStart = false;
  bool showWholeMiniMapAtStart = false;
  bool showAllPortalAtStart = false;
  bool drawMapLinkValue = false;
  bool drawMapEnemyGroup = false;
  float overrideRollCd = 0;
  bool reduceSkillCd = false;
  bool reduceSkillMp = false;
  bool reduceShiftCd = false;
  bool disableAutoSave = false;
  bool DontPauseBeforeGameResume = false;
  bool mapGenStepMode = false;
  bool useStationaryRandom = false;
  int staionaryRandomSeed = 0;
  bool showItemDescAtButtomLeft = false;
  bool hideCharacterSpecialSkill = false;
  bool hideBottomRightInfo = false;
  bool forceShowStorageBranchesSelect = false;
  bool forceShowFirstInputSettings = false;
  bool forceShowFps = false;

  // How a run starts, and the test levels
  SpecialLevelType playSpecialLevel = SpecialLevelType::None;
  int selectDifficulty = 0;
  GameMode selectGameMode = GameMode::None;
  int jumpLevelId = 0;
  bool powerUpToJumpingLevel = false;
  std::vector<std::pair<int, int>> testEnemyIds;  // Monster ids and counts.
  std::vector<int> testEnemyAddingEffectIDs;
  bool testEnemyAddingEffectOnStart = false;
  bool testEnemyElite = false;
  bool setTestEnemyHp = false;
  int testEnemyHp = 0;
  bool testEnemyKeepGenerating = true;
  float testEnemeyGenerateInterval = 0;
  AssetRef<Template> customTestMap;
  int testSceneChapterId = 1;
  bool disableGuidanceCameraBlocks = false;
  bool calcFullExpOnJumpLevel = false;
  JumpLevelButtons jumpLevelButtons;
  int debugDropSpecificId = 0;
  bool disableRuneRandomSave = false;

  // Characters
  int defaultSelectCharacter = 0;  // 0 draws one.
  int defaultBackCharacter = 0;    // 0 draws one; -1 means none.
  WeaponType getWeapon = WeaponType::SwordAndShield;
  int getWeaponLevel = 1;
  DamageType getWeaponDamageType = DamageType::None;
  int getWeaponPassive = 0;
  int getWeaponSkill = -1;  // 0 draws one; -1 is the heavy attack.
  int getMetaSkill = 0;
  int getBodyPassive = 0;
  int getNeckPassive = 0;
  bool forceShowEffectIcon = false;
  bool startAddingEffect = false;
  std::vector<std::pair<bool, int>> startAddingEffectIds;
  PowerUpTools powerUpTools;
  std::optional<std::vector<int>> lastAddedEffectIds;  // What the effect functions added last.
  bool isBgmTestInBattle = false;

  // Looks
  bool disableUI = false;
  bool disableCoreUI = false;
  bool enableUICursorHint = false;
  bool enableUIActionHint = false;
  bool disableShadowAndLight = false;
  bool useDefaultLightSetting = false;
  bool realtimeSetDecorateLight = false;
  bool setLightScale = false;
  float setLightScaleValue = 1;
  bool setHueShift = false;
  float setHueShiftValue = 0;
  float setSScaleValue = 0;
  float setVScaleValue = 0;
  bool disableBlood = false;
  bool disablePreAttackTrail = false;
  bool setBloodColor = false;
  Color bloodColor{1, 0, 0, 1};
  bool setBloodSplashColor = false;
  Color bloodSplashColor1{1, 0, 0, 1};
  Color bloodSplashColor2{1, 0, 0, 1};
  bool enablePostEffect = false;
  bool enablePostColorGrading = false;
  float setPostSaturation = 1;

  // Movement and path finding
  bool overrideTurnAccleraton = false;
  float turnAcceleration = 10;
  bool overrideMoveDrag = false;
  float moveDrag = 1;
  bool overrideRepelCoefficient = false;
  float repelCoefficient = 1;
  bool overrideRepelSpeedDragRatio = false;
  float repelSpeedDragRatio = 0.94f;
  bool displayMoveTrack = true;
  int displayMoveTrackLength = 32;
  bool displayMapOverlay = false;
  bool displayOriMapOverlay = false;
  bool displayMapAdjoinsOverlay = false;
  bool displayDebugLines = false;  // paths that walkers are following, and the like
  bool floatingEnemyAvoidCollideWithGroundObject = false;

  // Screens, sound and services
  bool debugUINavigator = false;
  PanelType debugToOpenPanel = PanelType::None;
  UIGuidanceKey uiGuidanceTestKey = UIGuidanceKey::Test1;
  bool alwaysPlayCharacterMovies = false;
  bool overridePlayMovieSpeed = false;
  float playMovieSpeed = 1;
  RecordItem recordItemToClear = RecordItem::None;
  bool testBgmFadePoint = false;
  int testBgmFadePointStart = 0;
  bool manuallySwitchBattleBgm = false;
  std::optional<std::string> visitedUpdateVersionStr;  // Four numbers joined by dots.
  AdDebugOption adDebugOption = AdDebugOption::Default;
  bool adDebugFastSkip = false;

  OrderedMap<KeyCode, std::string> DebugFunctionKeys;
  std::vector<std::pair<bool, std::string>> quarnLogTags;
  bool autoSave = true;
  static constexpr int END = 0;  // Closes the inspector's window group.
  Vec2 windowScrollPos{};

  // What game code posted by name, and how many seconds each is still shown.
  OrderedMap<std::string, std::string> logValues;
  OrderedMap<std::string, float> logValueTimers;

 private:
  // The buttons, and the option lists, conditions, validity tests and change hooks, each in a file of its
  // own.
  static void DescribeFunctions(Type<DebugSettings>& type);
  static void DescribeCompanions(Type<DebugSettings>& type);
  // The inspector's groups, sections, rows and blocks.
  static EditableObject::Arrangement InspectorArrangement();
};

// For a text form of the settings: a reference to an engine object (a map, a sprite) is written as null and
// every one is read back as none, since what it points at belongs to the running game only.
struct EngineObjectJsonConverter {
  static bool CanConvert(const ValueInfo& info);
  static Json WriteJson(const void* value, const ValueInfo& info);
  static void ReadJson(const Json& json, void* value, const ValueInfo& info);
};

}  // namespace game
