// The buttons of the developer settings: jumps between scenes and levels, drops and grants, saves and resets,
// tutorial and screen tests, looks. Each acts at once on the running game through its owners' operations.
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/platform/devices.h"
#include "engine/platform/window.h"
#include "engine/reflect/type.h"
#include "engine/scene/scenes.h"
#include "engine/text/markup.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/combat_settings.h"
#include "game/devtools/debug_action.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/devtools/monster_test_controller.h"
#include "game/effects/summon_unit.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/bug_tracing.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/geometry.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/audio_use_type.h"
#include "game/foundation/types/panel_type.h"
#include "game/foundation/types/price_info.h"
#include "game/foundation/types/version.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/items/item_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/services/platform_api.h"
#include "game/services/screens/panel_movie.h"
#include "game/storage/game_file.h"
#include "game/storage/records/save_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/menus/guidance/guidance_controller.h"
#include "game/ui/menus/guidance/guidance_manager.h"
#include "game/ui/menus/guidance/ui_guidance_controller.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "game/ui/run/panels/panel_reset_abilities.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using ValidCase = EditableObject::FunctionValidCase;
using ButtonColor = EditableObject::ButtonColor;

// Display options of one button. Members left out keep their defaults, so a call site names just
// what differs; a bare {ValidCase::Playing} fills the first member, valid. Designated initialisers
// must follow the declaration order (valid, large, color, width), so reordering these members
// breaks the calls that use them.
struct Look {
  ValidCase valid = ValidCase::All;
  bool large = false;
  ButtonColor color = ButtonColor::Default;
  float width = -0.5f;
};

// Registers one button: the name identifies the function in the reflected type, the label is the
// text shown, and the attribute built here holds when and how it is drawn. The function is stored
// with the type and runs on a later press, so it must not refer to locals of the code that
// registers it.
template <class Function>
void Button(Type<DebugSettings>& type, std::string_view name, std::string_view label, Look look,
            Function function) {
  EditableObject::FunctionAttribute button{
      .ValidCase = look.valid, .ButtonWidth = look.width, .Color = look.color};
  button.SetLargeButton(look.large);
  type.Function(name, function).Label(label).Annotate(button);
}

// What a function acts on, or a warning naming what is missing; the function then changes nothing.
template <class T>
T* Need(T* target, std::string_view what, std::string_view function) {
  // The pointer comes back unchanged, null or not, so the check can sit inside an if, a && chain
  // or a ternary. A missing player in GameWin logs "GameWin: the main player is missing, nothing
  // done".
  if (!target) LogWarning("{}: {} is missing, nothing done", function, what);
  return target;
}
// The controller is looked up again on each press and not kept, because runs begin and end while
// the registered buttons stay.
GameController* NeedLevel(std::string_view function) {
  return Need(GameController::Instance(), "the run controller", function);
}
PlayerEntity* NeedPlayer(std::string_view function) {
  return Need(GameController::MyPlayer(), "the main player", function);
}

// Shifts the player's position along y only; with 5 units, (2, 0, 7) becomes (2, 5, 7).
Vec3 Above(const PlayerEntity& player, float units) { return player.Position() + Vec3(0, units, 0); }

// Drops an item at the main player, raised by up units and thrown with the given force. A null
// item is accepted and ends in a warning, so callers may pass the result of a table lookup
// directly.
void DropAtPlayer(std::shared_ptr<ItemData> item, std::string_view function, float up = 0, float force = 0) {
  PlayerEntity* player = NeedPlayer(function);
  // The player is tested first and || stops there, so at most one warning is logged for a press.
  // The item is moved from only after both checks have passed.
  if (!player || !Need(item.get(), "the item", function)) return;
  GameFunctions::DropOneItem(Above(*player, up), std::move(item), {.forceMult = force});
}

// The group number is handed on as it is; which items come out is decided by the random draw
// behind DropRandomItemGroup, so two presses may drop different things.
void DropGroupAtPlayer(int group, std::string_view function, float up = 0) {
  if (PlayerEntity* player = NeedPlayer(function))
    GameFunctions::DropRandomItemGroup(Above(*player, up), group);
}

// Only the drops that go with a weapon need the player to hold one.
bool HasWeaponSetting(std::string_view function) {
  // If there is no player, && keeps the weapon setting from being read through a null pointer, and
  // the one warning logged is about the player.
  const PlayerEntity* player = NeedPlayer(function);
  return player && Need(player->CurrentWeaponSetting(), "the main player's weapon setting", function);
}

// No scene load is started once the application has begun to quit.
void PlayScene(std::string name) {
  if (!Application::HasQuit()) Scenes::Load(std::move(name));
}

// Plain facts about the machine, for the log. A field keeps its zero or empty default when its
// source could not be read, so a 0 here means unknown and not a measured value.
struct SystemDescription {
  long memoryMegabytes = 0;
  std::string processorType;
  int processorMegahertz = 0;
  std::string operatingSystem;
};

// Gathers the facts from three sources: sysconf for memory, uname for the architecture and the
// system, and /proc/cpuinfo for the processor. Each source may fail alone without spoiling the
// others.
SystemDescription DescribeSystem() {
  SystemDescription system;
  // Pages times page size, in megabytes. The divisions are interleaved to keep the intermediate
  // product small: 2097152 pages / 1024 = 2048, times 4096 bytes = 8388608, / 1024 = 8192 MB. If
  // the page count is unavailable, sysconf gives -1, and -1 / 1024 truncates to 0.
  system.memoryMegabytes = sysconf(_SC_PHYS_PAGES) / 1024 * sysconf(_SC_PAGESIZE) / 1024;
  utsname name{};
  if (uname(&name) == 0) {
    // The architecture name is a first answer; the model name from /proc/cpuinfo replaces it below
    // if there is one.
    system.processorType = name.machine;
    system.operatingSystem = std::string(name.sysname) + " " + name.release;
  }
  // An unreadable file becomes an empty text, in which no entry is found, so the code below needs
  // no separate error path.
  const std::string cpus = ReadTextFile("/proc/cpuinfo").value_or("");
  // The first processor's line of that name, after its colon.
  const auto entry = [&](std::string_view name) -> std::string {
    // The search takes the first occurrence anywhere in the text, not just at the start of a line,
    // so the name asked for must be distinctive. "model name" passes over the shorter "model" line
    // that may stand before it.
    const size_t at = cpus.find(name);
    // When the name is absent, npos is carried over into colon, and the one test below covers both
    // a missing name and a missing colon.
    const size_t colon = at == std::string::npos ? at : cpus.find(':', at);
    if (colon == std::string::npos) return {};
    // The last line may lack a newline; the value then runs to the end of the text. Trim removes
    // the blanks that follow the colon.
    const size_t end = cpus.find('\n', colon);
    return std::string(
        Trim(std::string_view(cpus).substr(colon + 1, end == std::string::npos ? end : end - colon - 1)));
  };
  // Some processors, many ARM ones among them, list no model name; the architecture from uname
  // then stays.
  if (std::string model = entry("model name"); !model.empty()) system.processorType = std::move(model);
  // atoi stops at the decimal point, so "2400.123" gives 2400, and an empty entry gives 0.
  system.processorMegahertz = std::atoi(entry("cpu MHz").c_str());
  return system;
}

