// The members of the developer settings that draw themselves in the inspector.
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/session_player_info.h"
#include "game/data/records/skill_state.h"
#include "game/data/registry/run_draws.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/devtools/inspector/editable_property_drawer.h"
#include "game/devtools/inspector/my_gui_layout.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

namespace L = MyGUILayout;

// The drawing code below uses GameController::Instance() without a null test of its own and relies
// on this check having passed earlier in the same pass.
bool IsInGame() { return GameController::Instance() && GameController::IsInGamePhase(); }

// What these members show follows the run: a level entered or left, a hero switched in, a skill taken. A draw
// pass that finds it otherwise than its layout pass did is given up, and the next one lays the members out
// afresh, as when a list changed its size: an expected rebuild, not a mismatch to report.
void FollowShape(EditableTarget& target, size_t shape) {
  static std::unordered_map<std::string, size_t> laidOut;  // By the member's path, at its last layout pass.
  // The handler's identity is part of the key, so the same member path under two handlers keeps
  // two separate shapes.
  const std::string key = target.Handler().IdentityFullName() + "/" + target.GetPath();
  // A layout pass records the shape and a later pass compares against it. A pass with no recorded
  // layout is given up too. Callers must do this before they draw anything, or controls would be
  // drawn that the layout does not hold.
  if (L::Current()._inLayoutMode_) {
    laidOut[key] = shape;
  } else if (const auto found = laidOut.find(key); found == laidOut.end() || found->second != shape) {
    L::QuitDraw();
  }
}

// Folds a value into the running hash. The order counts: 1 then 2 gives another shape than 2 then
// 1, so two heroes trading places are noticed as well.
void Combine(size_t& shape, size_t value) {
  shape ^= value + 0x9e3779b97f4a7c15 + (shape << 6) + (shape >> 2);
}

// Both need a level in play.
bool InGame(std::string_view title) {
  // The title is drawn in both cases; outside a level a hint takes the place of the contents, and
  // the caller must return.
  L::Space(4);
  L::Label(title, true);
  if (IsInGame()) return true;
  L::HelpBox("游戏时显示", L::MessageType::None);
  return false;
}

// Buttons left in the GUI's own colours.
constexpr Color kPlain{1, 1, 1, 1};

// A missing effect row leaves the name empty, so the button still shows the id, as in "310.".
std::string PassiveName(const PowerUpData& powerUp) {
  const EffectDataNew* effect = Game::Data().GetEffectPassive(powerUp.dataId);
  return fmt::format("{}.{}", powerUp.id, effect ? effect->name : "");
}

// Returns whether the toggle was pressed. The new value is dropped, because callers work out the
// change from the state they passed in.
bool Switch(const std::string& text, bool on) {
  bool value = on;
  return L::LargeToggle(text, on, value);
}

// The held power-up of each kind decides which enhancements and level rows are shown.
size_t PowerUpShape() {
  // Outside a level the shape is 0 and nothing more is asked, as there are no heroes to look at.
  // Held passives and enhancements are not folded in: switching one alters how its row looks, not
  // which rows exist.
  size_t shape = IsInGame();
  if (!shape) return shape;
  Combine(shape, GameController::MyPlayerInfo() != nullptr);
  for (const Ref<PlayerEntity>& hero : GameController::MyPlayers()) {
    const PlayerEntity* player = hero.Get();
    // The 1 added keeps a hero with id 0 apart from an empty slot: the first counts as 1, the
    // second as 0. The power-up ids below are treated in the same way.
    Combine(shape, player && player->data ? static_cast<size_t>(player->GetCharacterId()) + 1 : 0);
    if (!player || !player->data) continue;
    for (const PowerUpType type :
         {PowerUpType::RollSkill, PowerUpType::NormalSkill, PowerUpType::UltraSkill}) {
      const std::shared_ptr<PowerUpStatus> held = DebugSettings::PowerUpTools::CurrentSkill(*player, type);
      Combine(shape, held && held->data ? static_cast<size_t>(held->data->id) + 1 : 0);
    }
  }
  return shape;
}

}  // namespace

