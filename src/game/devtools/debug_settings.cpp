/*
 * Registers a large set of debugging options with the reflection system, giving them Chinese
 * labels, value ranges, option lists and change hooks, and decides how they are laid out in the
 * inspector. One shared settings object holds the values. A change passes through OnValueChanged,
 * which saves the object when automatic saving is on and the member is a saved one. The layout
 * refers to members by their registered names, so registration and layout have to agree on
 * spelling. The rest keeps short-lived named messages that Log adds and CheckLog ages, and a list
 * of log tags that is collected, toggled and then applied in separate steps.
 */
#include "game/foundation/diagnostics/debug_settings.h"

#include <nlohmann/json.hpp>

#include "engine/platform/window.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/devtools/inspector/my_gui_layout.h"
#include "game/effects/effect_status.h"
#include "game/effects/passive_controller.h"
#include "game/flow/game_controller.h"
#include "game/foundation/quarn_log.h"
#include "game/player/player_entity.h"
#include "game/storage/game_file.h"

namespace game {

// Opening and resetting the settings both go through this constant, so the two act on the same
// file.
const GameFilePath DebugSettings::FilePath = GameFilePath::FromPersistent("DebugSettings.json");

// Claims three kinds of value, the ones that refer to scene objects or assets, so that they go
// through the null handling of WriteJson and ReadJson below. Any other kind is refused.
bool EngineObjectJsonConverter::CanConvert(const ValueInfo& info) {
  return info.kind == ValueKind::SceneRef || info.kind == ValueKind::AssetRef ||
         info.kind == ValueKind::AssetPointer;
}

// A reference is written as JSON null whatever it points to, so its target is not carried into the
// output. Both arguments are left unnamed because the result does not depend on them.
Json EngineObjectJsonConverter::WriteJson(const void*, const ValueInfo&) { return nullptr; }

// Ignores the incoming JSON and reads a null in its place, which mirrors WriteJson. Even a
// document that holds something other than null for such a member has no influence on the result.
void EngineObjectJsonConverter::ReadJson(const Json&, void* value, const ValueInfo& info) {
  // The null goes through the general reader instead of being assigned here, because value is an
  // untyped pointer and only info tells what it points to.
  ReadJsonValue(Json(nullptr), value, info, {});
}
// The drawer lambda drops the pointer to the described value, as OnDraw is static and receives
// only the target. Whatever the buttons need must be reached through that target or through shared
// state, not through the JumpLevelButtons value.
ENGINE_DESCRIBE(DebugSettings::JumpLevelButtons) {
  type.Annotate(ICustomDrawer{[](void*, EditableTarget& target) { JumpLevelButtons::OnDraw(target); }});
}
// Works like the JumpLevelButtons description above: a static OnDraw replaces per-member drawing,
// and the powerUpTools field below is what places it in the settings.
ENGINE_DESCRIBE(DebugSettings::PowerUpTools) {
  type.Annotate(ICustomDrawer{[](void*, EditableTarget& target) { PowerUpTools::OnDraw(target); }});
}

// The identifier given to ENGINE_FIELD is also the member's registered name, and
// InspectorArrangement repeats it as a string. Odd spellings such as staionaryRandomSeed,
// testEnemeyGenerateInterval or overrideTurnAccleraton therefore have to stay the same in both
// places; the compiler does not check the strings, so renaming a field means editing its layout
// entry too. The order of registration here is not what sets the order on screen, which comes from
// the arrangement attached at the end.
ENGINE_DESCRIBE(DebugSettings) {
  type.Base<EditableObject>();
  ENGINE_FIELD(developerTools).Annotate(PropertyAttribute{}).Label("开发者工具");
  ENGINE_FIELD(fakePlatform).Annotate(PropertyAttribute{}).Label("模拟平台");
  // The first argument of CustomOptionsAttribute names the option list and the second is a path
  // into the value. The path is empty here because the choice applies to the whole field, while
  // collections further down use paths with a wildcard to reach part of each element.
  ENGINE_FIELD(currentLanguage)
      .Annotate(PropertyAttribute{})
      .Label("游戏语言")
      .Annotate(CustomOptionsAttribute("currentLanguage", "", true))
      .Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(showMultiLangKey)
      .Annotate(PropertyAttribute{})
      .Label("显示多语言 key")
      .Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(disableAnalytics).Annotate(PropertyAttribute{}).Label("本地禁用统计上报");
  ENGINE_FIELD(disableMultiLanguageRefresh).Annotate(PropertyAttribute{}).Label("编辑器禁用多语言刷新");
  ENGINE_FIELD(disableOnValidate).Annotate(PropertyAttribute{}).Label("禁用编辑时校验");
  ENGINE_FIELD(overrideScreenSize).Annotate(PropertyAttribute{}).Label("强制设置分辨率");
  ENGINE_FIELD(screenSize)
      .Annotate(PropertyAttribute{})
      .Label("分辨率")
      .Annotate(CustomOptionsAttribute("screenSize", "", true));
  ENGINE_FIELD(overrideScreenMode).Annotate(PropertyAttribute{}).Label("强制设置屏幕模式");
  ENGINE_FIELD(fullScreenMode)
      .Annotate(PropertyAttribute{})
      .Label("屏幕模式")
      .Annotate(CustomOptionsAttribute("fullScreenMode", "", true));
  ENGINE_FIELD(hideInputIconInMobile).Annotate(PropertyAttribute{}).Label("手机模式总是隐藏手柄按键");
  ENGINE_FIELD(userLocalServer).Annotate(PropertyAttribute{}).Label("使用本地服务器（需要重启）");
  ENGINE_FIELD(useClientTime).Annotate(PropertyAttribute{}).Label("使用客户端时间");
  ENGINE_FIELD(disableVibrate).Annotate(PropertyAttribute{}).Label("禁用手柄震动");
  ENGINE_FIELD(ignoreSaveDataUserId).Annotate(PropertyAttribute{}).Label("不检查存档用户id");
  ENGINE_FIELD(disableDataVersionCompat).Annotate(PropertyAttribute{});
  ENGINE_FIELD(enableGod).Annotate(PropertyAttribute{}).Label("无敌");
  ENGINE_FIELD(enableFakeGod).Annotate(PropertyAttribute{}).Label("无敌(但会有受击动作)");
  ENGINE_FIELD(enableRespawn).Annotate(PropertyAttribute{}).Label("自动复活");
  ENGINE_FIELD(speedUp).Annotate(PropertyAttribute{}).Label("加速移动");
  ENGINE_FIELD(speedUpSpeed).Annotate(PropertyAttribute{}).Label("倍率");
  ENGINE_FIELD(setAttack).Annotate(PropertyAttribute{}).Label("设置攻击力");
  ENGINE_FIELD(setAttackValue).Annotate(PropertyAttribute{}).Label("攻击力");
  ENGINE_FIELD(setLuck).Annotate(PropertyAttribute{}).Label("设置幸运值");
  ENGINE_FIELD(setLuckValue).Annotate(PropertyAttribute{}).Label("幸运值");
  ENGINE_FIELD(setRefresh).Annotate(PropertyAttribute{}).Label("设置刷新次数");
  ENGINE_FIELD(setRefreshValue).Annotate(PropertyAttribute{}).Label("刷新次数");
  ENGINE_FIELD(disableEnemy)
      .Annotate(PropertyAttribute{})
      .Label("禁用敌人")
      .Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(disableTriggerRoom).Annotate(PropertyAttribute{}).Label("禁用触发房间");
  ENGINE_FIELD(disableDestroyableObjects)
      .Annotate(PropertyAttribute{})
      .Label("不生成装饰物（木箱等）")
      .Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(showWholeMapAtStart).Annotate(PropertyAttribute{}).Label("开始时显示全图");
  ENGINE_FIELD(showAllEnemyAtStart).Annotate(PropertyAttribute{}).Label("开始时显示所有敌人");
  ENGINE_FIELD(showWholeMiniMapAtStart).Annotate(PropertyAttribute{}).Label("开始时显示小地图全图");
  ENGINE_FIELD(showAllPortalAtStart).Annotate(PropertyAttribute{}).Label("开始时启用全部传送点");
  ENGINE_FIELD(drawMapLinkValue).Annotate(PropertyAttribute{}).Label("绘制地图的格子Link值");
  ENGINE_FIELD(drawMapEnemyGroup).Annotate(PropertyAttribute{}).Label("绘制地图的敌人群组信息");
  ENGINE_FIELD(overrideRollCd).Annotate(PropertyAttribute{}).Label("改写闪避CD");
  ENGINE_FIELD(reduceSkillCd).Annotate(PropertyAttribute{}).Label("技能CD降为1(需要重来)");
  ENGINE_FIELD(reduceSkillMp).Annotate(PropertyAttribute{}).Label("技能MP降为1(需要重来)");
  ENGINE_FIELD(reduceShiftCd).Annotate(PropertyAttribute{}).Label("换人CD降低");
  ENGINE_FIELD(disableAutoSave).Annotate(PropertyAttribute{}).Label("禁止自动保存");
  ENGINE_FIELD(DontPauseBeforeGameResume).Annotate(PropertyAttribute{}).Label("游戏继续前不暂停");
  ENGINE_FIELD(mapGenStepMode).Annotate(PropertyAttribute{}).Label("地图生成步进模式");
  ENGINE_FIELD(useStationaryRandom).Annotate(PropertyAttribute{}).Label("固定随机数");
  ENGINE_FIELD(staionaryRandomSeed).Annotate(PropertyAttribute{}).Label("seed");
  ENGINE_FIELD(showItemDescAtButtomLeft).Annotate(PropertyAttribute{}).Label("物品描述固定在左下角");
  ENGINE_FIELD(hideCharacterSpecialSkill).Annotate(PropertyAttribute{}).Label("隐藏角色特殊技");
  ENGINE_FIELD(hideBottomRightInfo).Annotate(PropertyAttribute{}).Label("隐藏右下角信息");
  ENGINE_FIELD(forceShowStorageBranchesSelect)
      .Annotate(PropertyAttribute{})
      .Label("总是弹出测试/正式存档选择");
  ENGINE_FIELD(forceShowFirstInputSettings).Annotate(PropertyAttribute{}).Label("总是弹出首次输入配置");
  ENGINE_FIELD(forceShowFps).Annotate(PropertyAttribute{}).Label("总是显示Fps（需要重启）");
  ENGINE_FIELD(playSpecialLevel)
      .Annotate(PropertyAttribute{})
      .Label("选择特殊场景模式")
      .Annotate(CustomOptionsAttribute("playSpecialLevel", "", false));
  ENGINE_FIELD(selectDifficulty)
      .Annotate(PropertyAttribute{})
      .Label("指定难度")
      .Annotate(CustomOptionsAttribute("selectDifficulty", "", false));
  ENGINE_FIELD(selectGameMode).Annotate(PropertyAttribute{}).Label("指定模式");
  ENGINE_FIELD(jumpLevelId)
      .Annotate(PropertyAttribute{})
      .Label("跳关")
      .Annotate(CustomOptionsAttribute("jumpLevelId", "", true));
  ENGINE_FIELD(powerUpToJumpingLevel).Annotate(PropertyAttribute{}).Label("跳关时强化");
  ENGINE_FIELD(testEnemyIds)
      .Annotate(PropertyAttribute{})
      .Label("测试怪物")
      .Annotate(CustomOptionsAttribute("Monsters", "/*/0", true))
      .Annotate(ElementLabelsAttribute({"类型", "数量"}).At("/*"))
      .Annotate(SpecialAttribute(Special::HideCollectionLabel));
  ENGINE_FIELD(testEnemyAddingEffectIDs)
      .Annotate(PropertyAttribute{})
      .Label("被动IDs")
      .Annotate(CustomOptionsAttribute("AllEffectIds", "/*", true));
  ENGINE_FIELD(testEnemyAddingEffectOnStart).Annotate(PropertyAttribute{}).Label("生成时附加被动");
  ENGINE_FIELD(testEnemyElite).Annotate(PropertyAttribute{}).Label("测试精英版怪物");
  ENGINE_FIELD(setTestEnemyHp).Annotate(PropertyAttribute{}).Label("改写怪物血量");
  ENGINE_FIELD(testEnemyHp).Annotate(PropertyAttribute{}).Label("血量");
  ENGINE_FIELD(testEnemyKeepGenerating).Annotate(PropertyAttribute{}).Label("死亡后重新生成");
  ENGINE_FIELD(testEnemeyGenerateInterval).Annotate(PropertyAttribute{}).Label("间隔(秒)");
  ENGINE_FIELD(customTestMap).Annotate(PropertyAttribute{}).Label("自定义测试地图");
  ENGINE_FIELD(testSceneChapterId)
      .Annotate(PropertyAttribute{})
      .Label("章节风格")
      .Annotate(CustomOptionsAttribute("ChapterIDs", "", true));
  ENGINE_FIELD(disableGuidanceCameraBlocks).Annotate(PropertyAttribute{}).Label("禁用教程关的摄像机阻挡");
  ENGINE_FIELD(calcFullExpOnJumpLevel).Annotate(PropertyAttribute{}).Label("跳关时计算完整经验");
  ENGINE_FIELD(jumpLevelButtons).Annotate(PropertyAttribute{}).Label("快速跳关");
  ENGINE_FIELD(debugDropSpecificId)
      .Annotate(PropertyAttribute{})
      .Label("特定被动/技能")
      .Annotate(CustomOptionsAttribute("AllEffectAndSkillIds", "", true));
  ENGINE_FIELD(disableRuneRandomSave).Annotate(PropertyAttribute{}).Label("禁止自动保存符文随机状态");
  ENGINE_FIELD(defaultSelectCharacter)
      .Annotate(PropertyAttribute{})
      .Label("默认选择的主角色")
      .Annotate(CustomOptionsAttribute("MainCharacters", "", true))
      .Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(defaultBackCharacter)
      .Annotate(PropertyAttribute{})
      .Label("默认选择的副角色")
      .Annotate(CustomOptionsAttribute("BackCharacters", "", true))
      .Annotate(OnValueChangedAttribute{});
  ENGINE_FIELD(getWeapon).Annotate(PropertyAttribute{}).Label("类型").Annotate(OnValueChangedAttribute{});
  // The range is declared for the inspector control, from 1 to 10. It is metadata on the field and
  // puts no limit on code that assigns getWeaponLevel directly.
  ENGINE_FIELD(getWeaponLevel).Annotate(PropertyAttribute{}).Label("等级").Annotate(IntRangeAttribute(1, 10));
  ENGINE_FIELD(getWeaponDamageType).Annotate(PropertyAttribute{}).Label("元素属性");
  ENGINE_FIELD(getWeaponPassive)
      .Annotate(PropertyAttribute{})
      .Label("被动")
      .Annotate(CustomOptionsAttribute("WeaponPassives", "", true));
  ENGINE_FIELD(getWeaponSkill)
      .Annotate(PropertyAttribute{})
      .Label("武器技能")
      .Annotate(CustomOptionsAttribute("WeaponSkills", "", true));
  // The three fields from here on carry no PropertyAttribute and no label, and they do not occur
  // in InspectorArrangement. useDefaultLightSetting, realtimeSetDecorateLight and windowScrollPos
  // are registered in the same bare way.
  ENGINE_FIELD(getMetaSkill);
  ENGINE_FIELD(getBodyPassive);
  ENGINE_FIELD(getNeckPassive);
  ENGINE_FIELD(forceShowEffectIcon).Annotate(PropertyAttribute{}).Label("状态栏显示所有含图标的被动");
  ENGINE_FIELD(startAddingEffect).Annotate(PropertyAttribute{}).Label("开始时附加被动");
  ENGINE_FIELD(startAddingEffectIds)
      .Annotate(PropertyAttribute{})
      .Label("附加被动 IDs")
      .Annotate(CustomOptionsAttribute("AllEffectIds", "/*/1", true))
      .Annotate(SimpleToggleAttribute("/*/0"))
      .Annotate(SpecialAttribute(Special::HideCollectionLabel));
  // Registered with a getter and no setter, so the list is worked out from the current player each
  // time the getter runs and no copy is kept in the settings.
  type.Property("playerEffects", [](DebugSettings&) { return PlayerEffects(); })
      .Annotate(PropertyAttribute{})
      .Label("当前玩家被动");
  type.Property("ProcessActionMaxDepth", [](DebugSettings&) { return ProcessActionMaxDepth(); })
      .Annotate(PropertyAttribute{})
      .Label("当前被动最大递归深度");
  ENGINE_FIELD(powerUpTools).Annotate(PropertyAttribute{}).Label("能力强化");
  // The string in OnValueChangedAttribute is shared on purpose by related members: disableUI,
  // disableShadowAndLight and disableBlood all carry CheckHideThings, and the post-processing
  // members all carry PostEffect. Attributes with empty braces carry no such name.
  ENGINE_FIELD(disableUI)
      .Annotate(PropertyAttribute{})
      .Label("隐藏UI")
      .Annotate(OnValueChangedAttribute{"CheckHideThings"});
  ENGINE_FIELD(disableCoreUI)
      .Annotate(PropertyAttribute{})
      .Label("隐藏常驻UI")
      .Annotate(OnValueChangedAttribute{"CheckHideCoreUIs"});
  ENGINE_FIELD(enableUICursorHint).Annotate(PropertyAttribute{}).Label("显示UI光标提示");
  ENGINE_FIELD(enableUIActionHint).Annotate(PropertyAttribute{}).Label("强制显示UI控制提示");
  ENGINE_FIELD(disableShadowAndLight)
      .Annotate(PropertyAttribute{})
      .Label("关闭光影效果")
      .Annotate(OnValueChangedAttribute{"CheckHideThings"});
  ENGINE_FIELD(useDefaultLightSetting);
  ENGINE_FIELD(realtimeSetDecorateLight);
  ENGINE_FIELD(setLightScale).Annotate(PropertyAttribute{}).Label("设置全局光照强度");
  ENGINE_FIELD(setLightScaleValue)
      .Annotate(PropertyAttribute{})
      .Label("强度")
      .Annotate(OnValueChangedAttribute{})
      .Annotate(FloatRangeAttribute(0, 10));
  ENGINE_FIELD(setHueShift).Annotate(PropertyAttribute{}).Label("设置全局色相偏移");
  ENGINE_FIELD(setHueShiftValue)
      .Annotate(PropertyAttribute{})
      .Label("偏移")
      .Annotate(OnValueChangedAttribute{})
      .Annotate(FloatRangeAttribute(-1, 1));
  // Despite the set prefix, which marks an on/off switch in names such as setHueShift, this member
  // and setVScaleValue hold the number itself and have no switch field of their own. Both accept
  // -1 to 2 in the inspector, a wider span than the -1 to 1 of the hue shift.
  ENGINE_FIELD(setSScaleValue)
      .Annotate(PropertyAttribute{})
      .Label("S缩放")
      .Annotate(OnValueChangedAttribute{})
      .Annotate(FloatRangeAttribute(-1, 2));
  ENGINE_FIELD(setVScaleValue)
      .Annotate(PropertyAttribute{})
      .Label("V缩放")
      .Annotate(OnValueChangedAttribute{})
      .Annotate(FloatRangeAttribute(-1, 2));
  ENGINE_FIELD(disableBlood)
      .Annotate(PropertyAttribute{})
      .Label("关闭血迹效果")
      .Annotate(OnValueChangedAttribute{"CheckHideThings"});
  ENGINE_FIELD(disablePreAttackTrail).Annotate(PropertyAttribute{}).Label("禁用预生成的AttackTrail数据");
  ENGINE_FIELD(setBloodColor)
      .Annotate(PropertyAttribute{})
      .Label("修改血迹颜色")
      .Annotate(OnValueChangedAttribute{});
  // The change hook carries the name of the setBloodColor switch and not its own, which ties an
  // edit of the colour to the same name as the switch. The label is hidden because the layout puts
  // the colour beside that switch in one row.
  ENGINE_FIELD(bloodColor)
      .Annotate(PropertyAttribute{.HideLabel = true})
      .Annotate(OnValueChangedAttribute{"setBloodColor"});
  ENGINE_FIELD(setBloodSplashColor).Annotate(PropertyAttribute{}).Label("修改溅血颜色");
  ENGINE_FIELD(bloodSplashColor1).Annotate(PropertyAttribute{.HideLabel = true});
  ENGINE_FIELD(bloodSplashColor2).Annotate(PropertyAttribute{.HideLabel = true});
  ENGINE_FIELD(enablePostEffect)
      .Annotate(PropertyAttribute{})
      .Label("启用后期处理")
      .Annotate(OnValueChangedAttribute{"PostEffect"});
  ENGINE_FIELD(enablePostColorGrading)
      .Annotate(PropertyAttribute{})
      .Label("启用后期颜色调节")
      .Annotate(OnValueChangedAttribute{"PostEffect"});
  ENGINE_FIELD(setPostSaturation)
      .Annotate(PropertyAttribute{})
      .Label("色相")
      .Annotate(OnValueChangedAttribute{"PostEffect"})
      .Annotate(FloatRangeAttribute(0, 2));
  // The lambda returns by value, so the inspector gets a copy of the map and cannot alter
  // logValues through it. NotSaved keeps these passing messages out of the saved data. The
  // registered name starts with a capital L, unlike the field, and the layout has to use that
  // form.
  type.Property("LogValues", [](DebugSettings& settings) { return settings.logValues; })
      .NotSaved()
      .Annotate(PropertyAttribute{})
      .Label("Values")
      .Annotate(SpecialAttribute(Special::HideCollectionLabel));
  ENGINE_FIELD(overrideTurnAccleraton).Annotate(PropertyAttribute{}).Label("覆盖转向加速度");
  ENGINE_FIELD(turnAcceleration).Annotate(PropertyAttribute{}).Label("加速度");
  ENGINE_FIELD(overrideMoveDrag).Annotate(PropertyAttribute{}).Label("覆盖移动阻力系数");
  ENGINE_FIELD(moveDrag).Annotate(PropertyAttribute{}).Label("移动阻力系数");
  ENGINE_FIELD(overrideRepelCoefficient).Annotate(PropertyAttribute{}).Label("覆盖排斥加速度");
  ENGINE_FIELD(repelCoefficient).Annotate(PropertyAttribute{}).Label("排斥加速度");
  ENGINE_FIELD(overrideRepelSpeedDragRatio).Annotate(PropertyAttribute{}).Label("覆盖排斥速度阻力");
  ENGINE_FIELD(repelSpeedDragRatio).Annotate(PropertyAttribute{}).Label("排斥速度阻力");
  ENGINE_FIELD(displayMoveTrack).Annotate(PropertyAttribute{}).Label("绘制移动轨迹");
  ENGINE_FIELD(displayMoveTrackLength).Annotate(PropertyAttribute{}).Label("轨迹点容量");
  ENGINE_FIELD(displayMapOverlay).Annotate(PropertyAttribute{}).Label("显示寻路地图点");
  ENGINE_FIELD(displayOriMapOverlay).Annotate(PropertyAttribute{}).Label("显示原始地图点");
  ENGINE_FIELD(displayMapAdjoinsOverlay).Annotate(PropertyAttribute{}).Label("显示地图点邻接路径");
  ENGINE_FIELD(displayDebugLines).Annotate(PropertyAttribute{}).Label("显示调试线");
  ENGINE_FIELD(floatingEnemyAvoidCollideWithGroundObject)
      .Annotate(PropertyAttribute{})
      .Label("飞行单位避开地面物体");
  ENGINE_FIELD(debugUINavigator).Annotate(PropertyAttribute{}).Label("显示UINavigator调试信息");
  ENGINE_FIELD(debugToOpenPanel).Annotate(PropertyAttribute{.HideLabel = true});
  ENGINE_FIELD(uiGuidanceTestKey).Annotate(PropertyAttribute{.HideLabel = true});
  ENGINE_FIELD(alwaysPlayCharacterMovies).Annotate(PropertyAttribute{}).Label("总是播放角色短片");
  ENGINE_FIELD(overridePlayMovieSpeed).Annotate(PropertyAttribute{}).Label("播放短片速度");
  ENGINE_FIELD(playMovieSpeed)
      .Annotate(PropertyAttribute{.HideLabel = true})
      .Annotate(FloatRangeAttribute(0, 10));
  ENGINE_FIELD(recordItemToClear)
      .Annotate(PropertyAttribute{.HideLabel = true})
      .Annotate(CustomOptionsAttribute("recordItemToClear", "", true));
  ENGINE_FIELD(testBgmFadePoint).Annotate(PropertyAttribute{}).Label("顺序测试Bgm切换点");
  ENGINE_FIELD(testBgmFadePointStart).Annotate(PropertyAttribute{.HideLabel = true});
  ENGINE_FIELD(manuallySwitchBattleBgm).Annotate(PropertyAttribute{}).Label("手动切换战斗Bgm");
  ENGINE_FIELD(visitedUpdateVersionStr).Annotate(PropertyAttribute{}).Label("已读更新版本");
  ENGINE_FIELD(adDebugOption).Annotate(PropertyAttribute{}).Label("广告调试选项");
  ENGINE_FIELD(adDebugFastSkip).Annotate(PropertyAttribute{}).Label("快速跳过广告");
  ENGINE_FIELD(DebugFunctionKeys)
      .Annotate(PropertyAttribute{})
      .Label("调试快捷键")
      .Annotate(CustomOptionsAttribute("KeyCodes", "/*/key", true))
      .Annotate(CustomOptionsAttribute("AllDebugFunctions", "/*/value", true))
      .Annotate(ElementLabelsAttribute({"触发键", "触发功能"}));
  ENGINE_FIELD(quarnLogTags)
      .Annotate(PropertyAttribute{})
      .Label("QuarnLog Tags")
      .Annotate(SimpleToggleAttribute("/*/0"))
      .Annotate(SpecialAttribute(Special::HideCollectionLabel));
  ENGINE_FIELD(autoSave).Annotate(PropertyAttribute{}).Label("自动保存");
  // Both window parameters are registered through accessors instead of as fields, because writing
  // them involves more than storing a number: the label width marks the settings dirty, and the
  // line height first has to choose which of two stored values is meant.
  type.Property("EditorLabelWidth", &DebugSettings::LabelWidth, &DebugSettings::SetLabelWidth)
      .Annotate(PropertyAttribute{})
      .Label("属性名称宽度")
      .Annotate(FloatRangeAttribute(120, 240));
  type.Property("EditorLineHeight", &DebugSettings::EditorLineHeight, &DebugSettings::SetEditorLineHeight)
      .Annotate(PropertyAttribute{})
      .Annotate(FloatRangeAttribute(32, 200))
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
  // Both helpers receive the same type object, so what they register joins the members above on
  // one type. The arrangement is attached last and refers to entries by name alone.
  DescribeFunctions(type);
  DescribeCompanions(type);
  type.Annotate(InspectorArrangement());
}

// Two heights are kept, one for the inspector drawn inside the game and one for the standard
// editor, and the current layout decides which is reported. The same property can therefore show
// different numbers in the two places.
float DebugSettings::EditorLineHeight() const {
  return MyGUILayout::Current()._inGame_ ? GameEditorLineHeight : StandardEditorLineHeight;
}

// The conditional yields a reference to one of the two variables, so the assignment changes just
// the height for the current layout. Its test must stay identical to the one in EditorLineHeight,
// or a value set in one mode would be read back from the other.
void DebugSettings::SetEditorLineHeight(float height) {
  (MyGUILayout::Current()._inGame_ ? GameEditorLineHeight : StandardEditorLineHeight) = height;
}

// Stores the width as given; the limits of 120 to 240 exist only as the range attribute on the
// property, so a direct caller has to keep to them itself.
void DebugSettings::SetLabelWidth(float width) {
  EditorLabelWidth = width;
  SetDirty();
}

// Receives the registered name of the changed member. An empty name or switched-off automatic
// saving ends the call before any lookup.
void DebugSettings::OnValueChanged(std::string_view member) {
  if (member.empty() || !autoSave) return;
  const FieldInfo* field = GetType().FindField(member);
  // A name that matches no registered field gives a null pointer, and a field excluded from saving
  // cannot alter the file, so neither causes a write.
  if (field && field->isSaved) Save();
}

// The object is built on the first call and lives until the program exits. The language guarantees
// that construction happens once even when several threads arrive together, but later access to
// the members gets no locking from this.
DebugSettings& DebugSettings::Instance() {
  static DebugSettings instance;
  return instance;
}

void DebugSettings::OpenDebugSettingsFile() const { OpenLink("file://" + FilePath.GetPath().string()); }

// Removes the file and raises a flag, leaving the values in memory untouched. Defaults do not take
// effect inside this call; that is left to whatever acts on wantRelaod.
void DebugSettings::ResetDebugSettingsFile() {
  GameFile::TryDeleteFile(FilePath);
  wantRelaod = true;
}

// An empty optional means there is no player to ask, whereas an empty list means there is a player
// without listed effects. Callers can tell the two apart, so the cases should not be merged.
std::optional<std::vector<std::string>> DebugSettings::PlayerEffects() {
  // MyPlayer is asked only during the game phase; outside it the pointer stays null and the next
  // line returns early.
  const PlayerEntity* player = GameController::IsInGamePhase() ? GameController::MyPlayer() : nullptr;
  if (!player) return std::nullopt;
  std::vector<std::string> lines;
  if (const ObjPassiveController* passives = player->GetPassiveController()) {
    for (const Ref<EffectStatus>& status : passives->GetAllEffects()) {
      // Both the status reference and its data may be null, and such entries are skipped, so the
      // list can be shorter than the controller's own. A status with id 12 and name Burn would
      // appear as [12] Burn.
      if (status && status->data)
        lines.push_back(fmt::format("[{}] {}", status->data->id, status->data->name));
    }
  }
  return lines;
}

int DebugSettings::ProcessActionMaxDepth() { return ObjPassiveController::processActionDepthMax; }

// Shows a named value for a limited time. The text and the remaining time sit in two maps under
// the same key, so both have to be written together. Logging a name again replaces its text and
// restarts its time instead of adding a second entry.
void DebugSettings::Log(std::string_view name, std::string_view value, float displayTime) {
  const std::string key(name);
  logValues.insert_or_assign(key, std::string(value));
  logValueTimers.insert_or_assign(key, displayTime);
  SetDirty();
}

// Ages the entries made by Log. deltaTime must use the same unit as the displayTime passed there,
// since one is subtracted from the other.
void DebugSettings::CheckLog(float deltaTime) {
  // Names are collected first and erased afterwards, because erasing from logValues inside the
  // loop would invalidate the iterator the loop stands on. They are stored as copies, so they stay
  // valid once the map's own key is gone.
  std::vector<std::string> expired;
  for (const auto& [name, value] : logValues) {
    // Taking a reference lets the subtraction below update the stored timer. A name without a
    // timer would get one of zero here and expire on the first positive deltaTime.
    float& left = logValueTimers[name];
    // The comparison is strict, so an entry that reaches exactly zero survives until the next
    // call. With a time of 1 and steps of 0.5, the timer goes to 0.5, then to 0, and the third
    // call finds -0.5 and removes the entry.
    if (left - deltaTime < 0)
      expired.push_back(name);
    else
      left -= deltaTime;
  }
  // Both maps lose the key together, which keeps them in step. The object is marked dirty only
  // when something was removed, so calls that merely count down do not mark it.
  for (const std::string& name : expired) {
    logValues.erase(name);
    logValueTimers.erase(name);
    SetDirty();
  }
}

// Merges the currently known tags into the list without touching what is there. With ui already
// enabled and the tags ui and net reported, ui keeps its setting and net is appended as disabled.
// Tags that are no longer reported stay in the list.
void DebugSettings::RefreshQuarnLogTags() {
  for (const std::string& tag : QuarnLog::GetCurrentAllTags()) {
    // The search runs over the growing list, so a tag reported twice in one pass is still added
    // once. Only the tag is compared, not the flag in the first half of the pair.
    const bool listed =
        std::ranges::any_of(quarnLogTags, [&](const auto& entry) { return entry.second == tag; });
    if (!listed) quarnLogTags.emplace_back(false, tag);
  }
}

// Binding by reference makes the flip reach the stored pairs. It changes the list alone; the log
// filters follow when ApplyQuarnLogTags is run.
void DebugSettings::ReverseQuarnLogTags() {
  for (auto& [enabled, tag] : quarnLogTags) enabled = !enabled;
}

// Sends the state of each listed tag, disabled ones included, so that unticking a tag is passed on
// as well as ticking it. One call is made per tag because each carries its own flag.
void DebugSettings::ApplyQuarnLogTags() const {
  for (const auto& [enabled, tag] : quarnLogTags) QuarnLog::SetFilters(enabled, {tag});
}

}  // namespace game

