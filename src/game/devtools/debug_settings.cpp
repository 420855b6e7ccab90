#include "game/devtools/debug_settings.h"

#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/effects/effect_status.h"
#include "game/effects/passive_controller.h"
#include "game/flow/game_controller.h"
#include "game/foundation/quarn_log.h"
#include "game/player/player_entity.h"

namespace game {

ENGINE_DESCRIBE(DebugSettings::JumpLevelButtons) {}
ENGINE_DESCRIBE(DebugSettings::PowerUpTools) {}

ENGINE_DESCRIBE(DebugSettings) {
  type.Base<EditableObject>();
  ENGINE_FIELD(developerTools).Label("开发者工具");
  ENGINE_FIELD(fakePlatform).Label("模拟平台");
  ENGINE_FIELD(currentLanguage)
      .Label("游戏语言")
      .Annotate(CustomOptionsAttribute{.ShortName = "currentLanguage", .Path = "", .CanCache = true})
      .Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(showMultiLangKey).Label("显示多语言 key").Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(disableAnalytics).Label("本地禁用统计上报");
  ENGINE_FIELD(disableMultiLanguageRefresh).Label("编辑器禁用多语言刷新");
  ENGINE_FIELD(disableOnValidate).Label("禁用编辑时校验");
  ENGINE_FIELD(overrideScreenSize).Label("强制设置分辨率");
  ENGINE_FIELD(screenSize)
      .Label("分辨率")
      .Annotate(CustomOptionsAttribute{.ShortName = "screenSize", .Path = "", .CanCache = true});
  ENGINE_FIELD(overrideScreenMode).Label("强制设置屏幕模式");
  ENGINE_FIELD(fullScreenMode)
      .Label("屏幕模式")
      .Annotate(CustomOptionsAttribute{.ShortName = "fullScreenMode", .Path = "", .CanCache = true});
  ENGINE_FIELD(hideInputIconInMobile).Label("手机模式总是隐藏手柄按键");
  ENGINE_FIELD(userLocalServer).Label("使用本地服务器（需要重启）");
  ENGINE_FIELD(useClientTime).Label("使用客户端时间");
  ENGINE_FIELD(disableVibrate).Label("禁用手柄震动");
  ENGINE_FIELD(ignoreSaveDataUserId).Label("不检查存档用户id");
  ENGINE_FIELD(disableDataVersionCompat);
  ENGINE_FIELD(enableGod).Label("无敌");
  ENGINE_FIELD(enableFakeGod).Label("无敌(但会有受击动作)");
  ENGINE_FIELD(enableRespawn).Label("自动复活");
  ENGINE_FIELD(speedUp).Label("加速移动");
  ENGINE_FIELD(speedUpSpeed).Label("倍率");
  ENGINE_FIELD(setAttack).Label("设置攻击力");
  ENGINE_FIELD(setAttackValue).Label("攻击力");
  ENGINE_FIELD(setLuck).Label("设置幸运值");
  ENGINE_FIELD(setLuckValue).Label("幸运值");
  ENGINE_FIELD(setRefresh).Label("设置刷新次数");
  ENGINE_FIELD(setRefreshValue).Label("刷新次数");
  ENGINE_FIELD(disableEnemy).Label("禁用敌人").Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(disableTriggerRoom).Label("禁用触发房间");
  ENGINE_FIELD(disableDestroyableObjects).Label("不生成装饰物（木箱等）").Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(showWholeMapAtStart).Label("开始时显示全图");
  ENGINE_FIELD(showAllEnemyAtStart).Label("开始时显示所有敌人");
  ENGINE_FIELD(showWholeMiniMapAtStart).Label("开始时显示小地图全图");
  ENGINE_FIELD(showAllPortalAtStart).Label("开始时启用全部传送点");
  ENGINE_FIELD(drawMapLinkValue).Label("绘制地图的格子Link值");
  ENGINE_FIELD(drawMapEnemyGroup).Label("绘制地图的敌人群组信息");
  ENGINE_FIELD(overrideRollCd).Label("改写闪避CD");
  ENGINE_FIELD(reduceSkillCd).Label("技能CD降为1(需要重来)");
  ENGINE_FIELD(reduceSkillMp).Label("技能MP降为1(需要重来)");
  ENGINE_FIELD(reduceShiftCd).Label("换人CD降低");
  ENGINE_FIELD(disableAutoSave).Label("禁止自动保存");
  ENGINE_FIELD(DontPauseBeforeGameResume).Label("游戏继续前不暂停");
  ENGINE_FIELD(mapGenStepMode).Label("地图生成步进模式");
  ENGINE_FIELD(useStationaryRandom).Label("固定随机数");
  ENGINE_FIELD(staionaryRandomSeed).Label("seed").Annotate(ShownWhile{"Condition_ShowSeed"});
  ENGINE_FIELD(showItemDescAtButtomLeft).Label("物品描述固定在左下角");
  ENGINE_FIELD(hideCharacterSpecialSkill).Label("隐藏角色特殊技");
  ENGINE_FIELD(hideBottomRightInfo).Label("隐藏右下角信息");
  ENGINE_FIELD(forceShowStorageBranchesSelect).Label("总是弹出测试/正式存档选择");
  ENGINE_FIELD(forceShowFirstInputSettings).Label("总是弹出首次输入配置");
  ENGINE_FIELD(forceShowFps).Label("总是显示Fps（需要重启）");
  ENGINE_FIELD(playSpecialLevel)
      .Label("选择特殊场景模式")
      .Annotate(CustomOptionsAttribute{.ShortName = "playSpecialLevel", .Path = "", .CanCache = false});
  ENGINE_FIELD(selectDifficulty)
      .Label("指定难度")
      .Annotate(CustomOptionsAttribute{.ShortName = "selectDifficulty", .Path = "", .CanCache = false});
  ENGINE_FIELD(selectGameMode).Label("指定模式");
  ENGINE_FIELD(jumpLevelId)
      .Label("跳关")
      .Annotate(CustomOptionsAttribute{.ShortName = "jumpLevelId", .Path = "", .CanCache = true})
      .Annotate(ShownWhile{"Condition_ShowNormalDungeon"});
  ENGINE_FIELD(powerUpToJumpingLevel)
      .Label("跳关时强化")
      .Annotate(ShownWhile{"Condition_ShowJumpLevelBools"});
  ENGINE_FIELD(testEnemyIds)
      .Label("测试怪物")
      .Annotate(CustomOptionsAttribute{.ShortName = "Monsters", .Path = "/*/0", .CanCache = true})
      .Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(testEnemyAddingEffectIDs)
      .Label("被动IDs")
      .Annotate(CustomOptionsAttribute{.ShortName = "AllEffectIds", .Path = "/*", .CanCache = true})
      .Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(testEnemyAddingEffectOnStart)
      .Label("生成时附加被动")
      .Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(testEnemyElite)
      .Label("测试精英版怪物")
      .Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(setTestEnemyHp).Label("改写怪物血量").Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(testEnemyHp).Label("血量").Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(testEnemyKeepGenerating)
      .Label("死亡后重新生成")
      .Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(testEnemeyGenerateInterval)
      .Label("间隔(秒)")
      .Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(customTestMap).Label("自定义测试地图").Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(testSceneChapterId)
      .Label("章节风格")
      .Annotate(CustomOptionsAttribute{.ShortName = "ChapterIDs", .Path = "", .CanCache = true})
      .Annotate(ShownWhile{"Condition_ShowMonsterTestGroups"});
  ENGINE_FIELD(disableGuidanceCameraBlocks)
      .Label("禁用教程关的摄像机阻挡")
      .Annotate(ShownWhile{"Condition_ShowTestGuidance"});
  ENGINE_FIELD(calcFullExpOnJumpLevel).Label("跳关时计算完整经验");
  ENGINE_FIELD(jumpLevelButtons).Label("快速跳关").Annotate(CustomDrawer{[](EditableObject&) {
    JumpLevelButtons::OnDraw();
  }});
  ENGINE_FIELD(debugDropSpecificId)
      .Label("特定被动/技能")
      .Annotate(CustomOptionsAttribute{.ShortName = "AllEffectAndSkillIds", .Path = "", .CanCache = true});
  ENGINE_FIELD(disableRuneRandomSave).Label("禁止自动保存符文随机状态");
  ENGINE_FIELD(defaultSelectCharacter)
      .Label("默认选择的主角色")
      .Annotate(CustomOptionsAttribute{.ShortName = "MainCharacters", .Path = "", .CanCache = true})
      .Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(defaultBackCharacter)
      .Label("默认选择的副角色")
      .Annotate(CustomOptionsAttribute{.ShortName = "BackCharacters", .Path = "", .CanCache = true})
      .Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(getWeapon).Label("类型").Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(getWeaponLevel).Label("等级");
  ENGINE_FIELD(getWeaponDamageType).Label("元素属性").Annotate(ShownWhile{"Condition_ShowWeaponDamageType"});
  ENGINE_FIELD(getWeaponPassive)
      .Label("被动")
      .Annotate(CustomOptionsAttribute{.ShortName = "WeaponPassives", .Path = "", .CanCache = true});
  ENGINE_FIELD(getWeaponSkill)
      .Label("武器技能")
      .Annotate(CustomOptionsAttribute{.ShortName = "WeaponSkills", .Path = "", .CanCache = true});
  ENGINE_FIELD(getMetaSkill);
  ENGINE_FIELD(getBodyPassive);
  ENGINE_FIELD(getNeckPassive);
  ENGINE_FIELD(forceShowEffectIcon).Label("状态栏显示所有含图标的被动");
  ENGINE_FIELD(startAddingEffect).Label("开始时附加被动");
  ENGINE_FIELD(startAddingEffectIds)
      .Label("附加被动 IDs")
      .Annotate(CustomOptionsAttribute{.ShortName = "AllEffectIds", .Path = "/*/1", .CanCache = true});
  type.Property("playerEffects", [](DebugSettings&) { return PlayerEffects(); }).Label("当前玩家被动");
  type.Property("ProcessActionMaxDepth", [](DebugSettings&) { return ProcessActionMaxDepth(); })
      .Label("当前被动最大递归深度");
  ENGINE_FIELD(powerUpTools).Label("能力强化").Annotate(CustomDrawer{[](EditableObject& settings) {
    if (settings.Handler) PowerUpTools::OnDraw(*settings.Handler);
  }});
  ENGINE_FIELD(disableUI).Label("隐藏UI").Annotate(OnValueChangedAttribute{"CheckHideThings"});
  ENGINE_FIELD(disableCoreUI).Label("隐藏常驻UI").Annotate(OnValueChangedAttribute{"CheckHideCoreUIs"});
  ENGINE_FIELD(enableUICursorHint).Label("显示UI光标提示");
  ENGINE_FIELD(enableUIActionHint).Label("强制显示UI控制提示");
  ENGINE_FIELD(disableShadowAndLight)
      .Label("关闭光影效果")
      .Annotate(OnValueChangedAttribute{"CheckHideThings"});
  ENGINE_FIELD(useDefaultLightSetting);
  ENGINE_FIELD(realtimeSetDecorateLight);
  ENGINE_FIELD(setLightScale).Label("设置全局光照强度");
  ENGINE_FIELD(setLightScaleValue).Label("强度").Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(setHueShift).Label("设置全局色相偏移");
  ENGINE_FIELD(setHueShiftValue).Label("偏移").Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(setSScaleValue).Label("S缩放").Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(setVScaleValue).Label("V缩放").Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(disableBlood).Label("关闭血迹效果").Annotate(OnValueChangedAttribute{"CheckHideThings"});
  ENGINE_FIELD(disablePreAttackTrail).Label("禁用预生成的AttackTrail数据");
  ENGINE_FIELD(setBloodColor).Label("修改血迹颜色").Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(bloodColor).Annotate(OnValueChangedAttribute{"setBloodColor"});
  ENGINE_FIELD(setBloodSplashColor).Label("修改溅血颜色");
  ENGINE_FIELD(bloodSplashColor1);
  ENGINE_FIELD(bloodSplashColor2);
  ENGINE_FIELD(enablePostEffect).Label("启用后期处理").Annotate(OnValueChangedAttribute{"PostEffect"});
  ENGINE_FIELD(enablePostColorGrading)
      .Label("启用后期颜色调节")
      .Annotate(OnValueChangedAttribute{"PostEffect"});
  ENGINE_FIELD(setPostSaturation).Label("色相").Annotate(OnValueChangedAttribute{"PostEffect"});
  ENGINE_FIELD(overrideTurnAccleraton).Label("覆盖转向加速度");
  ENGINE_FIELD(turnAcceleration).Label("加速度");
  ENGINE_FIELD(overrideMoveDrag).Label("覆盖移动阻力系数");
  ENGINE_FIELD(moveDrag).Label("移动阻力系数");
  ENGINE_FIELD(overrideRepelCoefficient).Label("覆盖排斥加速度");
  ENGINE_FIELD(repelCoefficient).Label("排斥加速度");
  ENGINE_FIELD(overrideRepelSpeedDragRatio).Label("覆盖排斥速度阻力");
  ENGINE_FIELD(repelSpeedDragRatio).Label("排斥速度阻力");
  ENGINE_FIELD(displayMoveTrack).Label("绘制移动轨迹");
  ENGINE_FIELD(displayMoveTrackLength).Label("轨迹点容量");
  ENGINE_FIELD(displayMapOverlay).Label("显示寻路地图点");
  ENGINE_FIELD(displayOriMapOverlay).Label("显示原始地图点");
  ENGINE_FIELD(displayMapAdjoinsOverlay).Label("显示地图点邻接路径");
  ENGINE_FIELD(displayDebugLines).Label("显示调试线");
  ENGINE_FIELD(floatingEnemyAvoidCollideWithGroundObject).Label("飞行单位避开地面物体");
  ENGINE_FIELD(debugUINavigator).Label("显示UINavigator调试信息");
  ENGINE_FIELD(debugToOpenPanel);
  ENGINE_FIELD(uiGuidanceTestKey);
  ENGINE_FIELD(alwaysPlayCharacterMovies).Label("总是播放角色短片");
  ENGINE_FIELD(overridePlayMovieSpeed).Label("播放短片速度");
  ENGINE_FIELD(playMovieSpeed);
  ENGINE_FIELD(recordItemToClear)
      .Annotate(CustomOptionsAttribute{.ShortName = "recordItemToClear", .Path = "", .CanCache = true});
  ENGINE_FIELD(testBgmFadePoint).Label("顺序测试Bgm切换点");
  ENGINE_FIELD(testBgmFadePointStart);
  ENGINE_FIELD(manuallySwitchBattleBgm).Label("手动切换战斗Bgm");
  ENGINE_FIELD(visitedUpdateVersionStr).Label("已读更新版本");
  ENGINE_FIELD(adDebugOption).Label("广告调试选项");
  ENGINE_FIELD(adDebugFastSkip).Label("快速跳过广告");
  ENGINE_FIELD(DebugFunctionKeys)
      .Label("调试快捷键")
      .Annotate(CustomOptionsAttribute{.ShortName = "KeyCodes", .Path = "/*/key", .CanCache = true})
      .Annotate(
          CustomOptionsAttribute{.ShortName = "AllDebugFunctions", .Path = "/*/value", .CanCache = true});
  ENGINE_FIELD(quarnLogTags).Label("QuarnLog Tags");
  ENGINE_FIELD(autoSave).Label("自动保存");
  ENGINE_FIELD(EditorLabelWidth).Label("属性名称宽度");
  type.Property("EditorLineHeight", &DebugSettings::EditorLineHeight, &DebugSettings::SetEditorLineHeight)
      .Label("标准行高");
  ENGINE_FIELD(windowScrollPos);
  type.Function("RefreshQuarnLogTags", &DebugSettings::RefreshQuarnLogTags)
      .Label("抓取tags")
      .Annotate(FunctionAttribute{});
  type.Function("ReverseQuarnLogTags", &DebugSettings::ReverseQuarnLogTags)
      .Label("反转勾选")
      .Annotate(FunctionAttribute{});
  type.Function("ApplyQuarnLogTags", &DebugSettings::ApplyQuarnLogTags)
      .Label("应用勾选")
      .Annotate(FunctionAttribute{});
  DescribeFunctions(type);
  DescribeCompanions(type);
}

DebugSettings& DebugSettings::Instance() {
  static DebugSettings instance;
  return instance;
}

void DebugSettings::OpenDebugSettingsFile() const { OpenLink("file://" + FilePath.GetPath().string()); }

void DebugSettings::ResetDebugSettingsFile() {
  GameFile::TryDeleteFile(FilePath);
  wantRelaod = true;
}

std::optional<std::vector<std::string>> DebugSettings::PlayerEffects() {
  const PlayerEntity* player = GameController::IsInGamePhase() ? GameController::MyPlayer() : nullptr;
  if (!player) return std::nullopt;
  std::vector<std::string> lines;
  if (const ObjPassiveController* passives = player->GetPassiveController()) {
    for (const Ref<EffectStatus>& status : passives->GetAllEffects()) {
      if (status && status->data)
        lines.push_back(fmt::format("[{}] {}", status->data->id, status->data->name));
    }
  }
  return lines;
}

int DebugSettings::ProcessActionMaxDepth() { return ObjPassiveController::processActionMaxDepth; }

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