void DebugSettings::JumpLevelButtons::OnDraw(EditableTarget& target) {
  // Being in a level or not is the whole shape here, since the buttons come from the level tables
  // and not from the state of the run.
  FollowShape(target, IsInGame());
  if (!InGame("快速跳关")) return;
  const DataManager& data = Game::Data();
  // One row of buttons per chapter.
  for (int chapter = 1; chapter <= data.DataMaxChapter; ++chapter) {
    L::BeginHorizontal();
    // The data is const, so operator[] cannot be used; a chapter without an entry gets 0 sections
    // and an empty row.
    const int sections = data.MaxSection.contains(chapter) ? data.MaxSection.at(chapter) : 0;
    for (int section = 1; section <= sections; ++section) {
      const LevelMetaSetting* level = data.GetLevelMetaSetting(chapter, section);
      // Section numbers may have gaps, and a missing one gives no button.
      if (!level) continue;
      if (L::Button(fmt::format("{}-{}", chapter, section), -1))
        GameController::Instance()->GoLevel(chapter, section);
      // The rest button appears just for levels that lead to a rest room: 2-3 then shows "2-3" and
      // "2-3(休)" side by side.
      if (!level->isNextRest) continue;
      if (L::Button(fmt::format("{}-{}(休)", chapter, section), -1))
        GameController::Instance()->GoRestLevel(chapter, section);
    }
    L::EndHorizontal();
  }
}

// The shared passives of the run, and each hero's own.
void DebugSettings::PowerUpTools::OnDraw(EditableTarget& target) {
  FollowShape(target, PowerUpShape());
  if (!InGame("能力强化")) return;
  const DataManager::PowerUpList& pool = Game::Data().runDraws->powerUpsPool;
  // Without player info the shared block is left out altogether. PowerUpShape folds in this same
  // null test, so that layout and drawing agree on it.
  if (SessionPlayerInfo* info = GameController::MyPlayerInfo();
      info && EditablePropertyDrawer::DrawFoldout("共享能力", target, "foldout", /*bold=*/false)) {
    L::BeginIndentBlock(1);
    for (const PowerUpData* powerUp : pool) {
      if (powerUp->type != PowerUpType::SharePassive) continue;
      // Matched by address, so the pool and the held statuses must point to the same PowerUpData
      // objects. Status entries can be null.
      const bool held =
          std::ranges::any_of(info->powerUpStatuses, [&](const auto& s) { return s && s->data == powerUp; });
      if (!Switch(PassiveName(*powerUp), held)) continue;
      if (held) {
        info->RemovePowerUp(powerUp);
        continue;
      }
      // Conflicting passives are removed before the new one is added, so the two are not held
      // together. If 12 lists 15 as a conflict, switching 12 on first removes 15. Ids without a
      // power-up are skipped.
      for (const int conflict : powerUp->conflictArray) {
        if (const PowerUpData* other = ValueOr(Game::Data().powerUpDict, conflict))
          info->RemovePowerUp(other);
      }
      info->AddPowerUp(powerUp, 1, PowerUpSource::Unknown);
    }
    L::EndIndentBlock(1);
  }
  const GameController::Players& heroes = GameController::MyPlayers();
  for (size_t i = 0; i < heroes.size(); ++i) {
    PlayerEntity* hero = heroes[i].Get();
    // The helpers called below count on this test: ShowPassivePowerUpsByType uses hero.data
    // without checking it.
    if (!hero || !hero->data) continue;
    const CharacterData* character = Game::Data().GetCharacterData(hero->GetCharacterId());
    // The slot number is part of the key, so each hero's foldout opens and closes by itself. A
    // closed one skips to the next hero before the indent block begins, which keeps its begin and
    // end paired.
    if (!EditablePropertyDrawer::DrawFoldout(character ? character->name : "?", target,
                                             fmt::format("player{}/foldout", i), /*bold=*/true))
      continue;
    L::BeginIndentBlock(1);
    for (const PowerUpType type : {PowerUpType::RollSkill, PowerUpType::NormalSkill, PowerUpType::UltraSkill})
      ShowSkillPowerUpsByType(pool, *hero, type);
    if (EditablePropertyDrawer::DrawFoldout("被动", target, i == 0 ? "passive1/foldout" : "passive2/foldout",
                                            /*bold=*/true))
      ShowPassivePowerUpsByType(pool, *hero, PowerUpType::Passive);
    L::EndIndentBlock(1);
  }
}

