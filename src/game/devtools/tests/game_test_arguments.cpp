/*
 * Turns the command line into checked test arguments, and lists the same fields with their
 * defaults and choices. The JSON text comes from a named file or from the command line itself;
 * FromJson parses it, and the AfterLoad step of the description checks the GUIDs. Separately,
 * ArgDefineList builds one define for each described field, and ArgDefineDict indexes those
 * defines by name.
 */
#include "game/devtools/tests/game_test_arguments.h"

#include "engine/core/application.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/game.h"

namespace game {
namespace {

using Define = GameTestArguments::ArgumentDefine;

// The first match wins. For the parameter "id", "id:5" gives "5" and "id:" gives an empty text,
// which is not the same as no value. The colon in the prefix keeps "id2:5" out, and later colons
// stay in the value.
std::optional<std::string> ValueOf(std::string_view parameter, std::span<const std::string> args) {
  const std::string prefix = fmt::format("{}:", parameter);
  const auto found =
      std::ranges::find_if(args, [&](const std::string& arg) { return arg.starts_with(prefix); });
  return found == args.end() ? std::nullopt : std::optional(found->substr(prefix.size()));
}

// A GUID names a folder, so nothing else may pass for one.
void CheckGuid(std::string& guid) {
  // Dashes must stand where the pattern has them, and each other place takes a hex digit. The cast
  // matters because std::isxdigit is undefined for negative values.
  const auto fits = [](char digit, char pattern) {
    return pattern == '-' ? digit == '-' : std::isxdigit(static_cast<unsigned char>(digit)) != 0;
  };
  if (!std::ranges::equal(guid, std::string_view(GameTestArguments::kNoGuid), fits)) {
    throw std::invalid_argument(fmt::format("\"{}\" is no GUID", guid));
  }
  // Two spellings that differ only in case thus end up as the same folder name.
  guid = ToLower(guid);
}

// No value means that the field has no fixed list of choices. Heroes and difficulties fall through
// to the end and gain "Random", while modes and plain switches return early without it.
std::optional<std::vector<Define::Choice>> ChoicesFor(const Define& define) {
  std::vector<Define::Choice> choices;
  if (define.name == "character_id" || define.name == "partner_id") {
    for (const CharacterData* hero : Game::Data().characterDataList)
      choices.emplace_back(hero->name, hero->id);
  } else if (define.name == "difficulty_id") {
    for (const DifficultySettings* each : Game::Data().difficultySettingsList)
      choices.emplace_back(each->difficultyName.Value(), each->difficultyId);
  } else if (define.name == "game_mode") {
    for (const GameMode mode : {GameMode::Classic, GameMode::Intense})
      choices.emplace_back(EnumText(mode), static_cast<int>(mode));
    return choices;
  } else if (define.field->value->kind == ValueKind::Bool && !define.isHyper) {
    return {{{"True", true}, {"False", false}}};
  } else {
    return std::nullopt;
  }
  choices.emplace_back("Random", GameTestArguments::kAny);
  return choices;
}

Define DefineFrom(const FieldInfo& field) {
  Define define{.field = &field,
                .name = std::string(field.name),
                .displayName = std::string(field.label),
                .isSystem = field.Annotation<GameTestArguments::SystemParameter>() != nullptr,
                .isHyper = field.Annotation<GameTestArguments::HyperParameter>() != nullptr};
  // A default-made object supplies each field's default, kept as JSON text.
  const GameTestArguments defaults;
  field.Get(&defaults,
            [&](const void* value) { define.defaultValue = WriteJsonText(value, *field.value, false); });
  // Comes after `field`, `name` and `isHyper` are set, since ChoicesFor reads all three.
  define.options = ChoicesFor(define);
  return define;
}

}  // namespace

ENGINE_DESCRIBE(GameTestArguments) {
  // Runs on the filled object and lowers both GUIDs in place; a malformed one throws
  // std::invalid_argument.
  type.NamedKeys().AfterLoad([](GameTestArguments& arguments) {
    CheckGuid(arguments.batch_guid);
    CheckGuid(arguments.element_guid);
  });
  // The order of the fields here is the order of ArgDefineList, and the annotations become
  // `isSystem` and `isHyper` there.
  ENGINE_FIELD(batch_guid).Label("调度组GUID").Annotate(SystemParameter());
  ENGINE_FIELD(element_guid).Label("调度GUID").Annotate(SystemParameter());
  ENGINE_FIELD(element_id).Label("组内编号").Annotate(SystemParameter());
  ENGINE_FIELD(loop_id).Label("轮次编号").Annotate(SystemParameter());
  ENGINE_FIELD(working_directory).Label("工作文件夹").Annotate(SystemParameter());
  ENGINE_FIELD(loop_times).Label("内部循环次数").Annotate(HyperParameter());
  ENGINE_FIELD(screen_width).Label("屏幕宽度").Annotate(HyperParameter());
  ENGINE_FIELD(screen_height).Label("屏幕高度").Annotate(HyperParameter());
  ENGINE_FIELD(test_game_save).Label("随机存读档");
  ENGINE_FIELD(enable_game_load).Label("从存档开始");
  ENGINE_FIELD(start_level_id).Label("开始关卡").Annotate(HyperParameter());
  ENGINE_FIELD(end_level_id).Label("结束关卡").Annotate(HyperParameter());
  ENGINE_FIELD(character_id).Label("角色");
  ENGINE_FIELD(partner_id).Label("搭档");
  ENGINE_FIELD(difficulty_id).Label("难度");
  ENGINE_FIELD(game_mode).Label("模式");
  ENGINE_FIELD(skill_id).Label("初始技能");
  ENGINE_FIELD(disable_enemy).Label("禁用敌人");
  ENGINE_FIELD(disable_trigger_room).Label("禁用触发房");
  ENGINE_FIELD(enable_hurt).Label("真实受伤");
  ENGINE_FIELD(enable_mp_recover).Label("自动恢复MP");
  ENGINE_FIELD(enable_ep_recover).Label("自动恢复EP");
  ENGINE_FIELD(enable_boss_spec).Label("快速通过Boss关");
  ENGINE_FIELD(take_special_road).Label("走特殊出口");
  ENGINE_FIELD(keep_range).Label("远程武器保持距离");
  ENGINE_FIELD(play_the_pair).Label("双人配合");
  ENGINE_FIELD(clear_the_way).Label("自行开路");
  ENGINE_FIELD(report_boss_fights).Label("记录Boss战");
  ENGINE_FIELD(report_gold).Label("记录金币");
  ENGINE_FIELD(settle_before_quit).Label("等待服务后退出");
  ENGINE_FIELD(sign_in_account).Label("登录账号");
  ENGINE_FIELD(sign_in_password).Label("登录密码");
  ENGINE_FIELD(claim_mails).Label("领取邮件");
  ENGINE_FIELD(redeem_code).Label("兑换码");
  ENGINE_FIELD(buy_shop_row).Label("购买商品");
}

std::optional<std::string> GameTestArguments::GetArgsFromCommandLines(std::span<const std::string> args) {
  const std::optional<std::string> path = ValueOf(ParaName_ArgsPath, args);
  // A file that cannot be read counts as not given, so the inline arguments are used instead.
  const std::optional<std::string> fromFile = path ? ReadTextFile(*path) : std::nullopt;
  return fromFile ? fromFile : ValueOf(ParaName_Args, args);
}

std::optional<GameTestArguments> GameTestArguments::TryParseFromCommandArgs(
    std::span<const std::string> args) {
  const std::optional<std::string> json = GetArgsFromCommandLines(args);
  // No value means that no arguments were given; text that is there but does not parse throws
  // instead.
  return json ? std::optional(FromJson(*json)) : std::nullopt;
}

GameTestArguments GameTestArguments::FromJson(std::string_view json) {
  const JsonOptions options{.source = std::string(ParaName_Args), .allowUnknownMembers = true};
  // Read as an optional so that a JSON null is rejected below instead of passing for defaults.
  // Members that the description doesn't know are let through.
  const auto arguments = engine::FromJson<std::optional<GameTestArguments>>(json, options);
  if (!arguments) throw std::invalid_argument(fmt::format("无效Arguments: {}", Trim(json)));
  return *arguments;
}

// The qualifier is needed: inside the class, the plain name would find this method and not the
// engine's function.
std::string GameTestArguments::ToJson(bool indented) const { return engine::ToJson(*this, indented); }

const std::vector<Define>& GameTestArguments::ArgDefineList() {
  // Built once, at the first call, and the choices come from Game::Data(), so the game data must
  // be loaded by then. Later changes to the data don't show.
  static const auto list = [] {
    std::vector<Define> defines;
    for (const FieldInfo& field : StaticType().fields) defines.push_back(DefineFrom(field));
    return defines;
  }();
  return list;
}

const OrderedMap<std::string, const Define*>& GameTestArguments::ArgDefineDict() {
  static const auto dictionary = [] {
    OrderedMap<std::string, const Define*> byName;
    // The pointers lead into the static list above, which doesn't change once built, so they stay
    // valid.
    for (const Define& define : ArgDefineList()) byName[define.name] = &define;
    return byName;
  }();
  return dictionary;
}

Path GameTestArguments::WorkingDirectory() const {
  // A directory given in the arguments wins; otherwise the run gets a folder of its own under the
  // data directory, told apart by Name().
  return working_directory ? Path(*working_directory)
                           : Application::Config().dataDir / ("tester/test_" + Name());
}

}  // namespace game