namespace game {
namespace {

using Entry = EditableObject::Arrangement::Entry;
using Layout = EditableObject::Layout;

// Writes the arrangement in the order it is read on screen.
class Arranging {
 public:
  // An entry without a token stands for a member name. The views are copied out of the list, whose
  // storage ends with the call, but the text they point to is not copied at this step; the string
  // literals used below last for the whole run.
  Arranging& Members(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) entries.push_back({std::nullopt, name});
    return *this;
  }
  // A structural entry, where text carries a group name, section name or condition and stays empty
  // for tokens that need none. Returning the object itself is what allows the long chains below.
  Arranging& Token(Layout token, std::string_view text = {}) {
    entries.push_back({token, text});
    return *this;
  }
  // Each opening token needs its matching closing call, innermost first. This class only appends
  // entries and does not count open groups, rows or conditions, so the balance rests with the
  // caller. Section and Space have no closing counterpart.
  Arranging& Group(std::string_view name) { return Token(Layout::BeginGroup, name); }
  Arranging& EndGroup() { return Token(Layout::EndGroup); }
  Arranging& Section(std::string_view name) { return Token(Layout::Section, name); }
  Arranging& Space() { return Token(Layout::Space); }
  Arranging& BeginRow() { return Token(Layout::BeginHorizontal); }
  Arranging& EndRow() { return Token(Layout::EndHorizontal); }
  // Wraps the names in a pair of row tokens. Row with speedUp and speedUpSpeed appends four
  // entries: the row start, the two names and the row end.
  Arranging& Row(std::initializer_list<std::string_view> names) { return BeginRow().Members(names).EndRow(); }
  // A row that wraps when its buttons do not fit.
  Arranging& FlexRow(std::initializer_list<std::string_view> names) {
    return Token(Layout::BeginFlexHorizontal).Members(names).Token(Layout::EndFlexHorizontal);
  }
  // What follows up to EndWhen is shown only while the condition holds.
  Arranging& When(std::string_view condition) { return Token(Layout::BeginDynamicContent, condition); }
  Arranging& EndWhen() { return Token(Layout::EndDynamicContent); }