namespace {

// As in the choices of the settings, an empty characterArray fits every hero.
bool IsCandidate(const PowerUpData& powerUp, PowerUpType type, int characterId) {
  return powerUp.type == type && (powerUp.characterArray.empty() || powerUp.IsForCharacter(characterId));
}

std::string_view SkillTitle(PowerUpType type) {
  switch (type) {
    case PowerUpType::RollSkill: return "特殊技";
    case PowerUpType::UltraSkill: return "终极技";
    case PowerUpType::NormalSkill: return "技能";
    default: return engine::EnumName(type);
  }
}

// The default branch stands for NormalSkill, so a caller should pass one of the three skill kinds;
// any other would get the normal skill's state.
std::shared_ptr<SkillState> SkillStateOf(PlayerEntity& player, PowerUpType type) {
  switch (type) {
    case PowerUpType::RollSkill: return player.GetRollSkill();
    case PowerUpType::UltraSkill: return player.GetUltraSkill(true);
    default: return player.GetNormalSkill();
  }
}

// Gives null when the player has no data, no equipment or no weapon in hand, so callers have to
// test the result.
std::shared_ptr<ItemData> CurrentWeapon(const PlayerEntity& player) {
  const auto& equipping = player.data ? player.data->Equipping() : nullptr;
  return equipping ? equipping->CurrentWeapon() : nullptr;
}

}  // namespace

// The normal skill comes with the weapon and is asked of the player, while roll and ultra skills
// are power-ups held in the player's data. The drawing, the level field and PowerUpShape all go
// through here, so they agree on what is held.
std::shared_ptr<PowerUpStatus> DebugSettings::PowerUpTools::CurrentSkill(const PlayerEntity& player,
                                                                         PowerUpType type) {
  if (type == PowerUpType::NormalSkill) return player.GetNormalSkillPowerUp();
  return player.data ? player.data->FindPowerUp(type) : nullptr;
}

void DebugSettings::PowerUpTools::SwitchSkill(PlayerEntity& player, const PowerUpData& powerUp, bool on) {
  if (!player.data) return;
  if (powerUp.type == PowerUpType::NormalSkill) {
    // A weapon always carries a skill, so there is nothing to switch off to.
    const std::shared_ptr<ItemData> weapon = CurrentWeapon(player);
    if (!on || !weapon) return;
    // The skill is written to the weapon, with this power-up's id as the choice. CheckSkillChange
    // comes afterwards, so that it sees the weapon in its new state.
    Game::Data().GenRandomSkillForWeapon(*weapon, false, powerUp.id);
    player.CheckSkillChange();
    return;
  }
  if (!on) {
    player.data->RemovePowerUp(&powerUp, PowerUpSource::Unknown);
    return;
  }
  const std::shared_ptr<PowerUpStatus> current = CurrentSkill(player, powerUp.type);
  // The new skill takes over the level of the one it replaces: a level 3 roll skill is followed by
  // another at level 3, and with none held it starts at 1.
  player.data->AddPowerUp(&powerUp, current ? current->level : 1, current, PowerUpSource::Unknown);
}

// Asks the live skill's data instead of searching the held power-ups, because a normal skill's
// enhancements sit on the weapon and the others on the player. One test thus covers both.
bool DebugSettings::PowerUpTools::IsEnhancedBy(PlayerEntity& player, PowerUpType type,
                                               const PowerUpData& enhance) {
  const std::shared_ptr<SkillState> state = SkillStateOf(player, type);
  return state && state->RealData() && state->RealData()->IsEnhancedBy(enhance);
}

void DebugSettings::PowerUpTools::SwitchEnhancement(PlayerEntity& player, PowerUpType type,
                                                    const PowerUpData& enhance, bool on) {
  if (!player.data) return;
  if (type == PowerUpType::NormalSkill) {
    const std::shared_ptr<ItemData> weapon = CurrentWeapon(player);
    if (!weapon) return;
    // The last argument is the reverse of `on`: switching on passes false and switching off passes
    // true.
    Game::Data().ChangeWeaponSkillEnhance(*weapon, &enhance, !on);
    player.CheckSkillChange();
  } else if (on) {
    player.data->AddPowerUp(&enhance, 1, PowerUpSource::Cheat);
  } else {
    player.data->RemovePowerUp(&enhance, PowerUpSource::Unknown);
  }
}

