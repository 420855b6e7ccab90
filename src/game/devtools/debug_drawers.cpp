// The members of the developer settings that draw themselves in the inspector.
#include "engine/imgui/immediate_gui.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/devtools/debug_settings.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/session_player_info.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

using Gui = ImmediateGui;

// Both need a level in play.
bool InGame(std::string_view title) {
  Gui::Space(4);
  Gui::BoldLabel(title);
  if (GameController::Instance() && GameController::IsInGamePhase()) return true;
  Gui::Label("游戏时显示");
  return false;
}

std::string PassiveName(const PowerUpData& powerUp) {
  const EffectDataNew* effect = Game::Data().GetEffectPassive(powerUp.dataId);
  return fmt::format("{}.{}", powerUp.id, effect ? effect->name : "");
}

bool Switch(const std::string& text, bool on) {
  bool value = on;
  Gui::Toggle(text, value);
  return value != on;
}

bool Fold(EditableObjectHandler& handler, const std::string& text, const std::string& path) {
  bool open = handler.GetBoolStatus(path, false);
  if (Gui::Foldout(text + "##" + path, open)) handler.CheckBoolStatus(path, open);
  return open;
}

}  // namespace

void DebugSettings::JumpLevelButtons::OnDraw() {
  if (!InGame("快速跳关")) return;
  const DataManager& data = Game::Data();
  for (int chapter = 1; chapter <= data.DataMaxChapter; ++chapter) {
    bool first = true;
    const int sections = data.MaxSection.contains(chapter) ? data.MaxSection.at(chapter) : 0;
    for (int section = 1; section <= sections; ++section) {
      const LevelMetaSetting* level = data.GetLevelMetaSetting(chapter, section);
      if (!level) continue;
      if (!std::exchange(first, false)) Gui::SameLine();
      if (Gui::Button(fmt::format("{}-{}", chapter, section)))
        GameController::Instance()->GoLevel(chapter, section);
      if (!level->isNextRest) continue;
      Gui::SameLine();
      if (Gui::Button(fmt::format("{}-{}(休)", chapter, section)))
        GameController::Instance()->GoRestLevel(chapter, section);
    }
  }
}

// The shared passives of the run, and each hero's own.
void DebugSettings::PowerUpTools::OnDraw(EditableObjectHandler& handler) {
  if (!InGame("能力强化")) return;
  const DataManager::PowerUpList& pool = Game::Data().powerUpList;
  if (SessionPlayerInfo* info = GameController::MyPlayerInfo();
      info && Fold(handler, "共享能力", "foldout")) {
    Gui::Indent();
    for (const PowerUpData* powerUp : pool) {
      if (powerUp->type != PowerUpType::SharePassive) continue;
      const bool held =
          std::ranges::any_of(info->powerUpStatuses, [&](const auto& s) { return s && s->data == powerUp; });
      if (!Switch(PassiveName(*powerUp), held)) continue;
      if (held) {
        info->RemovePowerUp(powerUp);
        continue;
      }
      for (const int conflict : powerUp->conflictArray) {
        if (const PowerUpData* other = ValueOr(Game::Data().powerUpDict, conflict))
          info->RemovePowerUp(other);
      }
      info->AddPowerUp(powerUp, 1, PowerUpSource::Unknown);
    }
    Gui::Unindent();
  }
  const GameController::Players& heroes = GameController::MyPlayers();
  for (size_t i = 0; i < heroes.size(); ++i) {
    PlayerEntity* hero = heroes[i].Get();
    if (!hero || !hero->data) continue;
    const CharacterData* character = Game::Data().GetCharacterData(hero->GetCharacterId());
    if (!Fold(handler, character ? character->name : "?", fmt::format("player{}/foldout", i))) continue;
    Gui::Indent();
    if (Fold(handler, "被动", i == 0 ? "passive1/foldout" : "passive2/foldout")) {
      for (const PowerUpData* powerUp : pool) {
        if (powerUp->type != PowerUpType::Passive ||
            !(powerUp->characterArray.empty() || powerUp->IsForCharacter(hero->GetCharacterId())))
          continue;
        const bool held = hero->data->FindPowerUp(powerUp->id) != nullptr;
        if (!Switch(PassiveName(*powerUp), held)) continue;
        if (held) {
          hero->data->RemovePowerUp(powerUp, PowerUpSource::Unknown);
          continue;
        }
        for (const int conflict : powerUp->conflictArray) {
          if (const PowerUpData* other = ValueOr(Game::Data().powerUpDict, conflict))
            hero->data->RemovePowerUp(other, PowerUpSource::Unknown);
        }
        hero->data->AddPowerUp(powerUp, 1, PowerUpSource::Cheat);
      }
    }
    Gui::Unindent();
  }
}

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
  for (const int option : this->options)
    optionStrings.push_back(option >= 1 ? fmt::format("+{}", option) : fmt::format("{}", option));
}

void DebugSettings::CheatPropertyDrawer::OnDraw(const Described& owner) {
  const bool editable = IsFunctionValid(condition, owner, name);
  Gui::PushId(name);
  Gui::Label(editable ? fmt::format("{}: {}", name, getValue()) : name);
  Gui::BeginDisabled(!editable);
  for (size_t i = 0; i < options.size(); ++i) {
    Gui::SameLine();
    if (options[i] == 0 ? Gui::Button("→0") : Gui::Button(optionStrings[i]))
      options[i] == 0 ? resetValue() : addValue(options[i]);
  }
  Gui::EndDisabled();
  Gui::PopId();
}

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
  const int current = editable ? getValue() : 0;
  Gui::PushId(name);
  Gui::Label(editable ? fmt::format("{}: {}", name, current) : name);
  Gui::BeginDisabled(!editable);
  if (optionsAdd.empty() || showingSet) {
    for (const int option : optionsSet) {
      Gui::SameLine();
      if (Gui::Button(fmt::format("→{}", option))) setValue(option);
    }
    Gui::SameLine();
    Gui::SetNextWidth(80);
    Gui::IntField("##input", inputValue);
    Gui::SameLine();
    if (Gui::Button("√", {32, 0})) setValue(inputValue);
    Gui::SameLine();
    if (Gui::Button("←")) showingSet = false;
  } else {
    for (const int option : optionsAdd) {
      Gui::SameLine();
      if (Gui::Button(option >= 1 ? fmt::format("+{}", option) : fmt::format("{}", option)))
        setValue(current + option);
    }
    Gui::SameLine();
    if (Gui::Button("→")) showingSet = true;
  }
  Gui::EndDisabled();
  Gui::PopId();
}

}  // namespace game
