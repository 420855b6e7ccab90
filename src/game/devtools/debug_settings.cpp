#include "game/devtools/debug_settings.h"

#include "engine/reflect/type.h"
#include "game/foundation/quarn_log.h"

namespace game {

ENGINE_DESCRIBE(EditableObject) {
  ENGINE_FIELDS(EditorLabelWidth, StandardEditorLineHeight, GameEditorLineHeight);
}

ENGINE_DESCRIBE(DebugSettings) {
  type.Base<EditableObject>();
  ENGINE_FIELDS(fakePlatform, currentLanguage, showMultiLangKey, disableAnalytics,
                disableMultiLanguageRefresh, disableOnValidate, overrideScreenSize, screenSize,
                overrideScreenMode, fullScreenMode, hideInputIconInMobile, userLocalServer, useClientTime,
                disableVibrate, ignoreSaveDataUserId, disableDataVersionCompat);
  ENGINE_FIELDS(enableGod, enableFakeGod, enableRespawn, speedUp, speedUpSpeed, setAttack, setAttackValue,
                setLuck, setLuckValue, setRefresh, setRefreshValue, disableEnemy, disableTriggerRoom,
                disableDestroyableObjects, showWholeMapAtStart, showAllEnemyAtStart, showWholeMiniMapAtStart,
                showAllPortalAtStart, drawMapLinkValue, drawMapEnemyGroup, overrideRollCd, reduceSkillCd,
                reduceSkillMp, reduceShiftCd, disableAutoSave, DontPauseBeforeGameResume, mapGenStepMode,
                useStationaryRandom, staionaryRandomSeed, showItemDescAtButtomLeft, hideCharacterSpecialSkill,
                hideBottomRightInfo, forceShowStorageBranchesSelect, forceShowFirstInputSettings,
                forceShowFps);
  ENGINE_FIELDS(playSpecialLevel, selectDifficulty, selectGameMode, jumpLevelId, powerUpToJumpingLevel,
                testEnemyIds, testEnemyAddingEffectIDs, testEnemyAddingEffectOnStart, testEnemyElite,
                setTestEnemyHp, testEnemyHp, testEnemyKeepGenerating, testEnemeyGenerateInterval,
                customTestMap, testSceneChapterId, disableGuidanceCameraBlocks, calcFullExpOnJumpLevel,
                debugDropSpecificId, disableRuneRandomSave);
  ENGINE_FIELDS(defaultSelectCharacter, defaultBackCharacter, getWeapon, getWeaponLevel, getWeaponDamageType,
                getWeaponPassive, getWeaponSkill, getMetaSkill, getBodyPassive, getNeckPassive,
                forceShowEffectIcon, startAddingEffect, startAddingEffectIds);
  ENGINE_FIELDS(disableUI, disableCoreUI, enableUICursorHint, enableUIActionHint, disableShadowAndLight,
                useDefaultLightSetting, realtimeSetDecorateLight, setLightScale, setLightScaleValue,
                setHueShift, setHueShiftValue, setSScaleValue, setVScaleValue, disableBlood,
                disablePreAttackTrail, setBloodColor, bloodColor, setBloodSplashColor, bloodSplashColor1,
                bloodSplashColor2, enablePostEffect, enablePostColorGrading, setPostSaturation);
  ENGINE_FIELDS(overrideTurnAccleraton, turnAcceleration, overrideMoveDrag, moveDrag,
                overrideRepelCoefficient, repelCoefficient, overrideRepelSpeedDragRatio, repelSpeedDragRatio,
                displayMoveTrack, displayMoveTrackLength, displayMapOverlay, displayOriMapOverlay,
                displayMapAdjoinsOverlay, floatingEnemyAvoidCollideWithGroundObject);
  ENGINE_FIELDS(debugUINavigator, debugToOpenPanel, uiGuidanceTestKey, alwaysPlayCharacterMovies,
                overridePlayMovieSpeed, playMovieSpeed, recordItemToClear, testBgmFadePoint,
                testBgmFadePointStart, manuallySwitchBattleBgm, visitedUpdateVersionStr, adDebugOption,
                adDebugFastSkip);
  ENGINE_FIELDS(DebugFunctionKeys, quarnLogTags, autoSave);
  type.Function("RefreshQuarnLogTags", &DebugSettings::RefreshQuarnLogTags);
  type.Function("ReverseQuarnLogTags", &DebugSettings::ReverseQuarnLogTags);
  type.Function("ApplyQuarnLogTags", &DebugSettings::ApplyQuarnLogTags);
}

DebugSettings& DebugSettings::Instance() {
  static DebugSettings instance;
  return instance;
}

void DebugSettings::Log(std::string_view name, std::string_view value, float displayTime) {
  auto entry = LogValues.find(name);
  if (entry == LogValues.end()) entry = LogValues.emplace(name, LoggedValue()).first;
  entry->second.value = value;
  entry->second.secondsLeft = displayTime;
  SetDirty();
}

void DebugSettings::CheckLog(float deltaTime) {
  for (auto& [name, logged] : LogValues) logged.secondsLeft -= deltaTime;
  if (std::erase_if(LogValues, [](const auto& entry) { return entry.second.secondsLeft < 0; }) > 0)
    SetDirty();
}

void DebugSettings::RefreshQuarnLogTags() {
  for (const std::string& tag : QuarnLog::GetCurrentAllTags()) {
    const bool listed =
        std::ranges::any_of(quarnLogTags, [&](const auto& entry) { return entry.second == tag; });
    if (!listed) quarnLogTags.emplace_back(false, tag);
  }
}

void DebugSettings::ReverseQuarnLogTags() {
  for (auto& [enabled, tag] : quarnLogTags) enabled = !enabled;
}

void DebugSettings::ApplyQuarnLogTags() const {
  for (const auto& [enabled, tag] : quarnLogTags) QuarnLog::SetFilters(enabled, {tag});
}

}  // namespace game