  std::vector<Entry> entries;
};

}  // namespace

// Lists the panel's contents from top to bottom as a flat sequence in which opening and closing
// tokens express the nesting. Names must match registered ones exactly, including the capital L of
// LogValues.
EditableObject::Arrangement DebugSettings::InspectorArrangement() {
  Arranging a;
  a.Group("系统")
      .Members({"developerTools", "fakePlatform", "currentLanguage"})
      .Row({"DebugFunction_PrevLanguage", "DebugFunction_NextLanguage"})
      .Members({"showMultiLangKey", "disableAnalytics", "disableMultiLanguageRefresh", "disableOnValidate"})
      .Row({"overrideScreenSize", "screenSize"})
      .Row({"overrideScreenMode", "fullScreenMode"})
      .Members({"hideInputIconInMobile", "userLocalServer", "useClientTime", "disableVibrate",
                "ignoreSaveDataUserId", "disableDataVersionCompat"})
      .EndGroup();

  // Switches that come with a value share a row with it. For step mode and the fixed seed, the row
  // is written out by hand because a condition sits inside it: the switch is always listed, and
  // the extra entry appears beside it only when the condition holds.
  a.Group("设定")
      .Members({"enableGod", "enableFakeGod", "enableRespawn"})
      .Row({"speedUp", "speedUpSpeed"})
      .Row({"setAttack", "setAttackValue"})
      .Row({"setLuck", "setLuckValue"})
      .Row({"setRefresh", "setRefreshValue"})
      .Members({"disableEnemy", "disableTriggerRoom", "disableDestroyableObjects", "showWholeMapAtStart",
                "showAllEnemyAtStart", "showWholeMiniMapAtStart", "showAllPortalAtStart", "drawMapLinkValue",
                "drawMapEnemyGroup", "overrideRollCd", "reduceSkillCd", "reduceSkillMp", "reduceShiftCd",
                "disableAutoSave", "DontPauseBeforeGameResume"})
      .BeginRow()
      .Members({"mapGenStepMode"})
      .When("Condition_ShowNextStepButton")
      .Members({"Action_GenMapNextStep"})
      .EndWhen()
      .EndRow()
      .BeginRow()
      .Members({"useStationaryRandom"})
      .When("Condition_ShowSeed")
      .Members({"staionaryRandomSeed"})
      .EndWhen()
      .EndRow()
      .Members({"ReuseLevelRandomSeed", "showItemDescAtButtomLeft", "hideCharacterSpecialSkill",
                "hideBottomRightInfo", "forceShowStorageBranchesSelect", "forceShowFirstInputSettings",
                "forceShowFps"})
      .EndGroup();

  // Conditions nest here: the one for the jump bools lies inside a row that itself lies inside the
  // normal dungeon block, so powerUpToJumpingLevel needs both to hold. Moving an EndWhen or EndRow
  // changes what the outer condition covers.
  a.Group("场景")
      .Row({"Action_GoStartScene", "Action_GoSelectScene"})
      .Space()
      .Members({"playSpecialLevel"})
      .Row({"selectDifficulty", "selectGameMode"})
      .Space()
      .When("Condition_ShowPlayButton")
      .Members({"Action_GoMainScene"})
      .EndWhen()
      .When("Condition_ShowNormalDungeon")
      .BeginRow()
      .Members({"jumpLevelId"})
      .When("Condition_ShowJumpLevelBools")
      .Members({"powerUpToJumpingLevel"})
      .EndWhen()
      .EndRow()
      .Row({"Action_JumpToSelectLevel", "Action_RestartJump"})
      .EndWhen()
      .When("Condition_ShowMonsterTestGroups")
      .Members({"testEnemyIds", "testEnemyAddingEffectIDs", "testEnemyAddingEffectOnStart", "testEnemyElite"})
      .Row({"setTestEnemyHp", "testEnemyHp"})
      .Row({"testEnemyKeepGenerating", "testEnemeyGenerateInterval"})
      .Row({"Action_CreateTestEnemies", "Action_KillTestEnemies", "Action_ClearTestEnemies"})
      .Space()
      .Members({"customTestMap", "testSceneChapterId", "Action_GoTestScene"})
      .EndWhen()
      .When("Condition_ShowTestGuidance")
      .Group("引导场景相关")
      .Members({"disableGuidanceCameraBlocks"})
      .Row({"DebugFunction_SkipNextGuidanceStep", "DebugFunction_SkipGuidanceStepBlock"})
      .EndGroup()
      .EndWhen()
      .EndGroup();

  // Most functions are grouped in plain rows by purpose, while the two longer sets of drop
  // functions use FlexRow so that their buttons can wrap.
  a.Group("功能")
      .Members({"calcFullExpOnJumpLevel"})
      .Row({"DebugFunction_NextLevel", "DebugFunction_NextLevelSp", "DebugFunction_NextChapter",
            "DebugFunction_GoRest", "DebugFunction_GoBoss", "DebugFunction_Restart"})
      .Members({"jumpLevelButtons"})
      .Row({"Action_SkipArea", "Action_SkipBoss", "Action_GoEmptyBossLevel", "Action_Suiside"})
      .Row({"GameWin", "GameLose"})
      .Row({"DebugFunction_DropPowerUpSpecific", "DebugFunction_DropPowerUpHeart"})
      .Row({"DebugFunction_DropScroll", "DebugFunction_DropScrollLevelUp"})
      .FlexRow({"DebugFunction_DropPowerUpSpecificCertain", "DebugFunction_DropPowerUpSpecificCertainShop",
                "DebugFunction_GetSpecificCertainRune", "DebugFunction_DropSpecificCertainRune",
                "DebugFunction_DropUniqueRune"})
      .Members({"debugDropSpecificId"})
      .Row({"DebugFunction_DropCurrentWeaponItem", "DebugFunction_GetOtherCharacterWeapon"})
      .Row({"DebugFunction_PickPowerUp", "DebugFunction_ResetAbilities"})
      .FlexRow({"DebugFunction_DropRandomItemGroup1", "DebugFunction_DropRandomItemGroup2",
                "DebugFunction_DropSkillBooksOfAllThemes"})
      .Row({"DebugFunction_DropRune", "DebugFunction_DropDiamond"})
      .Members({"DebugFunction_ChangeCharacter"})
      .Row({"DebugFunction_SaveAndLoadGame", "DebugFunction_SaveGame", "DebugFunction_DeleteGameSave"})
      .Row({"DebugFunction_ResetUserData", "DebugFunction_ResetIAPData", "DebugFunction_ResetStatisticsData",
            "DebugFunction_ResetAllUserData"})
      .Row({"Action_FinishGuidance", "Action_ResetGuidance"})
      .Row({"Action_SaveRuneRandom", "disableRuneRandomSave"})
      .Members({"DebugFunction_UploadQVCloudSave", "DebugFunction_ClearQVCloudSave",
                "DebugFunction_ClearBugTracing", "DebugFunction_ReloadDataManager",
                "DebugFunction_ExportStatisticsManager", "DebugFunction_OpenSaveFolder",
                "DebugFunction_OpenDebugSettingsFile", "DebugFunction_ReloadDebugSettingsFile",
                "DebugFunction_ResetDebugSettingsFile", "DebugFunction_ServerDebug1",
                "DebugFunction_ServerDebug2", "DebugFunction_TempFunction1", "DebugFunction_TempFunction2"})
      .EndGroup();

  // The sections split this group under headings without closing it, and a new one simply follows
  // the last. The damage type has a condition to itself, so the weapon entries before and after it
  // stay visible when it is hidden.
  a.Group("角色信息")
      .Members({"defaultSelectCharacter", "defaultBackCharacter"})
      .Section("武器")
      .Members({"getWeapon", "getWeaponLevel"})
      .When("Condition_ShowWeaponDamageType")
      .Members({"getWeaponDamageType"})
      .EndWhen()
      .Members({"getWeaponPassive", "getWeaponSkill", "Action_GetWeapon"})
      .Section("被动")
      .Members({"forceShowEffectIcon", "startAddingEffect", "startAddingEffectIds"})
      .Row({"DebugFunction_UpdateEffectsToMainPlayer", "DebugFunction_AddEffectsToMainPlayer",
            "DebugFunction_RemoveEffectsFromMainPlayer"})
      .Members({"playerEffects", "ProcessActionMaxDepth", "powerUpTools"})
      .Section("作弊")
      .Members({"DebugFunction_RecoverStatus"})
      .Row({"Action_ReceverHP", "Action_ReceverMP", "Action_AddCurrency999999", "Action_AddCurrency100",
            "Action_AddKey"})
      .Members({"Action_KillSummons"})
      .EndGroup();

  a.Group("美术工具")
      .Section("视觉设置")
      .Members({"disableUI", "DebugFunction_UIOnOff", "disableCoreUI", "DebugFunction_CoreUIOnOff",
                "enableUICursorHint", "enableUIActionHint", "disableShadowAndLight"})
      .Row({"setLightScale", "setLightScaleValue"})
      .Row({"setHueShift", "setHueShiftValue"})
      .Row({"setSScaleValue", "setVScaleValue"})
      .Members({"disableBlood", "Action_ReGenDecorateLights", "disablePreAttackTrail"})
      .Row({"setBloodColor", "bloodColor"})
      .Row({"setBloodSplashColor", "bloodSplashColor1", "bloodSplashColor2"})
      .Section("后期特效")
      .Row({"enablePostEffect", "enablePostColorGrading", "setPostSaturation"})
      .Row({"Action_PostProcessSetGray", "Action_PostProcessSetNormal"})
      .EndGroup();

  // The override switches for movement sit in rows with the number they put in force, which is why
  // the members registered with a hidden label, such as playMovieSpeed, are placed next to a
  // labelled one.
  a.Group("临时调试")
      .Members({"LogValues", "Action_TryCheckPlatformGeneralNotifyAsync"})
      .Row({"overrideTurnAccleraton", "turnAcceleration"})
      .Row({"overrideMoveDrag", "moveDrag"})
      .Row({"overrideRepelCoefficient", "repelCoefficient"})
      .Row({"overrideRepelSpeedDragRatio", "repelSpeedDragRatio"})
      .Row({"displayMoveTrack", "displayMoveTrackLength"})
      .Members({"displayMapOverlay", "displayOriMapOverlay", "displayMapAdjoinsOverlay", "displayDebugLines",
                "floatingEnemyAvoidCollideWithGroundObject", "debugUINavigator"})
      .Row({"debugToOpenPanel", "DebugFunction_OpenUIPanel"})
      .Row({"uiGuidanceTestKey", "DebugFunction_OpenUIGuidance", "DebugFunction_UIGuidanceNextStep"})
      .Members({"DebugFunction_AddNextGuideBookSection", "alwaysPlayCharacterMovies"})
      .Row({"overridePlayMovieSpeed", "playMovieSpeed"})
      .Members({"DebugFunction_OpenPanelMovie", "DebugFunction_OpenPanelMovieEnding"})
      .Row({"ClearStatisticItem", "recordItemToClear"})
      .Row({"testBgmFadePoint", "testBgmFadePointStart"})
      .Row({"manuallySwitchBattleBgm", "DebugFunction_SwitchBattleBgm"})
      .Row({"visitedUpdateVersionStr", "Action_SetVisitedUpdateVersion"})
      .Members({"adDebugOption", "adDebugFastSkip"})
      .EndGroup();

  // These entries belong to no group and so lie at the top level, between the previous group and
  // the last. The three tag functions follow the order of use: collect, invert if wanted, then
  // apply.
  a.Members({"DebugFunctionKeys"})
      .Space()
      .Members({"quarnLogTags"})
      .Row({"RefreshQuarnLogTags", "ReverseQuarnLogTags", "ApplyQuarnLogTags"});

  a.Group("窗口参数")
      .Row({"autoSave", "Action_SaveManual"})
      .Members({"EditorLabelWidth", "EditorLineHeight"})
      .EndGroup();
  // The entries are moved into the result because the builder is local and not used again, which
  // avoids copying the whole list.
  return {std::move(a.entries)};
}

}  // namespace game
