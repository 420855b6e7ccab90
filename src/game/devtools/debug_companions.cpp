// What the inspector asks of the developer settings besides their values: the choices of a member, whether a
// button may run, which blocks are shown, and what follows a change.
#include "engine/platform/key_code.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/record_types.h"
#include "game/fx/scenery/editor_scene_settings.h"
#include "game/input/bindings/input_origin_settings.h"
#include "game/input/options/options.h"
#include "game/player/player_entity.h"

namespace game {

using OptionList = EditableObject::OptionList;

// A null level gives "无". The rest mark wins over the boss mark: a boss level 2-5 reads
// "2-5(Boss)", but "2-5(休息房)" when rest is true, since that entry means the room after the level.
std::string DebugSettings::LevelMetaToString(const LevelMetaSetting* level, bool rest) {
  if (!level) return "无";
  return fmt::format("{}-{}{}", level->chapter, level->section,
                     rest ? "(休息房)" : (level->isBoss ? "(Boss)" : ""));
}

// Offers the functions that have both a button annotation and the "DebugFunction_" prefix. The
// value keeps the full name, because DebugAction::DoFunction finds a function by exactly that
// string.
OptionList DebugSettings::GetAllDebugFunctions() {
  OptionList options;
  for (const FunctionInfo& function : StaticType().functions) {
    if (!function.Annotation<FunctionAttribute>() || !function.name.starts_with("DebugFunction_")) continue;
    // 14 is the length of "DebugFunction_", so "DebugFunction_PickPowerUp" is shown as
    // "PickPowerUp( )" with its label after the tab. A change of the prefix has to change this
    // number as well.
    options.Add(fmt::format("{}( )\t {}", function.name.substr(14), function.label),
                std::string(function.name));
  }
  return options;
}

namespace {

// A linear search with ==, meant for the short lists built here; an empty range gives false.
template <class Range, class Value>
bool Contains(const Range& range, const Value& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
}

// The list comes from the run's power-up pool, so it depends on the hero in play and is empty when
// there is no controller or no player. The text shows the power-up's id, but the value is the
// skill's id (dataId), and the two numbers can differ.
OptionList CurrentCharacterSkills() {
  OptionList options;
  const PlayerEntity* player = GameController::Instance() ? GameController::MyPlayer() : nullptr;
  if (!player) return options;
  const DataManager& data = Game::Data();
  for (const PowerUpData* powerUp : data.runDraws->powerUpsPool) {
    if (powerUp->type != PowerUpType::NormalSkill && powerUp->type != PowerUpType::UltraSkill) continue;
    // An empty characterArray means that the skill fits every hero, so it must be tested before
    // the search, which would otherwise reject it.
    if (!powerUp->characterArray.empty() && !Contains(powerUp->characterArray, player->GetCharacterId()))
      continue;
    // A power-up whose dataId has no skill row is left out, as there is no name to show for it.
    if (const SkillDataNew* skill = data.GetSkill(powerUp->dataId))
      options.Add(fmt::format("{}.{}", powerUp->id, skill->name), powerUp->dataId);
  }
  return options;
}

OptionList AllEffects() {
  OptionList options;
  for (const auto& [id, effect] : Game::Data().effectNew) {
    // Disabled effects and sub-effects stay selectable for testing; "[X]" just marks them in the
    // text.
    const bool hidden = effect->IsDisableInGame() || effect->HasMetaTag(EffectMetaTag::Sub);
    options.Add(fmt::format("[{}] {}{}", id, effect->name, hidden ? "[X]" : ""), id);
  }
  return options;
}

// Takes the list by value so that a caller can put its special entries, such as "随机", in front of
// the heroes.
OptionList Characters(OptionList options) {
  for (const CharacterData* character : Game::Data().characterDataList)
    options.Add(fmt::format("{}[{}]", character->name, character->fileSkeleton), character->id);
  return options;
}

// The scene settings are no component of a scene here: their keywords apply in the menu too.
void CheckHideThings() {
  // The controller is null in the menu, so its part is skipped there, while the light settings
  // below are updated in either case.
  if (GameController* level = GameController::Instance()) level->DebugCheckHideThings();
  EditorSceneSettings::UpdateLightSettings();
}

// Registers a computed member whose value is the list that `read` builds when the member is read,
// so the choices reflect the data and settings of that moment. `read` is captured by copy because
// the getter runs long after this call has returned.
template <class Read>
void Choices(Type<DebugSettings>& type, std::string_view name, Read read) {
  type.Property(name, [read](DebugSettings& settings) { return read(settings); })
      .Annotate(EditableObject::Companion{});
}

// A condition of the blocks that the inspector shows only while it holds.
template <class Holds>
void Truth(Type<DebugSettings>& type, std::string_view name, Holds test) {
  // The explicit bool result fixes the property's type whatever the test returns. These members
  // are found by name: IsCustomFunctionValid asks for "IsValid_" plus the function's name, and a
  // name that does not match exactly logs an error and refuses the function.
  type.Property(name, [test](DebugSettings& settings) -> bool { return test(settings); })
      .Annotate(EditableObject::Companion{});
}

}  // namespace

// Registers all the companions on the type description, not on one settings object. Each lambda
// therefore gets the settings it works on as its argument and must not capture any.
void DebugSettings::DescribeCompanions(Type<DebugSettings>& type) {
  Choices(type, "GetOptions_currentLanguage", [](DebugSettings&) {
    OptionList options;
    // This entry shares the int values with the languages below, so its 42 has to differ from each
    // language's enumValue.
    options.Add("游戏内设置", 42);
    for (const Language* language : Game::ML().GetSupportSystemLanguages()) {
      options.Add(fmt::format("({}) {}\t{} {}", language->shortKey, language->GetChineseName(),
                              language->GetLocalName(), language->IsAiTranslated() ? "[AI]" : ""),
                  static_cast<int>(language->enumValue));
    }
    return options;
  });
  Choices(type, "GetOptions_screenSize", [](DebugSettings&) {
    return OptionList()
        .Add("1280x720", Vec2i(1280, 720))
        .Add("1920x1080", Vec2i(1920, 1080))
        .Add("2560x1440", Vec2i(2560, 1440));
  });
  Choices(type, "GetOptions_fullScreenMode", [](DebugSettings&) {
    // The values are given outright and are not positions in the list: "Windowed" is 3, and 2 is
    // not offered.
    return OptionList().Add("ExclusiveFullScreen", 0).Add("FullScreenWindow", 1).Add("Windowed", 3);
  });
  Choices(type, "GetOptions_playSpecialLevel", [](DebugSettings&) {
    return OptionList()
        .Add("正常游戏", SpecialLevelType::None)
        .Add("正常游戏（不读档）", SpecialLevelType::NewGame)
        .Add("直接跳关", SpecialLevelType::JumpLevel)
        .Add("测试掉落+跳关", SpecialLevelType::TestDrops)
        .Add("进入怪物测试", SpecialLevelType::MonsterTest)
        .Add("进入新手教程", SpecialLevelType::Guidance)
        .Add("进入休息房", SpecialLevelType::RestLevel);
  });
  Choices(type, "GetOptions_selectDifficulty", [](DebugSettings&) {
    OptionList options;
    // 0 stands for the difficulty from the game's settings, so no difficulty row may use 0 as its
    // id.
    options.Add("读取游戏设置", 0);
    for (const DifficultySettings* difficulty : Game::Data().difficultySettingsList) {
      options.Add(fmt::format("{}.{}", difficulty->difficultyId, difficulty->difficultyName.Value()),
                  difficulty->difficultyId);
    }
    return options;
  });
  Choices(type, "GetOptions_jumpLevelId", [](DebugSettings&) {
    OptionList options;
    // A level followed by a rest room gives two entries, such as "1-3" and "1-3(休息房)". The second
    // holds an encoded id, so that a single int member can name either the level or its rest room.
    for (const LevelMetaSetting* level : Game::Data().tables->levelMetaList) {
      options.Add(LevelMetaToString(level, false), level->id);
      if (level->isNextRest)
        options.Add(LevelMetaToString(level, true), GameSession::EncodeRestLevelId(level->id));
    }
    return options;
  });
  Choices(type, "GetOptions_Monsters", [](DebugSettings&) {
    OptionList options;
    for (const auto& [id, monster] : Game::Data().monsters)
      options.Add(fmt::format("{}.{}", id, monster->name), id);
    return options;
  });
  Choices(type, "GetOptions_ChapterIDs", [](DebugSettings&) {
    OptionList options;
    std::vector<int> chapters;
    for (const LevelMetaSetting* level : Game::Data().tables->levelMetaList) {
      // Levels share chapters, so each chapter is added at its first level and keeps that order:
      // levels 1-1, 1-2 and 2-1 give "第1章" and "第2章".
      if (Contains(chapters, level->chapter)) continue;
      chapters.push_back(level->chapter);
      options.Add(fmt::format("第{}章", level->chapter), level->chapter);
    }
    return options;
  });
  Choices(type, "GetOptions_AllEffectAndSkillIds", [](DebugSettings&) {
    OptionList options;
    const OptionList skills = CurrentCharacterSkills();
    // Skills and effects have separate id spaces, so an offset keeps them apart in one list: skill
    // 1205 becomes 1001205 and effect 1205 becomes 2001205. This holds while ids stay below
    // 1000000. The option values are stored as JSON, hence the conversion back to int before
    // adding.
    for (size_t i = 0; i < skills.texts.size(); ++i)
      options.Add("技能: " + skills.texts[i], FromJson<int>(skills.values[i]) + 1000000);
    const OptionList effects = AllEffects();
    for (size_t i = 0; i < effects.texts.size(); ++i)
      options.Add("被动: " + effects.texts[i], FromJson<int>(effects.values[i]) + 2000000);
    return options;
  });
  Choices(type, "GetOptions_AllEffectIds", [](DebugSettings&) { return AllEffects(); });
  Choices(type, "GetOptions_AllCurrentCharacterSkillIds",
          [](DebugSettings&) { return CurrentCharacterSkills(); });
  // Add returns a reference to the temporary list, which would be copied into the by-value
  // parameter; the move avoids that.
  Choices(type, "GetOptions_MainCharacters",
          [](DebugSettings&) { return Characters(std::move(OptionList().Add("随机", 0))); });
  // Here -1 means no second hero and 0 a random one. The change hook for this member ignores both,
  // as it acts on positive ids.
  Choices(type, "GetOptions_BackCharacters",
          [](DebugSettings&) { return Characters(std::move(OptionList().Add("无", -1).Add("随机", 0))); });
  // A weapon type that no pool knows gives no entries.
  Choices(type, "GetOptions_WeaponPassives", [](DebugSettings& settings) {
    OptionList options;
    options.Add("无", 0);
    const DataManager& data = Game::Data();
    std::vector<int> ids;
    // Collects ids from the main and the back pool, main first. An effect found in both, or twice
    // in one, is listed once.
    for (const auto* pool : {&data.tables->weaponEffectPool, &data.tables->backWeaponEffectPool}) {
      if (auto found = pool->find(settings.getWeapon); found != pool->end()) {
        for (const EffectDataNew* effect : found->second) {
          if (!Contains(ids, effect->id)) ids.push_back(effect->id);
        }
      }
    }
    for (const int id : ids) {
      // An id without a passive row keeps its entry with an empty name, for example "1204.".
      const EffectDataNew* passive = data.GetEffectPassive(id);
      options.Add(fmt::format("{}.{}", id, passive ? passive->name : ""), id);
    }
    return options;
  });
  Choices(type, "GetOptions_WeaponSkills", [](DebugSettings& settings) {
    OptionList options;
    options.Add("随机", 0).Add("重击", -1);
    const DataManager& data = Game::Data();
    const auto character = data.tables->weaponTypeToCharacterId.find(settings.getWeapon);
    // A weapon type that belongs to no character still offers the two fixed entries, random and
    // "重击".
    if (character == data.tables->weaponTypeToCharacterId.end()) return options;
    const DataManager::CharacterWeapon key{character->second, settings.getWeapon};
    // This has to be a copy, since the loop below appends to it and the game's own table must stay
    // unchanged. A missing key gives an empty list.
    DataManager::PowerUpList listed = ValueOr(data.powerUpSkillForCharacter, key);
    for (const PowerUpData* powerUp : ValueOr(data.tables->powerUpSkillForBackup, key)) {
      // The backup list may repeat skills that are already listed; they are matched by id, and the
      // first one stays.
      if (std::ranges::none_of(listed, [&](const PowerUpData* other) { return other->id == powerUp->id; }))
        listed.push_back(powerUp);
    }
    for (const PowerUpData* powerUp : listed) {
      const char* slot = powerUp->backup == 1 ? "[主武器]" : powerUp->backup == 2 ? "[副武器]" : "";
      // The text shows the skill's id, but the value is the power-up's id.
      options.Add(fmt::format("{}.{}{}", powerUp->dataId, powerUp->GetName(), slot), powerUp->id);
    }
    return options;
  });
  Choices(type, "GetOptions_recordItemToClear", [](DebugSettings&) {
    OptionList options;
    for (const RecordItem item : EnumValues<RecordItem>()) options.Add(std::string(EnumName(item)), item);
    return options;
  });
  Choices(type, "GetOptions_KeyCodes", [](DebugSettings&) {
    OptionList options;
    for (const KeyCode key : EnumValues<KeyCode>()) {
      const std::string name(EnumName(key));
      const std::string shortName = KeyCodeExtension::GetSimpleName(key);
      // A one-character short name that differs from the enum name goes in front: short name "1"
      // for "Alpha1" gives "   1", a tab, then "Alpha1". Other keys start with the tab, so that
      // the enum names line up in one column.
      options.Add(shortName.size() == 1 && shortName != name ? "   " + shortName + "\t" + name : "\t" + name,
                  key);
    }
    return options;
  });
  Choices(type, "GetOptions_AllDebugFunctions", [](DebugSettings&) { return GetAllDebugFunctions(); });

  // False without a controller, without a player, and while the player is in the Skill state, so
  // that abilities are not changed in the middle of a skill.
  const auto hasPlayerOutOfSkill = [](DebugSettings&) {
    const PlayerEntity* player = GameController::Instance() ? GameController::MyPlayer() : nullptr;
    return player && player->Status() != RoleState::Skill;
  };
  Truth(type, "IsValid_Action_GenMapNextStep",
        [](DebugSettings& settings) { return settings.mapGenStepMode && GameController::Instance(); });
  Truth(type, "IsValid_DebugFunction_PickPowerUp", hasPlayerOutOfSkill);
  Truth(type, "IsValid_DebugFunction_ResetAbilities", hasPlayerOutOfSkill);

  const auto special = [](std::initializer_list<SpecialLevelType> kinds) {
    // The array behind an initializer_list ends with the full expression that made it, so the
    // kinds are copied into a vector that the returned test owns.
    return [kinds = std::vector(kinds)](DebugSettings& settings) {
      return Contains(kinds, settings.playSpecialLevel);
    };
  };
  Truth(type, "Condition_ShowNextStepButton",
        [](DebugSettings& settings) { return settings.mapGenStepMode; });
  Truth(type, "Condition_ShowSeed", [](DebugSettings& settings) { return settings.useStationaryRandom; });
  // Stated as an exclusion: None, NewGame, Guidance and RestLevel show the button, and so would a
  // kind added later unless it is listed here.
  Truth(type, "Condition_ShowPlayButton", [](DebugSettings& settings) {
    return !Contains(
        std::array{SpecialLevelType::JumpLevel, SpecialLevelType::MonsterTest, SpecialLevelType::TestDrops},
        settings.playSpecialLevel);
  });
  Truth(type, "Condition_ShowNormalDungeon",
        special({SpecialLevelType::TestDrops, SpecialLevelType::JumpLevel}));
  Truth(type, "Condition_ShowJumpLevelBools", special({SpecialLevelType::JumpLevel}));
  Truth(type, "Condition_ShowMonsterTestGroups", special({SpecialLevelType::MonsterTest}));
  Truth(type, "Condition_ShowTestGuidance", special({SpecialLevelType::Guidance}));
  Truth(type, "Condition_ShowWeaponDamageType",
        [](DebugSettings& settings) { return settings.getWeapon == WeaponType::MagicBall; });

  // The hooks. The language shown follows the options, not `currentLanguage`.
  type.Function("OnValueChanged_currentLanguage",
                [](DebugSettings&) { Game::ML().Reload(/*invokeEvent=*/true); });
  type.Function("OnValueChanged_showMultiLangKey", [](DebugSettings& settings) {
    // Written to the options because the language shown follows them. Switching off writes the
    // fixed value 40.
    Options::SetValue(Options::Item::Language, settings.showMultiLangKey ? 30 : 40);
  });
  // Also in the menu scene, where there is no run controller.
  type.Function("OnValueChanged_disableEnemy", [](DebugSettings& settings) {
    // Passes the new value on, so the same hook serves for switching on and off.
    if (GameController* level = GameController::Instance()) level->DebugDisableEnemy(settings.disableEnemy);
  });
  type.Function("OnValueChanged_disableDestroyableObjects", [](DebugSettings& settings) {
    if (GameController* level = GameController::Instance())
      level->DebugDisableObjects(settings.disableDestroyableObjects);
  });
  type.Function("OnValueChanged_CheckHideThings", [](DebugSettings&) { CheckHideThings(); });
  type.Function("OnValueChanged_CheckHideCoreUIs", [](DebugSettings&) { CheckHideThings(); });
  type.Function("OnValueChanged_setLightScaleValue", [](DebugSettings&) {
    if (GameController* level = GameController::Instance()) level->DebugCheckLightScale();
  });
  // One handler serves all three values, since DebugCheckHueShift takes no argument and need not
  // be told which of them changed.
  for (const std::string_view hook : {"OnValueChanged_setHueShiftValue", "OnValueChanged_setSScaleValue",
                                      "OnValueChanged_setVScaleValue"}) {
    type.Function(hook, [](DebugSettings&) {
      if (GameController* level = GameController::Instance()) level->DebugCheckHueShift();
    });
  }
  type.Function("OnValueChanged_setBloodColor", [](DebugSettings&) {
    if (GameController* level = GameController::Instance()) level->DebugCheckSetBloodColor();
  });
  // The scene's post-processing has no profile that these change, so there is nothing to apply.
  type.Function("OnValueChanged_PostEffect", [](DebugSettings&) {});
  type.Function("OnValueChanged_defaultSelectCharacter", [](DebugSettings& settings) {
    GameController* level = GameController::Instance();
    // Without a run in its game phase there is no hero to exchange, and 0 is the "随机" entry, which
    // names nobody to switch to.
    if (!level || !GameController::IsInGamePhase() || settings.defaultSelectCharacter <= 0) return;
    const PlayerEntity* first = GameController::MyFirstPlayer();
    // The hero is changed only when it differs, so choosing the present one again does not rebuild
    // it.
    if (first && first->GetCharacterId() != settings.defaultSelectCharacter)
      level->ChangeCharacter(0, settings.defaultSelectCharacter);
  });
  type.Function("OnValueChanged_defaultBackCharacter", [](DebugSettings& settings) {
    GameController* level = GameController::Instance();
    if (!level || !GameController::IsInGamePhase() || settings.defaultBackCharacter <= 0) return;
    const GameController::Players& pair = GameController::MyPlayers();
    // The second slot can be absent or null, so both are tested before its id is read. With a
    // single hero in play the call below still goes out for slot 1; with no heroes nothing
    // happens.
    if (pair.size() >= 2 && pair[1] && pair[1]->GetCharacterId() == settings.defaultBackCharacter) return;
    if (!pair.empty()) level->ChangeCharacter(1, settings.defaultBackCharacter);
  });
  type.Function("OnValueChanged_getWeapon", [](DebugSettings& settings) {
    // GetOptions_WeaponPassives and GetOptions_WeaponSkills are built from getWeapon, so lists
    // cached for the previous weapon must be dropped. Handler is null while no inspector has been
    // attached.
    if (settings.Handler) settings.Handler->ClearOptionsCache();
  });
}

}  // namespace game