// Puts an item straight into the backpack without dropping anything in the world, so no player is
// needed, only the backpack. value1 carries the amount.
void AddToBackpack(Usage usage, int value1, std::string_view function) {
  BackpackData* backpack = Need(BackpackData::Instance(), "the backpack", function);
  if (!backpack) return;
  // The item is built by hand and not looked up in the item tables: fields other than the three
  // set here keep the defaults of ItemData.
  auto item = std::make_shared<ItemData>();
  item->type = ItemType(4);
  item->usage = usage;
  item->value1 = value1;
  backpack->AddItem(item);
}

// The style is taken before the sheet is refreshed, and logged after.
void LogStyle(bool refresh) {
  const auto style = RichText::FindStyle("ContentSizeL");
  // The refresh happens even when the style was not found, so a press that ends in the warning has
  // still redefined the default styles.
  if (refresh) RichTextConverter::DefineDefaultStyles();
  if (!style) return LogWarning("The style sheet has no style \"ContentSizeL\"");
  LogInfo("styleCSL {}|{}", style->first, style->second);
}

// "yyyyMMdd_hhmmss", the hours on the twelve-hour clock.
std::string ExportStamp(DateTime local) {
  // Hours 0 and 12 both print as 12, and 13 prints as 01. So 5 March 2024 at 13:07:09 gives
  // "20240305_010709".
  const DateTime::Calendar at = local.ToCalendar();
  const int hour = at.hour % 12 == 0 ? 12 : at.hour % 12;
  return fmt::format("{:04}{:02}{:02}_{:02}{:02}{:02}", at.year, at.month, at.day, hour, at.minute,
                     at.second);
}

// Writes the statistics as JSON into the save folder under a name stamped with the local time,
// then opens that folder for the user.
void ExportStatistics() {
  const std::string text = Game::Statistics().ExportToJson();
  const Path folder = GameFilePath::GetSaveDataRootPath();
  // The folder may not exist before the first save, and the write needs it. A folder that already
  // exists is no error here.
  std::filesystem::create_directories(folder);
  if (const auto error =
          WriteFileAtomically(folder / ("StatisticsData_" + ExportStamp(Clock::LocalNow()) + "json"), text))
    return LogError("Could not export the statistics: {}", error.message());
  // Reached only after a successful write, since the error branch above returns; a failed export
  // leaves just its log entry.
  OpenLink("file://" + folder.string());
}

}  // namespace

// Resolves a code from the settings to a power-up. Codes above 2000000 mean passives, the others
// skills, each with its own offset on dataId: 2010503 finds the passive whose dataId is 10503, and
// 1000007 the skill whose dataId is 7. The first match in list order wins, and the result is null
// if there is none.
const PowerUpData* DebugSettings::FindCodedPowerUp(int code) {
  for (const PowerUpData* powerUp : Game::Data().powerUpList) {
    if (code > 2000000 ? powerUp->IsPassive() && powerUp->dataId + 2000000 == code
                       : powerUp->IsSkill() && powerUp->dataId + 1000000 == code)
      return powerUp;
  }
  return nullptr;
}

// Makes the item that grants the power-up chosen in the settings. The result may be null: an
// unknown code is logged here, a missing item template is not, and the callers then drop nothing.
std::shared_ptr<ItemData> DebugSettings::GetPowerUpSpecificItemData() const {
  // A setting below 1 counts as no choice and falls back to the passive with code 2010503, so the
  // button works without setting a code first.
  const int code = debugDropSpecificId < 1 ? 2010503 : debugDropSpecificId;
  const PowerUpData* powerUp = FindCodedPowerUp(code);
  if (!powerUp) {
    LogWarning("No power-up has the code {}, nothing dropped", code);
    return nullptr;
  }
  std::shared_ptr<ItemData> item = Game::Data().GetItemOfUsage(Usage::PowerUpSpecific);
  if (!item) return nullptr;
  item->level = 1;
  // The item refers to the power-up by its id, not by the dataId that the code was matched
  // against; the two are different fields and must not be swapped.
  item->value1 = powerUp->id;
  item->value2 = 0;
  return item;
}

// Steps through the supported languages in list order, wrapping at both ends. Only the setting is
// changed here; the change hook at the end makes the game follow it.
void DebugSettings::ShiftLanguageBy(int direction) {
  // 42 is treated as no language chosen: the step then starts from the language the game is
  // running in. If that is 42 as well, there is nothing to step from and the call ends.
  if (currentLanguage == 42) {
    currentLanguage = static_cast<int>(Game::ML().CurrentLanguage()->enumValue);
    if (currentLanguage == 42) return;
  }
  const std::vector<const Language*>& languages = Game::ML().GetSupportSystemLanguages();
  if (languages.empty()) return;
  // A current language that is not in the list counts as position 0, so stepping forward from it
  // reaches the second entry, and stepping back the last.
  int position = 0;
  for (size_t i = 0; i < languages.size(); ++i) {
    if (static_cast<int>(languages[i]->enumValue) == currentLanguage) position = static_cast<int>(i);
  }
  // The index must wrap below zero too: with five languages, one step back from position 0 has to
  // give 4, while the built-in % would yield -1.
  currentLanguage = static_cast<int>(
      languages[CommonFunctions::Modulo(position + direction, static_cast<int>(languages.size()))]
          ->enumValue);
  // The field is assigned directly, so its hook has to be called by hand, and only after the new
  // value is in place.
  CallChangeHook("currentLanguage");
}