bool DebugSettings::PowerUpTools::SetSkillLevel(PlayerEntity& player, PowerUpType type,
                                                std::string_view text) {
  const std::shared_ptr<PowerUpStatus> current = CurrentSkill(player, type);
  int level = 0;
  // from_chars accepts no leading space or plus sign and reports an overflow as an error. Since
  // the end must also be reached, "12" passes while "", "12a" and " 5" are refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (!current || !current->data || !player.data || error != std::errc{} || end != text.data() + text.size())
    return false;
  // Adds the same power-up again at the new level, handing in the present status as the one it
  // applies to.
  player.data->AddPowerUp(current->data, level, current, PowerUpSource::Unknown);
  return true;
}

void DebugSettings::PowerUpTools::ShowSkillPowerUpsByType(const std::vector<const PowerUpData*>& pool,
                                                          PlayerEntity& player, PowerUpType type) {
  // Read once before the loop, and the shared pointer keeps this status alive even if a press
  // below replaces it. The remaining rows of the pass still show the old skill; the changed shape
  // then brings a fresh layout.
  const std::shared_ptr<PowerUpStatus> current = CurrentSkill(player, type);
  const DataManager& data = Game::Data();
  L::Label(fmt::format("{}:", SkillTitle(type)), true);
  for (const PowerUpData* powerUp : pool) {
    if (!IsCandidate(*powerUp, type, player.GetCharacterId())) continue;
    const SkillDataNew* skill = data.GetSkill(powerUp->dataId);
    if (!skill) continue;
    const bool held = current && current->data == powerUp;
    // Pressing the held skill asks to switch it off, which SwitchSkill ignores for a normal skill.
    if (Switch(fmt::format("{}.{}", powerUp->id, skill->name), held)) SwitchSkill(player, *powerUp, !held);
    // Enhancements are listed under the held skill alone, and this test also makes the at() below
    // valid.
    if (!held || !data.powerUpSkillEnhanceForSkill.contains(skill->id)) continue;
    L::BeginIndentBlock(1);
    for (const PowerUpData* enhance : data.powerUpSkillEnhanceForSkill.at(skill->id)) {
      const SkillEnhanceData* detail = enhance->Enhancement();
      // The enhancement's own name is preferred, with branches marked; without such data the
      // power-up's name is shown.
      const std::string name =
          detail ? detail->name + (detail->isBranch ? " [分支]" : "") : enhance->GetName();
      const bool on = IsEnhancedBy(player, type, *enhance);
      if (Switch(name, on)) SwitchEnhancement(player, type, *enhance, !on);
    }
    L::EndIndentBlock(1);
  }
  if (current) {
    L::BeginHorizontal();
    L::PrefixLabel("等级");
    std::string level;
    // The result is ignored on purpose of the check inside: text that is not a whole number leaves
    // the level as it was, and the field shows the held level again.
    if (L::TextField(fmt::format("{}", current->level), level)) SetSkillLevel(player, type, level);
    L::EndHorizontal();
  }
}

void DebugSettings::PowerUpTools::ShowPassivePowerUpsByType(const std::vector<const PowerUpData*>& pool,
                                                            PlayerEntity& player, PowerUpType type) {
  for (const PowerUpData* powerUp : pool) {
    if (!IsCandidate(*powerUp, type, player.GetCharacterId())) continue;
    // The held state is looked up by id here, and player.data must not be null, which OnDraw has
    // made sure of.
    const bool held = player.data->FindPowerUp(powerUp->id) != nullptr;
    if (!Switch(PassiveName(*powerUp), held)) continue;
    if (held) {
      player.data->RemovePowerUp(powerUp, PowerUpSource::Unknown);
      continue;
    }
    // As with the shared passives, conflicts go first, but here they are removed from this hero
    // alone.
    for (const int conflict : powerUp->conflictArray) {
      if (const PowerUpData* other = ValueOr(Game::Data().powerUpDict, conflict))
        player.data->RemovePowerUp(other, PowerUpSource::Unknown);
    }
    player.data->AddPowerUp(powerUp, 1, PowerUpSource::Cheat);
  }
}

