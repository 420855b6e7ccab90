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

}  // namespace game