// Grants the enabled effects of the settings list and remembers their ids. The list of remembered
// ids grows over several calls, so adding twice records an id twice and a later removal takes it
// away as many times.
void DebugSettings::DebugFunction_AddEffectsToPlayer(PlayerEntity& player) {
  if (!lastAddedEffectIds) lastAddedEffectIds.emplace();
  for (const auto& [enabled, id] : startAddingEffectIds) {
    if (!enabled) continue;
    // The id is recorded before the attempt and whatever its outcome, so removal may also be tried
    // for an effect that was not granted.
    lastAddedEffectIds->push_back(id);
    player.Debug_TryAddPowerUpWithEffect(id);
  }
}

// Undoes what the add function has recorded since the last removal. It works from the recorded ids
// and not from the current settings list, so editing that list in between does not leave effects
// behind.
void DebugSettings::DebugFunction_RemoveEffectsFromPlayer(PlayerEntity& player) {
  if (!lastAddedEffectIds) return;
  for (const int id : *lastAddedEffectIds) player.Debug_TryRemovePowerUpWithEffect(id);
  // Without emptying the list, the next removal would go through the same ids again. Only the
  // contents go; the optional keeps its now empty list.
  lastAddedEffectIds->clear();
}

// Switches the main player to the usable character with the next higher id, or to the lowest one
// after the highest. It relies on ids and not on the order of the list.
void DebugSettings::ChangeToNextCharacter() {
  GameController* level = GameController::Instance();
  // Outside the game phase the button does nothing and logs nothing; only a missing player during
  // the phase earns a warning.
  if (Application::HasQuit() || !level || !GameController::IsInGamePhase()) return;
  const PlayerEntity* player = NeedPlayer("DebugFunction_ChangeCharacter");
  if (!player) return;
  const int current = player->GetCharacterId();
  // One pass finds both candidates. With ids 1, 2 and 5, a current 2 gives next = 5; a current 5
  // leaves next empty, and lowest = 1 is used.
  std::optional<int> next, lowest;
  for (const CharacterData* character : Game::Data().characterDataList) {
    // Characters marked Unusable are still offered here; any other disable type takes a character
    // out of the round.
    if (character->id == current ||
        (character->disable != DisableType::None && character->disable != DisableType::Unusable))
      continue;
    if (character->id > current && (!next || character->id < *next)) next = character->id;
    if (!lowest || character->id < *lowest) lowest = character->id;
  }
  const std::optional<int> chosen = next ? next : lowest;
  // With no other eligible character, both candidates stay empty and the player keeps the current
  // one.
  if (chosen && *chosen != current) level->ChangeCharacter(0, *chosen);
}