// Options left out take the defaults, while an empty list that is passed in stays empty and gives
// no buttons.
DebugSettings::CheatPropertyDrawer::CheatPropertyDrawer(std::string name, std::function<int()> getValue,
                                                        std::function<void(int)> addValue,
                                                        std::function<void()> resetValue,
                                                        FunctionValidCase condition,
                                                        std::optional<std::vector<int>> options)
    : name(std::move(name)),
      condition(condition),
      getValue(std::move(getValue)),
      addValue(std::move(addValue)),
      resetValue(std::move(resetValue)),
      options(options.value_or(DefaultOptions)) {
  // `this->` is needed because the parameter of the same name hides the member. The strings are
  // built in the order of the options, so both share one index: 5 gives "+5" and -5 gives "-5".
  for (const int option : this->options)
    optionStrings.push_back(option >= 1 ? fmt::format("+{}", option) : fmt::format("{}", option));
}

void DebugSettings::CheatPropertyDrawer::OnDraw(const Described& owner) {
  const bool editable = IsFunctionValid(condition, owner, name);
  // The former state is put back at the end, so that a disabled row does not disable what is drawn
  // after it, nor enable something inside a disabled block.
  const bool wasEditable = L::Editable();
  L::SetEditable(editable);
  L::BeginHorizontal();
  // getValue is called only when the condition holds, as the value may not be readable otherwise.
  L::Label(editable ? fmt::format("{}: {}", name, getValue()) : name);
  for (size_t i = 0; i < options.size(); ++i) {
    // An option of 0 would add nothing, so it serves as the reset button: it reads "→0" and calls
    // resetValue.
    if (L::Button(options[i] == 0 ? "→0" : optionStrings[i], true, 0, L::LineHeight(), kPlain))
      options[i] == 0 ? resetValue() : addValue(options[i]);
  }
  L::EndHorizontal();
  L::SetEditable(wasEditable);
}

// The two lists fall back to their defaults separately. Passing an empty optionsAdd makes the
// drawer show the set row from the start.
DebugSettings::CheatSetPropertyDrawer::CheatSetPropertyDrawer(std::string name, std::function<int()> getValue,
                                                              std::function<void(int)> setValue,
                                                              FunctionValidCase condition,
                                                              std::optional<std::vector<int>> optionsAdd,
                                                              std::optional<std::vector<int>> optionsSet)
    : name(std::move(name)),
      condition(condition),
      getValue(std::move(getValue)),
      setValue(std::move(setValue)),
      optionsAdd(optionsAdd.value_or(DefaultAddOptions)),
      optionsSet(optionsSet.value_or(DefaultSetOptions)) {}

void DebugSettings::CheatSetPropertyDrawer::OnDraw(const Described& owner) {
  const bool editable = IsFunctionValid(condition, owner, name);
  const bool wasEditable = L::Editable();
  L::SetEditable(editable);
  // The 0 is a placeholder for a disabled row, whose label leaves the value out.
  const int current = editable ? getValue() : 0;
  const auto button = [&](const std::string& text, float width = 0) {
    return L::Button(text, true, width, L::LineHeight(), kPlain);
  };
  L::BeginHorizontal();
  L::Label(editable ? fmt::format("{}: {}", name, current) : name);
  // The row has two forms, adding to the value or setting it. Without add options the set form is
  // shown whatever showingSet holds.
  if (optionsAdd.empty() || showingSet) {
    for (const int option : optionsSet) {
      if (button(fmt::format("→{}", option))) setValue(option);
    }
    int typed = inputValue;
    // Typing just stores the number between draws; the value itself changes when "√" is pressed.
    if (L::Int(0, 0, inputValue, typed)) inputValue = typed;
    if (button("√", 32)) setValue(inputValue);
    if (button("←")) showingSet = false;
  } else {
    for (const int option : optionsAdd) {
      if (button(option >= 1 ? fmt::format("+{}", option) : fmt::format("{}", option)))
        setValue(current + option);
    }
    // The form was chosen above, so the other row appears from the next draw on.
    if (button("→")) showingSet = true;
  }
  L::EndHorizontal();
  L::SetEditable(wasEditable);
}

}  // namespace game
