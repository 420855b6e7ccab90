/*
 * Turns what happens in a run into account experience and pays the level awards. The kill, room
 * and level hooks add to the session, whose multiplier OnStartSession sets; CountExperience then
 * adds a sum to the user data, pays for each level passed and saves. The user data's
 * gotLevelUpAward records what has been paid, which lets CheckMissingAward compare it with what
 * the level should have brought. lastDisplayExp keeps the total from before the count as the
 * starting point of the popup's bar.
 */
#include "game/flow/progression/game_progression_system.h"

#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/progression_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/ui_index.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/run/panels/game_progression_popup.h"

namespace game {
namespace {

constexpr std::string_view kPopupPrefab = "GameProgressionPopup";

}  // namespace

const GameProgressionSettings& GameProgressionSystem::Settings() {
  return *DataManager::Instance().gameProgressionSettings;
}

ExperienceInfo GameProgressionSystem::CurrentExp() { return UserDataManager::UserData().Experience(); }

ExperienceInfo GameProgressionSystem::LastExp() const { return ExperienceInfo(lastDisplayExp); }

void GameProgressionSystem::OnStartSession() {
  float mult = Settings().GetDifficultyMult(Game::Session().difficultyId);
  // The version's factor multiplies the difficulty's: 1.5 and 2 give 3. A factor of zero or less
  // is ignored, so it cannot wipe out the experience of a run.
  if (const VersionSettings* version = Game::VersionConfigure(); version && version->expMultiply > 0) {
    mult *= version->expMultiply;
  }
  Game::Session().SetExperienceMult(mult);
}

void GameProgressionSystem::OnPlayerKillEnemy(const EnemyEntity& enemy) {
  // An enemy without monster data pays nothing, as there is no id to look its experience up by.
  if (enemy.monsterData) OnPlayerKillEnemy(enemy.monsterData->id);
}

void GameProgressionSystem::OnPlayerKillEnemy(int monsterId) {
  Game::Session().AddExperience(Settings().GetMonsterBaseExp(monsterId, false));
}

void GameProgressionSystem::OnFinishedTriggerRoom(const TriggerRoom& /*room*/) {
  Game::Session().AddExperience(static_cast<float>(Settings().expFinishedTriggerRoom));
}

void GameProgressionSystem::OnPassLevel(int levelId) {
  Game::Session().AddExperience(Settings().GetPassLevelExp(levelId));
}

void GameProgressionSystem::CountSessionExperience() { CountExperience(Game::Session().Experience); }

void GameProgressionSystem::CountExperience(float incExp) {
  const ExperienceInfo before = CurrentExp();
  // Recorded even when nothing was earned, so the popup then finds no difference and settles at
  // once.
  lastDisplayExp = before.Value();
  if (incExp == 0) return;
  // The fraction is dropped, so 12.9 earned adds 12.
  const ExperienceInfo after(before.Value() + TruncateToInt(incExp));
  UserDataManager::UserData().SetExperience(after);
  // Pays once for each level left behind: going from level 3 to 5 pays for 3 and 4. The new total
  // is already stored when the awards are granted.
  for (int level = before.Level().Value(); level < after.Level().Value(); ++level)
    OnLevelUp(LevelInfo(level));
  UserDataManager::SaveUserData();
  StatisticsManager::Instance().OnExperienceUpdate(after);
}

void GameProgressionSystem::OnLevelUp(LevelInfo level) {
  const GamePropertyItem award = level.GetAward();
  award.AddToPlayer(CurrencyChangeSource::LevelUpAward);
  // The record must go with the grant, or CheckMissingAward would find the award missing and pay
  // it again.
  UserDataManager::UserData().gotLevelUpAward.AddItem(award);
}

void GameProgressionSystem::CheckMissingAward() {
  // The current level has not been left yet, so its award is not due: at level 5 the awards are
  // expected up to level 4.
  const GameCompositePropertyItem expected =
      Settings().GetCompositeLevelUpAward(CurrentExp().Level().Value() - 1);
  GameCompositePropertyItem& received = UserDataManager::UserData().gotLevelUpAward;
  for (const GamePropertyItem& item : received.CountMissingItems(expected)) {
    item.AddToPlayer(CurrencyChangeSource::LevelUpAward);
    received.AddItem(item);
  }
  // A character award always stands unlocked, and is recorded once.
  for (const GamePropertyItem& item : expected.ToItems()) {
    if (!item.IsCharacter()) continue;
    item.AddToPlayer(CurrencyChangeSource::LevelUpAward);
    if (!received.Contains(item)) received.AddItem(item);
  }
}

void GameProgressionSystem::ShowProgressionAnimation(GameProgressionPopup& ui, bool isWin,
                                                     std::function<void()> onAnimationFinished) {
  const ExperienceInfo last(lastDisplayExp);
  const ExperienceInfo current = CurrentExp();
  // At the maximum the animation plays even when nothing has changed.
  if (last == ExperienceInfo::Max() || last != current) {
    ui.Show(last, current, isWin, [this, onAnimationFinished] {
      // Moved up once the bar has arrived, so showing the same result again takes the branch
      // without animation. The callback holds this object by plain pointer, so the object must
      // outlive the animation.
      lastDisplayExp = CurrentExp().Value();
      if (onAnimationFinished) onAnimationFinished();
    });
    return;
  }
  ui.SetProgression(current, false);
  ui.isAllFinished = true;
  if (onAnimationFinished) onAnimationFinished();
}

void GameProgressionSystem::ShowPopupProgressionAnimation(std::function<void()> onAnimationFinished) {
  // Made on first use and kept for later calls; a popup that has since been destroyed is made
  // anew.
  if (!popup) {
    const Template& prefab = Deref(ResourceManager::GetResourceGO(ResType::PrefabUI, kPopupPrefab));
    SceneObject& created = Deref(ResourceManager::CreateFromPrefab(
        &prefab, Vec3(0), false, {}, Deref(Game::UI()).rootToCreatePanel.Get()));
    popup = created.GetComponent<GameProgressionPopup>();
    popup->showInOutAnimation = true;
  }
  ShowProgressionAnimation(*popup, false, std::move(onAnimationFinished));
}

}  // namespace game