// Fills the reflected type with the buttons. Running it presses nothing: the lambdas are stored,
// and each receives the settings object when its button is pressed.
void DebugSettings::DescribeFunctions(Type<DebugSettings>& type) {
  // Wraps an action on the run controller so that it runs only if there is one. The result
  // outlives this call and holds the function name as a string_view, so names must be string
  // literals or text that lives as long.
  const auto level = [](std::string_view function, auto act) {
    return [function, act](DebugSettings&) {
      if (GameController* controller = NeedLevel(function)) act(*controller);
    };
  };
  // The same wrapper for actions on the main player, under the same rule for the name.
  const auto player = [](std::string_view function, auto act) {
    return [function, act](DebugSettings&) {
      if (PlayerEntity* hero = NeedPlayer(function)) act(*hero);
    };
  };

  // 系统
  Button(type, "DebugFunction_PrevLanguage", "切换到上一个语言", {ValidCase::Playing},
         [](DebugSettings& settings) { settings.ShiftLanguageBy(-1); });
  Button(type, "DebugFunction_NextLanguage", "切换到下一个语言", {ValidCase::Playing},
         [](DebugSettings& settings) { settings.ShiftLanguageBy(1); });

  // 设定
  Button(type, "Action_GenMapNextStep", "地图生成下一步", {.valid = ValidCase::CustomMethod},
         [](DebugSettings&) {
           const GameController* controller = NeedLevel("Action_GenMapNextStep");
           // The generator is missing-checked separately, since a controller may exist without
           // one. The const covers the controller only; the generator behind its handle can still
           // be changed.
           if (controller && Need(controller->levelGen.Get(), "the level generator", "Action_GenMapNextStep"))
             controller->levelGen->GotoNextStep = true;
         });
  // Copies the seed of the current session into the settings and switches the stationary random
  // on. The seed is read at the press, so it has to be pressed while the level to be repeated is
  // the current one.
  Button(type, "ReuseLevelRandomSeed", "复用当前随机数种子", {ValidCase::GameScene},
         [](DebugSettings& settings) {
           settings.useStationaryRandom = true;
           settings.staionaryRandomSeed = Game::Session().currentSeed;
         });

  // 场景
  Button(type, "Action_GoStartScene", "进入开始场景 (menu)", {.large = true},
         [](DebugSettings&) { PlayScene("menu"); });
  Button(type, "Action_GoSelectScene", "进入选人场景 (menu)", {.large = true}, [](DebugSettings&) {
    // The flag is raised before the load is requested, so it is already set when the menu scene
    // starts up.
    TempJumpSelectCharacter = true;
    PlayScene("menu");
  });
  Button(type, "Action_GoMainScene", "加载游戏 (main)", {.large = true, .color = ButtonColor::Blue},
         [](DebugSettings&) { PlayScene("main"); });
  Button(type, "Action_JumpToSelectLevel", "跳关加载", {.large = true, .color = ButtonColor::Blue},
         [](DebugSettings&) {
           // As with the character jump, the flag has to be up before the scene change begins.
           TempJumpLevel = true;
           Game::GoToMainGameScene();
         });
  // Restarts in place when a run exists and loads the main scene otherwise. Having no controller
  // is a normal case here, so it is asked for directly and without the warning of NeedLevel. The
  // jump flag is set for both paths.
  Button(type, "Action_RestartJump", "重开并跳关",
         {.valid = ValidCase::Playing, .large = true, .color = ButtonColor::Green}, [](DebugSettings&) {
           TempJumpLevel = true;
           if (GameController* controller = GameController::Instance())
             controller->StartNewGameWithRandomCharacter();
           else
             Game::GoToMainGameScene();
         });
  Button(type, "Action_CreateTestEnemies", "手动生成怪物", {.valid = ValidCase::TestGameScene, .large = true},
         [](DebugSettings& settings) {
           // Instance is a pointer variable in this class, not a function as in the other owners,
           // so it is read without a call.
           if (MonsterTestControllerNew* test =
                   Need(MonsterTestControllerNew::Instance, "the monster test", "Action_CreateTestEnemies"))
             test->CreateEnemies(settings.testEnemyIds);
         });
  Button(type, "Action_KillTestEnemies", "怪物自杀", {.valid = ValidCase::TestGameScene, .large = true},
         [](DebugSettings&) {
           if (MonsterTestControllerNew* test =
                   Need(MonsterTestControllerNew::Instance, "the monster test", "Action_KillTestEnemies"))
             test->KillEnemies();
         });
  Button(type, "Action_ClearTestEnemies", "清除怪物", {.valid = ValidCase::TestGameScene, .large = true},
         [](DebugSettings&) {
           // Goes to the object manager and not to the monster test, so it clears what the manager
           // holds and not merely the test's own monsters.
           if (ObjectsManager* objects =
                   Need(ObjectsManager::Instance(), "the object manager", "Action_ClearTestEnemies"))
             objects->Clear();
         });
  Button(type, "Action_GoTestScene", "进入测试场景", {.large = true, .color = ButtonColor::Blue},
         [](DebugSettings& settings) {
           // The level id stays in the settings after the jump; nothing here puts the earlier
           // value back. It must be written before the scene change, like the flag.
           settings.jumpLevelId = -100;
           TempJumpLevel = true;
           Game::GoToMainGameScene();
         });
  Button(type, "DebugFunction_SkipNextGuidanceStep", "跳到下一步", {.valid = ValidCase::GameScene},
         [](DebugSettings&) {
           if (GuidanceController* guidance =
                   Need(GuidanceController::Instance(), "the tutorial", "DebugFunction_SkipNextGuidanceStep"))
             guidance->DebugNextStep();
         });
  Button(type, "DebugFunction_SkipGuidanceStepBlock", "跳出当前块", {.valid = ValidCase::GameScene},
         [](DebugSettings&) {
           if (GuidanceController* guidance = Need(GuidanceController::Instance(), "the tutorial",
                                                   "DebugFunction_SkipGuidanceStepBlock"))
             guidance->DebugPopBlock();
         });

  // 功能: levels and the run
  const Look levelLook{.valid = ValidCase::MainGameScene, .large = true};
  // Shorthand for large buttons of the main game scene that act on the run controller. It captures
  // by reference and is used only within this call; what gets stored is the wrapper made by level,
  // which holds its own copies.
  const auto levelButton = [&](std::string_view name, std::string_view label, ButtonColor color, auto act) {
    Button(type, name, label, {.valid = levelLook.valid, .large = true, .color = color}, level(name, act));
  };
  // This button and the next differ only in the kind of exit reported to NextLevel. Both mark the
  // move as a cheat, as the chapter button does.
  levelButton("DebugFunction_NextLevel", "下一关", ButtonColor::Yellow, [](GameController& controller) {
    controller.NextLevel(ExtraRoomSpecialType::Exit, /*isCheat=*/true);
  });
  levelButton("DebugFunction_NextLevelSp", "下一关Sp", ButtonColor::Yellow, [](GameController& controller) {
    controller.NextLevel(ExtraRoomSpecialType::ExitSp, /*isCheat=*/true);
  });
  levelButton("DebugFunction_NextChapter", "下一章", ButtonColor::Yellow,
              [](GameController& controller) { controller.NextChapter(/*isCheat=*/true); });
  levelButton("DebugFunction_GoRest", "下一休息房", ButtonColor::Green,
              [](GameController& controller) { controller.GoRest(); });
  levelButton("DebugFunction_GoBoss", "本章Boss房", ButtonColor::Red,
              [](GameController& controller) { controller.GoCurrentBossLevel(); });
  levelButton("DebugFunction_Restart", "直接重开游戏", ButtonColor::Blue,
              [](GameController& controller) { controller.StartNewGameWithCurrentCharacter(); });
  levelButton("Action_SkipArea", "跳过封闭区域", ButtonColor::Default,
              [](GameController& controller) { controller.BreakTriggerRoom(); });
  levelButton("Action_SkipBoss", "杀死Boss", ButtonColor::Default,
              [](GameController& controller) { controller.KillBoss(); });
  levelButton("Action_GoEmptyBossLevel", "进入空Boss房间", ButtonColor::Default,
              [](GameController& controller) { controller.GoBossLevelWithoutBoss(); });
  // Acts on the player, not on the controller, so it takes the shared look with the player wrapper
  // and does not go through levelButton.
  Button(type, "Action_Suiside", "自杀", levelLook,
         player("Action_Suiside", [](PlayerEntity& hero) { hero.ForceDie(); }));
  // Needs both owners: the wrapper has checked the controller, and the player is checked inside.
  // Calling Win without a hero is thus ruled out.
  levelButton("GameWin", "弹出胜利界面", ButtonColor::Default, [](GameController& controller) {
    if (PlayerEntity* hero = NeedPlayer("GameWin")) controller.Win(hero);
  });
  levelButton("GameLose", "弹出失败界面", ButtonColor::Default, [](GameController& controller) {
    if (PlayerEntity* hero = NeedPlayer("GameLose")) controller.Lose(hero);
  });

  // 功能: drops
  const Look drop{ValidCase::MainGameScene};
  Button(type, "DebugFunction_DropPowerUpSpecific", "获取强化物品", drop, [](DebugSettings&) {
    // The check comes before the lookup, so no item is produced for a player who holds no weapon.
    if (HasWeaponSetting("DebugFunction_DropPowerUpSpecific"))
      DropAtPlayer(Game::Data().GetItemOfUsage(Usage::PowerUpSpecific), "DebugFunction_DropPowerUpSpecific");
  });
  Button(type, "DebugFunction_DropPowerUpHeart", "获取巨龙之心", drop, [](DebugSettings&) {
    DropAtPlayer(Game::Data().GetItemOfUsage(Usage::PowerUpHeart), "DebugFunction_DropPowerUpHeart");
  });
  Button(type, "DebugFunction_DropScroll", "获取技能书", drop, [](DebugSettings&) {
    DropAtPlayer(Game::Data().GetItemOfUsage(Usage::PowerUpScroll), "DebugFunction_DropScroll");
  });
  Button(type, "DebugFunction_DropScrollLevelUp", "获取升级书", drop, [](DebugSettings&) {
    DropAtPlayer(Game::Data().GetItemOfUsage(Usage::PowerUpLevelUp), "DebugFunction_DropScrollLevelUp");
  });
  Button(type, "DebugFunction_DropPowerUpSpecificCertain", "获取特定强化物品", drop,
         [](DebugSettings& settings) {
           // A null item is filtered out here because GetPowerUpSpecificItemData has its own say
           // on failure; passing it on would log a second warning from DropAtPlayer.
           if (auto item = settings.GetPowerUpSpecificItemData())
             DropAtPlayer(std::move(item), "DebugFunction_DropPowerUpSpecificCertain");
         });
  Button(type, "DebugFunction_DropPowerUpSpecificCertainShop", "获取特定强化商品", drop,
         [](DebugSettings& settings) {
           // The player is checked first, and the ternary then skips the item, so a missing player
           // gives one warning and not two.
           PlayerEntity* hero = NeedPlayer("DebugFunction_DropPowerUpSpecificCertainShop");
           if (auto item = hero ? settings.GetPowerUpSpecificItemData() : nullptr)
             GameFunctions::GenShopItem(hero->Position(), 0, ShopPriceType::Gold, std::move(item));
         });
  // Puts the rune straight into the user data, so no player is needed. Unlike the power-up
  // buttons, the code is used as it stands: a setting of 0 does not fall back to a default but
  // ends in the warning.
  Button(type, "DebugFunction_GetSpecificCertainRune", "获取特定符文", drop, [](DebugSettings& settings) {
    const PowerUpData* powerUp = FindCodedPowerUp(settings.debugDropSpecificId);
    if (!powerUp)
      return LogWarning("No power-up has the code {}, no rune given", settings.debugDropSpecificId);
    if (std::shared_ptr<RuneData> rune = Game::Data().GenRuneFromPowerUp(*powerUp))
      UserDataManager::UserData().AddRune(std::move(rune), /*dontSetId=*/false);
  });
  Button(type, "DebugFunction_DropSpecificCertainRune", "掉落特定符文", drop, [](DebugSettings& settings) {
    const PowerUpData* powerUp = FindCodedPowerUp(settings.debugDropSpecificId);
    if (!powerUp)
      return LogWarning("No power-up has the code {}, no rune dropped", settings.debugDropSpecificId);
    // The rune starts 5 units above the player. Its item is generated from the id of the power-up,
    // not from the code in the settings.
    DropAtPlayer(Game::Data().GenRuneItem(powerUp->id), "DebugFunction_DropSpecificCertainRune", 5);
  });
  Button(type, "DebugFunction_DropUniqueRune", "掉落唯一符文", drop, [](DebugSettings&) {
    DropAtPlayer(Game::Data().GetItem(37, 3), "DebugFunction_DropUniqueRune", 5);
  });
  Button(type, "DebugFunction_DropCurrentWeaponItem", "掉落当前武器物品", drop, [](DebugSettings&) {
    if (HasWeaponSetting("DebugFunction_DropCurrentWeaponItem"))
      DropAtPlayer(Game::Data().GetItemOfUsage(Usage::Weapon), "DebugFunction_DropCurrentWeaponItem");
  });
  Button(type, "DebugFunction_GetOtherCharacterWeapon", "获取其他角色武器", drop, [](DebugSettings&) {
    if (HasWeaponSetting("DebugFunction_GetOtherCharacterWeapon"))
      DropAtPlayer(Game::Data().GetOtherCharacterWeapon(), "DebugFunction_GetOtherCharacterWeapon");
  });
  Button(type, "DebugFunction_PickPowerUp", "选取强化", {ValidCase::CustomMethod}, [](DebugSettings&) {
    PlayerEntity* hero = NeedPlayer("DebugFunction_PickPowerUp");
    std::shared_ptr<ItemData> scroll = hero ? Game::Data().GetItemOfUsage(Usage::PowerUpScroll) : nullptr;
    // The scroll is dropped first because Pick belongs to the item entity in the world, not to the
    // item data. Each ternary passes a null on, so a missing player, scroll or entity ends the
    // chain without a pick.
    if (ItemEntity* item = scroll ? GameFunctions::DropOneItem(hero->Position(), scroll) : nullptr)
      item->Pick(hero, /*showPick=*/true);
  });
  Button(type, "DebugFunction_ResetAbilities", "重置能力", {ValidCase::CustomMethod}, [](DebugSettings&) {
    UIController* ui = Need(UIController::Instance(), "the panels", "DebugFunction_ResetAbilities");
    auto* panel =
        ui ? ui->GetPanel<PanelResetAbilities>(PanelType::AbilitiesRandom, UILayer::Normal) : nullptr;
    // A missing panel ends the press silently, while a missing UI controller has been logged by
    // Need.
    if (!panel) return;
    // A panel taken from the pool may still name the trainer who opened it last.
    panel->npc = nullptr;
    panel->PushAndPause(/*dontResumeDirectly=*/true, /*showPlayingUI=*/false);
  });
  Button(type, "DebugFunction_DropRandomItemGroup1", "掉落随机物品组（药水金币）", drop,
         [](DebugSettings&) { DropGroupAtPlayer(102, "DebugFunction_DropRandomItemGroup1", 3); });
  Button(type, "DebugFunction_DropRandomItemGroup2", "掉落随机物品组（lv3宝箱）", drop,
         [](DebugSettings&) { DropGroupAtPlayer(1017, "DebugFunction_DropRandomItemGroup2"); });
  Button(type, "DebugFunction_DropSkillBooksOfAllThemes", "掉落所有主题技能书", drop, [](DebugSettings&) {
    // Checked once ahead of the loop; otherwise a missing player would be reported again for every
    // theme dropped.
    if (!NeedPlayer("DebugFunction_DropSkillBooksOfAllThemes")) return;
    for (const EffectOneTheme* entry : Game::Data().tables->effectThemesList) {
      // Only negative weights are left out; a theme of weight 0 still gets its book.
      if (entry->weight < 0) continue;
      std::shared_ptr<ItemData> scroll = Game::Data().GetItemOfUsage(Usage::PowerUpScroll);
      if (!scroll) continue;
      // value1 ties the book to its theme. A new item is asked for in each round, and it has to be
      // marked before it is moved into the drop.
      scroll->value1 = static_cast<int>(entry->theme);
      // No lift but a force of 3, in contrast to the single drops, which pass no force: several
      // books leave the same spot here.
      DropAtPlayer(std::move(scroll), "DebugFunction_DropSkillBooksOfAllThemes", 0, 3);
    }
  });
  Button(type, "DebugFunction_DropRune", "掉落随机符文", drop,
         [](DebugSettings&) { DropGroupAtPlayer(5, "DebugFunction_DropRune", 5); });
  Button(type, "DebugFunction_DropDiamond", "掉落随机钻石", drop,
         [](DebugSettings&) { DropGroupAtPlayer(98, "DebugFunction_DropDiamond"); });
  Button(type, "DebugFunction_ChangeCharacter", "切换角色", drop,
         [](DebugSettings& settings) { settings.ChangeToNextCharacter(); });

  // 功能: storage, data and files
  Button(type, "DebugFunction_SaveAndLoadGame", "游戏存档再读档",
         {.valid = ValidCase::MainGameScene, .large = true},
         level("DebugFunction_SaveAndLoadGame",
               [](GameController& controller) { controller.TestSaveAndLoadGame(); }));
  Button(type, "DebugFunction_SaveGame", "游戏存档",
         {.valid = ValidCase::MainGameScene, .large = true, .color = ButtonColor::Blue},
         level("DebugFunction_SaveGame", [](GameController& controller) { controller.SaveGame(false); }));
  // Has no validity case of its own, so it keeps ValidCase::All and can be pressed outside a run
  // as well.
  Button(type, "DebugFunction_DeleteGameSave", "删除存档",
         {.large = true, .color = ButtonColor::Red, .width = 64},
         [](DebugSettings&) { UserDataManager::DeleteGameSaveData(); });
  Button(type, "DebugFunction_ResetUserData", "重置玩家核心数据", {ValidCase::GameInited},
         [](DebugSettings&) { UserDataManager::ResetUserData(true); });
  Button(type, "DebugFunction_ResetIAPData", "重置内购数据", {ValidCase::GameInited},
         [](DebugSettings&) { UserDataManager::ResetIAP(true); });
  Button(type, "DebugFunction_ResetStatisticsData", "重置统计数据", {ValidCase::GameInited},
         [](DebugSettings&) { Game::Statistics().ResetData(); });
  // Repeats the calls of the three reset buttons above. If one of those changes what it resets,
  // this list has to follow.
  Button(type, "DebugFunction_ResetAllUserData", "重置所有玩家数据", {ValidCase::GameInited},
         [](DebugSettings&) {
           UserDataManager::ResetUserData(true);
           UserDataManager::ResetIAP(true);
           Game::Statistics().ResetData();
         });
  Button(type, "Action_FinishGuidance", "完成新手引导", {ValidCase::GameInited},
         [](DebugSettings&) { GuidanceManager::Instance()->SetFinished(); });
  Button(type, "Action_ResetGuidance", "重置新手引导", {ValidCase::GameInited},
         [](DebugSettings&) { GuidanceManager::Instance()->Reset(); });
  Button(type, "Action_SaveRuneRandom", "手动保存符文随机状态", {ValidCase::GameInited},
         [](DebugSettings&) { UserDataManager::UserData().SaveRuneRandom(); });
  // The cloud save belongs to the online bridge; the offline platform keeps none.
  Button(type, "DebugFunction_UploadQVCloudSave", "手动上传云存档", {ValidCase::GameInited},
         [](DebugSettings&) {
           if (!Game::Platform().HasCloudSave())
             return LogWarning(
                 "DebugFunction_UploadQVCloudSave: the platform keeps no cloud save, nothing done");
           // The same operation serves both cloud buttons; the flag alone decides between
           // uploading the save and clearing it.
           Game::Platform().UploadSave(/*clear=*/false);
         });
  Button(type, "DebugFunction_ClearQVCloudSave", "清除云存档", {ValidCase::GameInited}, [](DebugSettings&) {
    if (!Game::Platform().HasCloudSave())
      return LogWarning("DebugFunction_ClearQVCloudSave: the platform keeps no cloud save, nothing done");
    Game::Platform().UploadSave(/*clear=*/true);
  });
  Button(type, "DebugFunction_ClearBugTracing", "清除异常上报计数", {},
         [](DebugSettings&) { BugTracing::ClearStorage(); });
  Button(type, "DebugFunction_ReloadDataManager", "重载DataManager", {}, [](DebugSettings& settings) {
    // The data is loaded first and the options cache dropped afterwards, so that choices offered
    // in the inspector are not kept from the earlier data.
    Game::Data().LoadAllDatas();
    // A function key may run this with no inspector open.
    if (settings.Handler) settings.Handler->ClearOptionsCache();
  });
  Button(type, "DebugFunction_ExportStatisticsManager", "导出游戏统计数据", {ValidCase::Playing},
         [](DebugSettings&) { ExportStatistics(); });
  Button(type, "DebugFunction_OpenSaveFolder", "打开存档文件夹", {},
         [](DebugSettings&) { OpenLink("file://" + GameFilePath::GetSaveDataRootPath().string()); });
  Button(type, "DebugFunction_OpenDebugSettingsFile", "打开DebugSettings文件", {},
         &DebugSettings::OpenDebugSettingsFile);
  Button(type, "DebugFunction_ReloadDebugSettingsFile", "重载DebugSettings文件", {},
         [](DebugSettings&) { ReloadDebugSettingsFile(); });
  Button(type, "DebugFunction_ResetDebugSettingsFile", "重置DebugSettings文件", {},
         [](DebugSettings&) { ResetDebugSettingsFile(); });
  Button(type, "DebugFunction_ServerDebug1", "服务器DebugFunction1", {}, [](DebugSettings&) {
    if (!Game::Platform().ServerDebugFunction1())
      LogWarning("DebugFunction_ServerDebug1: no game service is connected, nothing sent");
  });
  // Writes the machine description to the log only; despite the label nothing is sent to a server.
  // The facts are gathered anew at each press.
  Button(type, "DebugFunction_ServerDebug2", "服务器DebugFunction2", {}, [](DebugSettings&) {
    const SystemDescription system = DescribeSystem();
    LogInfo("==Debug信息== {0} {1} {2} {3} ", system.memoryMegabytes, system.processorType,
            system.processorMegahertz, system.operatingSystem);
  });
  // The two temporary buttons log the same style; the second also redefines the default styles.
  Button(type, "DebugFunction_TempFunction1", "临时方法1", {}, [](DebugSettings&) { LogStyle(false); });
  Button(type, "DebugFunction_TempFunction2", "临时方法2", {}, [](DebugSettings&) { LogStyle(true); });

  // 角色信息
  const Look hero{ValidCase::GameScene};
  Button(type, "Action_GetWeapon", "获得武器", hero, [](DebugSettings& settings) {
    if (GameController* controller = NeedLevel("Action_GetWeapon"))
      controller->DebugGetWeapon(settings.getWeapon, settings.getWeaponSkill, settings.getWeaponPassive,
                                 settings.getWeaponLevel, settings.getWeaponDamageType);
  });
  Button(type, "DebugFunction_UpdateEffectsToMainPlayer", "变更被动", hero, [](DebugSettings& settings) {
    if (PlayerEntity* main = NeedPlayer("DebugFunction_UpdateEffectsToMainPlayer")) {
      // The removal has to come first. Adding appends to the same list of recorded ids that
      // removal walks, so the other order would take away the effects just granted.
      settings.DebugFunction_RemoveEffectsFromPlayer(*main);
      settings.DebugFunction_AddEffectsToPlayer(*main);
    }
  });
  Button(type, "DebugFunction_AddEffectsToMainPlayer", "添加被动", hero, [](DebugSettings& settings) {
    if (PlayerEntity* main = NeedPlayer("DebugFunction_AddEffectsToMainPlayer"))
      settings.DebugFunction_AddEffectsToPlayer(*main);
  });
  Button(type, "DebugFunction_RemoveEffectsFromMainPlayer", "移除被动", hero, [](DebugSettings& settings) {
    if (PlayerEntity* main = NeedPlayer("DebugFunction_RemoveEffectsFromMainPlayer"))
      settings.DebugFunction_RemoveEffectsFromPlayer(*main);
  });
  // Runs the shared debug action instead of changing the player here, so the button does whatever
  // that action does.
  Button(type, "DebugFunction_RecoverStatus", "恢复角色状态", hero,
         [](DebugSettings&) { DebugAction::Invoke(DebugActionKey::RecoveryStatus); });
  Button(type, "Action_ReceverHP", "回复HP", hero,
         player("Action_ReceverHP", [](PlayerEntity& main) { main.RecoverHp(9999, false); }));
  Button(type, "Action_ReceverMP", "回复MP", hero,
         player("Action_ReceverMP", [](PlayerEntity& main) { main.RecoverMp(9999, false, false); }));
  // 99999, not the 999999 of its name: the backpack caps a currency at its limit anyway.
  Button(type, "Action_AddCurrency999999", "钱+999999", hero,
         [](DebugSettings&) { AddToBackpack(Usage::Gold, 99999, "Action_AddCurrency999999"); });
  Button(type, "Action_AddCurrency100", "钱+100", hero,
         [](DebugSettings&) { AddToBackpack(Usage::Gold, 100, "Action_AddCurrency100"); });
  Button(type, "Action_AddKey", "+钥匙", hero, [](DebugSettings&) {
    // Two separate items, one for each kind of key. If the backpack is missing, each call logs its
    // own warning.
    AddToBackpack(Usage::KeySilver, 99, "Action_AddKey");
    AddToBackpack(Usage::KeyGold, 9, "Action_AddKey");
  });
  // A death may change the summon list, and it may hold units that are gone: walk a copy.
  Button(type, "Action_KillSummons", "召唤物自杀", hero, player("Action_KillSummons", [](PlayerEntity& main) {
           // The copied shared pointers also keep each summon record alive until the loop ends,
           // even if a death removes it from the player's own list.
           const std::vector<std::shared_ptr<SummonUnit>> summons = main.GetSummons();
           for (const std::shared_ptr<SummonUnit>& summon : summons) {
             // The tests run from the outside in: the record may be null, its unit may be gone,
             // and a unit already marked as trash must not be killed a second time.
             if (summon && summon->unit && !summon->unit->IsTrash())
               summon->unit->ForceDie(/*clearAll=*/false);
           }
           // Comes last, and empties the list of the skipped entries too.
           main.ClearSummons();
         }));

  // 美术工具
  Button(type, "DebugFunction_UIOnOff", "隐藏/显示UI", {}, [](DebugSettings& settings) {
    // The setting is flipped before the controller is told to check it. Without a run the flip
    // still stands, so a missing controller is no reason for a warning.
    settings.disableUI = !settings.disableUI;
    if (GameController* controller = GameController::Instance()) controller->DebugCheckHideThings();
  });
  Button(type, "DebugFunction_CoreUIOnOff", "隐藏/显示常驻UI", {}, [](DebugSettings& settings) {
    settings.disableCoreUI = !settings.disableCoreUI;
    if (GameController* controller = GameController::Instance()) controller->DebugCheckHideThings();
  });
  Button(type, "Action_ReGenDecorateLights", "重新随机光", {.large = true}, [](DebugSettings&) {
    const GameController* controller = NeedLevel("Action_ReGenDecorateLights");
    // ResetLights acts on the generator of the current level, so both it and the controller must
    // exist.
    if (controller && Need(controller->levelGen.Get(), "the level generator", "Action_ReGenDecorateLights"))
      controller->levelGen->ResetLights();
  });
  Button(type, "Action_PostProcessSetGray", "启用灰度显示", {}, [](DebugSettings& settings) {
    // All three values are set before the single hook call, so the hook sees the complete state
    // and not a mixture. Saturation 0 removes the colour, and both switches are turned on with it.
    settings.enablePostEffect = true;
    settings.enablePostColorGrading = true;
    settings.setPostSaturation = 0;
    settings.CallChangeHook("PostEffect");
  });
  Button(type, "Action_PostProcessSetNormal", "恢复正常显示", {}, [](DebugSettings& settings) {
    settings.enablePostEffect = false;
    settings.enablePostColorGrading = false;
    // The saturation goes back to 1 although the effects are switched off; otherwise turning them
    // on again later would bring the grey picture back.
    settings.setPostSaturation = 1;
    settings.CallChangeHook("PostEffect");
  });

  // 临时调试
  Button(
      type, "Action_TryCheckPlatformGeneralNotifyAsync", "测试CheckPlatformGeneralNotifyAsync",
      {ValidCase::Playing}, [](DebugSettings&) {
        if (!Game::Platform().CheckGeneralNotify("hpbauxa572"))
          LogWarning("Action_TryCheckPlatformGeneralNotifyAsync: no game service is connected, nothing sent");
      });
  Button(type, "DebugFunction_OpenUIPanel", "打开UI界面", {}, [](DebugSettings& settings) {
    UIController* ui = Need(UIController::Instance(), "the panels", "DebugFunction_OpenUIPanel");
    // Need tests pointers, so the choice of a panel is turned into one: the settings object stands
    // for a panel chosen, null for PanelType::None. That way the usual warning is reused.
    if (!ui || !Need(settings.debugToOpenPanel != PanelType::None ? &settings : nullptr, "the panel to open",
                     "DebugFunction_OpenUIPanel"))
      return;
    // A chosen type may still have no panel in the normal layer, which gets a warning of its own.
    if (UIPanel* panel = Need(ui->GetPanel(settings.debugToOpenPanel, UILayer::Normal), "that panel",
                              "DebugFunction_OpenUIPanel"))
      panel->PushAndPause(/*dontResumeDirectly=*/true, /*showPlayingUI=*/false);
  });
  Button(type, "DebugFunction_OpenUIGuidance", "打开UI引导界面", {}, [](DebugSettings& settings) {
    // The interface and its tutorial controller are checked in turn. If the interface is missing,
    // the ternary yields null without a second warning.
    UIIndex* index = Need(UIIndex::Instance(), "the interface", "DebugFunction_OpenUIGuidance");
    if (UIGuidanceController* guidance =
            index ? Need(index->uiGuidanceController.Get(), "the UI tutorial", "DebugFunction_OpenUIGuidance")
                  : nullptr)
      guidance->StartGuidance(settings.uiGuidanceTestKey);
  });
  Button(type, "DebugFunction_UIGuidanceNextStep", "UI引导下一步", {}, [](DebugSettings&) {
    UIIndex* index = Need(UIIndex::Instance(), "the interface", "DebugFunction_UIGuidanceNextStep");
    if (UIGuidanceController* guidance = index ? Need(index->uiGuidanceController.Get(), "the UI tutorial",
                                                      "DebugFunction_UIGuidanceNextStep")
                                               : nullptr)
      guidance->ExecuteNextGuidanceStep();
  });
  Button(type, "DebugFunction_AddNextGuideBookSection", "添加下一个引导手册条目", {},
         [](DebugSettings&) { GuidanceManager::Instance()->TestAddNextSection(); });
  // "Warrior" is no hero of ours: its movie is there for this button.
  Button(type, "DebugFunction_OpenPanelMovie", "测试播放角色短片", {}, [](DebugSettings&) {
    if (!PanelMovie::PlayCharacterMovie("Warrior"))
      LogWarning("DebugFunction_OpenPanelMovie: there is no movie for \"Warrior\"");
  });
  Button(type, "DebugFunction_OpenPanelMovieEnding", "测试播放结局短片", {}, [](DebugSettings&) {
    if (!PanelMovie::PlayEndingMovie("Ending1"))
      LogWarning("DebugFunction_OpenPanelMovieEnding: there is no movie \"Ending1\"");
  });
  Button(type, "ClearStatisticItem", "清除统计项", {}, [](DebugSettings& settings) {
    // RecordItem::None means nothing is selected and is ignored without a message. Only the
    // persistent period of the item is cleared; its other periods stay as they are.
    if (settings.recordItemToClear != RecordItem::None)
      Game::Statistics().ClearItem(settings.recordItemToClear, RecordPeriod::Persistent);
  });
  Button(type, "DebugFunction_SwitchBattleBgm", "切换Battle", {}, [](DebugSettings& settings) {
    // The old value is kept because the flag is flipped before it is used. From false, the first
    // press starts the battle music and the second ends it, so begin and end calls alternate.
    const bool wasInBattle = settings.isBgmTestInBattle;
    settings.isBgmTestInBattle = !wasInBattle;
    if (wasInBattle)
      AudioManager::OnEndBattle();
    else
      AudioManager::OnBeginBattle(AudioUseType::BgmBattleTriggerRoom, 0, -1, -1, false);
  });
  Button(type, "Action_SetVisitedUpdateVersion", "设定已读更新版本", {ValidCase::GameInited},
         [](DebugSettings& settings) {
           // The version text is optional; without it neither the user data nor the file is
           // touched.
           if (!settings.visitedUpdateVersionStr) return;
           UserDataManager::UserData().lastVisitedUpdatedVersion = Version(*settings.visitedUpdateVersionStr);
           // Saved at once, since the assignment above changes only the user data in memory.
           UserDataManager::SaveUserData();
         });
  Button(type, "Action_SaveManual", "手动保存", {}, [](DebugSettings&) {});
}

}  // namespace game
