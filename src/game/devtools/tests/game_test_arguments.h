#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "engine/core/files.h"
#include "game/foundation/types/meta_types.h"
#include "game/prelude.h"

namespace engine {
struct FieldInfo;
}

namespace game {

// What a test runner asks of one process. The members are named as the keys of its JSON.
struct GameTestArguments {
  ENGINE_RECORD(GameTestArguments)

  static constexpr std::string_view ParaName_Args = "testArgs";
  static constexpr std::string_view ParaName_ArgsPath = "testArgsPath";
  static constexpr int kAny = -1;
  static constexpr const char* kNoGuid = "00000000-0000-0000-0000-000000000000";

  // Marks on the description: what the runner sets for each job, and what tunes a whole batch.
  struct SystemParameter {};
  struct HyperParameter {};

  // One argument, as a runner's editor would offer it.
  struct ArgumentDefine {
    using Choice = std::pair<std::string, std::variant<int, bool>>;

    const FieldInfo* field = nullptr;
    std::string name;
    std::string displayName;
    std::optional<std::string> description;  // No argument has one yet.
    bool isSystem = false;
    bool isHyper = false;
    std::string defaultValue;  // As JSON.
    std::optional<std::vector<Choice>> options;
  };

  // A path to a file that exists wins over JSON given directly.
  static std::optional<std::string> GetArgsFromCommandLines(std::span<const std::string> args);
  // Both throw when the JSON is malformed.
  static std::optional<GameTestArguments> TryParseFromCommandArgs(std::span<const std::string> args);
  static GameTestArguments FromJson(std::string_view json);
  std::string ToJson(bool indented = false) const;
  std::string ToCommandArgs() const { return fmt::format("{}:{}", ParaName_Args, ToJson()); }

  // They need the game's data.
  static const std::vector<ArgumentDefine>& ArgDefineList();
  static const OrderedMap<std::string, const ArgumentDefine*>& ArgDefineDict();

  std::string ShortName() const { return fmt::format("{0}-{1}", batch_guid.substr(0, 4), element_id); }
  std::string Name() const { return fmt::format("{}({})", ShortName(), loop_id); }
  Path WorkingDirectory() const;
  Path LogFilePath() const { return WorkingDirectory() / "log.txt"; }
  Path StatFilePath() const { return WorkingDirectory() / "event.txt"; }
  Path ArgsFilePath() const { return WorkingDirectory() / "args.json"; }
  Path ResultFilePath() const { return WorkingDirectory() / "result.json"; }

  bool operator==(const GameTestArguments&) const = default;

  std::string batch_guid = kNoGuid;
  std::string element_guid = kNoGuid;
  int element_id = 0;
  int loop_id = 0;
  std::optional<std::string> working_directory;
  int loop_times = 1;
  int screen_width = 1280;
  int screen_height = 720;
  bool test_game_save = true;
  bool enable_game_load = false;
  int start_level_id = kAny;
  int end_level_id = kAny;
  int character_id = kAny;
  int partner_id = 0;  // 0: alone, as a run of the test starts; kAny: with another hero drawn at random.
  int difficulty_id = kAny;
  GameMode game_mode = GameMode::None;  // None: the mode the profile played last, Classic for a new one.
  int skill_id = kAny;                  // Only carried for the runner, like the two recoveries below.
  bool disable_enemy = false;
  bool disable_trigger_room = false;
  bool enable_hurt = false;
  bool enable_mp_recover = false;
  bool enable_ep_recover = false;
  bool enable_boss_spec = true;
  // Leaves a level by its second exit once that exit is open, so that a run goes on past the last keeper.
  bool take_special_road = false;
  // Fights a boss with a bow or an orb from a few paces off, circling it, as a person plays them; a blade
  // closes in either way.
  bool keep_range = false;
  // Plays the pair as a person does: the partner is called in whenever the pair can pay for it, the pair
  // changes hands between blows, the bot follows whichever hero is in play, and an assist that never ends is
  // reported. Alone, the call's key is the second weapon's skill.
  bool play_the_pair = false;
  // Makes its own way: breaks what bars the long walk, keeps to the cheaper of two ways to the exit, steps up
  // to a door that answers only a touch, cuts down its seal stone from beside it, and leaves a map drawn by
  // hand by its exit too.
  bool clear_the_way = false;
  // Logs each boss fight's time, phases and damage, for tools/game_test/bosses.sh.
  bool report_boss_fights = false;
  // Logs the gold that the hero leaves each level with, and what a shop on it asked.
  bool report_gold = false;
  // At the test's end, waits up to a minute for the replies still due from the services (a won run's report,
  // the upload of its saves) before the result, and quits with 1 when errors were counted, for scripts that
  // read the exit status.
  bool settle_before_quit = false;
  // Online, the account that the bot signs into by its password, as a player does on a second device; with
  // none it plays as a guest. Give them in a file (testArgsPath), since the command line is logged.
  std::optional<std::string> sign_in_account;
  std::optional<std::string> sign_in_password;
  // Online, errands that the bot runs at the title before its run, each by the press a player makes and in
  // this order: claiming every mail's rewards on the mail page, redeeming a gift code typed into its panel,
  // and buying a shop row (by its id; not a hero's) from its tile, which watches the ad where the row is paid
  // with one. Each waits until its answer has settled and its screen is closed again.
  bool claim_mails = false;
  std::optional<std::string> redeem_code;
  int buy_shop_row = kAny;
};

}  // namespace game
