// Bosses and their deaths, the exits and the guards that their seal stones call out, and the portals.
#include "game/ai/boss/boss.h"
#include "game/ai/boss/boss_entity.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/flow/controller/battle_rooms_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/managers.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/panel_host.h"
#include "game/foundation/types/ml_string.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/level/objects/interactables/portal_entity.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/panels/panel_boss_intro.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr float kBossDeathSlowScale = 0.1f;
// The waits of the death sequence are counted in real seconds, since the game's own time is slowed
// during it.
constexpr float kBossDeathSlowShort = 2;
constexpr float kBossDeathSlowLong = 4;
constexpr float kBossDeathZoom = 0.666f;
constexpr float kBossDeathZoomSeconds = 1;
constexpr float kBossDeathStep = 2;
constexpr float kBossDeathZoomEndSeconds = 0.5f;
constexpr float kBossDeathBlackSeconds = 2;
constexpr float kBossDeathBlackHold = 0.45f;
constexpr float kBossIntroSlowScale = 0.3f;
constexpr float kBossIntroSlowSeconds = 10;
constexpr float kSealGuardsWait = 1;
constexpr float kSealViewMargin = 0.1f;

}  // namespace

// ---- Bosses

void GameController::SetBoss(BossEntity* boss) {
  bosses.clear();
  AddBoss(boss);
}

void GameController::AddBoss(BossEntity* boss) {
  if (!boss) return;
  bosses.emplace_back(boss);
  // A handler that gets something other than a boss passes on null, which OnBossDie ignores.
  boss->OnDie.Subscribe(this, [this](EnemyEntity& dying) { OnBossDie(dynamic_cast<BossEntity*>(&dying)); });
}

void GameController::RemoveBoss(BossEntity* boss) {
  if (!boss) return;
  std::erase(bosses, Ref<BossEntity>(boss));
  boss->OnDie.Unsubscribe(this);
}

void GameController::OnBossDie(BossEntity* dying) {
  if (!dying) return;
  // The dying boss is left out by identity, so the answer doesn't depend on whether it already
  // reads as dead when the event arrives.
  const bool anyAlive = std::ranges::any_of(bosses, [dying](const Ref<BossEntity>& boss) {
    return boss && boss.Get() != dying && !boss->IsDead();
  });
  StartRoutine(BossDeath(dying, anyAlive));
}

// Plays one of three endings: another boss still fights, the last boss opens an exit, or the last
// boss ends the level. `anyAlive` is the state at the moment of death and isn't looked up again.
// The boss is held by Ref and tested before each use, as it may be gone after a wait.
Routine GameController::BossDeath(Ref<BossEntity> dying, bool anyAlive) {
  disableHitPause = true;
  const bool opensExit = Game::Session().HasNextLevel() && levelGen && levelGen->HasBossMapExit();
  const bool endsLevel = !anyAlive && !opensExit;
  const float slow = endsLevel ? kBossDeathSlowLong : kBossDeathSlowShort;
  TimeSlow(TimeSlowType::GameProcess, kBossDeathSlowScale, slow, TimeSlowMode::OverrideAll);
  if (!anyAlive) CameraZoom(kBossDeathZoom, kBossDeathZoomSeconds, true);
  if (dying) {
    dying->ShouldBeFocus = true;
    dying->ShouldBeFocusCenter = true;
  }
  if (endsLevel) {
    RecordStatisticsOnLevelPassed();
    // Half of the 4 slowed seconds pass before the fade and the 2 second step fills the rest. The
    // level is therefore passed as the slow motion runs out, and a 2 second fade is complete by
    // then.
    co_await RealSeconds(slow / 2);
    // The level has no next one only when the whole run ends here.
    const bool isRunOver = !Game::Session().HasNextLevelReal();
    if (isRunOver) PanelHost::Current()->PlayFadeBlack(true, FadeBlackUsage::BossDie, kBossDeathBlackSeconds);
    co_await RealSeconds(kBossDeathStep);
    Game::Progression().OnPassLevel(Game::Session().LevelId);
    Win(MyPlayer());
    // The black stays a little past Win before it is lifted, so the change of screen happens
    // behind it.
    co_await RealSeconds(kBossDeathBlackHold);
    if (isRunOver) PanelHost::Current()->SetFadeBlackAlpha(0, FadeBlackUsage::BossDie);
    co_await NextFrame();
    co_return;
  }
  // The zoom ends after the first step and the focus on the boss after the second, about 4 real
  // seconds after the death.
  co_await RealSeconds(kBossDeathStep);
  if (!anyAlive) CameraZoomEnd(kBossDeathZoomEndSeconds);
  co_await RealSeconds(kBossDeathStep);
  if (dying) {
    dying->ShouldBeFocus = false;
    dying->ShouldBeFocusCenter = false;
  }
  // The exit and the treasure appear only after the focus has left the boss, and only when no
  // other boss was alive.
  if (!anyAlive) {
    AudioManager::OnEndBattle();
    if (levelGen) {
      levelGen->OpenBossMapExit();
      levelGen->ShowBossMapTreasure();
    }
  }
  disableHitPause = false;
  co_await NextFrame();
}

PanelType GameController::GetBossIntroPanelEnum() const {
  // The first boss listed may name its own panel. Otherwise the chapter decides, and any chapter
  // other than 2 to 4 gets the first panel.
  if (!bosses.empty() && bosses.front() && bosses.front()->PrefabInstance().introPanel != PanelType::None)
    return bosses.front()->PrefabInstance().introPanel;
  switch (Game::Session().Chapter()) {
    case 2: return PanelType::BossIntro2;
    case 3: return PanelType::BossIntro3;
    case 4: return PanelType::BossIntro4;
    default: return PanelType::BossIntro1;
  }
}

// Without screens (a level run headless) the entrance still slows time and starts the boss's music; the slow
// then ends by itself.
void GameController::ShowBossIntro() {
  PanelHost* ui = PanelHost::Current();
  if (auto* panel = ui ? ui->GetPanel<PanelBossIntro>(GetBossIntroPanelEnum(), UILayer::Normal) : nullptr) {
    // The panel can outlast the controller, so the callback holds a Ref and tests it before the
    // call.
    panel->OnAnimationCompleteCallback = [self = Ref<GameController>(this)](PanelBossIntro* shown) {
      if (self) self->OnBossIntroComplete(shown);
    };
    panel->Push();
  }
  // The 10 seconds are an upper limit. OnBossIntroComplete ends the slow motion as soon as the
  // panel's animation is over.
  bossIntroTimeSlow = TimeSlow(TimeSlowType::GameProcess, kBossIntroSlowScale, kBossIntroSlowSeconds,
                               TimeSlowMode::OverrideAll);
  const GameSession& session = Game::Session();
  // A track for this very level is preferred; without one, the number of the shown chapter picks
  // the track.
  const int music = AudioManager::IsBgmExist(AudioUseType::BgmBattleBoss, session.LevelId)
                        ? session.LevelId
                        : session.ShowChapter();
  AudioManager::OnBeginBattle(AudioUseType::BgmBattleBoss, music, -1, 0, false);
}

void GameController::KillBoss() {
  if (!isBossLevel()) return;
  // Walks a copy, since handlers of a death may change the list of bosses.
  for (const Ref<BossEntity>& boss : std::vector(bosses)) {
    if (boss) boss->ForceDie(false);
  }
}

// ---- Exits and their seals

void GameController::OnExitSealStoneHit(ExitPointEntity* door) {
  if (!door) return;
  // Stays null for a door that no exit record lists. Such a door can still show the lock message
  // below, but calls out no guards.
  ExitRoomInfos* exit = nullptr;
  for (ExitRoomInfos& info : exitRoomInfos) {
    if (info.door.Get() == door) {
      exit = &info;
      break;
    }
  }
  // A progress lock is not opened by guards, so the hit only shows a message. The second entry of
  // nextLevels is the level behind the lock, and its `unlock` names the level that the message
  // tells the player about. If a link in that chain is missing, the hit does nothing.
  if (door->IsProgressLock) {
    const LevelMetaSetting* level = Game::Session().LevelMeta;
    if (!level || level->nextLevels.size() <= 1) return;
    const DataManager& data = Game::Data();
    const LevelMetaSetting* special = data.GetLevelMetaSettingById(level->nextLevels[1]);
    const LevelMetaSetting* unlocking = special ? data.GetLevelMetaSettingById(special->unlock) : nullptr;
    if (!unlocking) return;
    const std::string text = fmt::format(fmt::runtime(MLString(MLKey::ui_message_exitProgressLock).Value()),
                                         unlocking->GetLevelString());
    PanelHost::Current()->ShowSimpleMessage(text, false, false);
    return;
  }
  // The first flag is raised before GenSealEnemy starts to wait and the second once the guards are
  // out. Between them, they keep further hits on the door from calling a second group.
  if (exit && !exit->isExitEliteGenning && !exit->isExitEliteGenned)
    exit->GenSealEnemiesCoroutine = StartRoutine(GenSealEnemy(kSealGuardsWait, exit));
}

void GameController::OnBossIntroComplete(PanelBossIntro* panel) {
  if (panel) panel->Pop();
  // Cuts the intro's slow motion short, whether or not there is a panel to close.
  EndTimeSlow(TimeSlowType::GameProcess);
}

Routine GameController::GenSealEnemy(float wait, ExitRoomInfos* exit) {
  // The records are only ever appended to, so the pointer stays good for the level.
  exit->isExitEliteGenning = true;
  co_await Seconds(wait);
  ExitPointEntity* door = exit->door.Get();
  const std::shared_ptr<EnemyGroup> group = !levelGen ? nullptr
                                            : exit->type == ExtraRoomSpecialType::Exit
                                                ? levelGen->exitEnemyGroup
                                                : levelGen->exitEnemyGroupSp;
  // Without a room there is nowhere to put guards, so the seal breaks at once and the exit can't
  // stay shut.
  if (!exit->room) {
    if (door) door->BreakLock();
    co_return;
  }
  // Replaces the guard's earlier death handlers, so each watched guard's death leads to a fresh
  // look at the seals.
  const auto watchDeath = [this](EnemyEntity& guard) {
    guard.OnDie.Clear();
    guard.OnDie.Subscribe(this, [this](EnemyEntity&) { CheckExitElite(); });
  };
  if (group) {
    std::vector<IntVector2> points;
    for (const IntVector2 cell : exit->room->points) {
      // Cells in the hero's view are preferred, so the guards appear where they can be seen. If
      // none is in view, the whole room is used.
      if (map && GameFunctions::IsPositionInView(Vec3(map->PointToCenterPosition(cell), 0), kSealViewMargin))
        points.push_back(cell);
    }
    if (points.empty()) points = exit->room->points;
    // Lists the guards in the exit's record while spawning. The loop below can attach its handlers
    // only after this wait has finished.
    co_await GenEnemyGroupAtPoints({.group = group,
                                    .points = points,
                                    .spawned = &exit->sealStoneEnemies,
                                    .eliteId = group->eliteId,
                                    .isSealStone = true});
    for (const Ref<EnemyEntity>& guard : exit->sealStoneEnemies) {
      if (!guard) continue;
      // Only an elite's later spawns are added to the guards here. This must follow the spawn,
      // because SpawnGroupMember clears OnGenMore.
      if (guard->IsElite()) {
        guard->OnGenMore.Subscribe(
            this, [this](EnemyEntity& from, EnemyEntity& genning) { OnExitEliteGenMore(&from, &genning); });
      }
      guard->DontSaveSelf = false;
      watchDeath(*guard);
    }
    // If the group still has an elite to bring, the flag stays up until CheckExitElite lowers it.
    if (!group->toGenElite) exit->isExitEliteGenning = false;
    // Raised last, because CheckExitElite passes over an exit without it. A seal therefore can't
    // break while its guards are still arriving.
    exit->isExitEliteGenned = true;
    co_return;
  }
  const DifficultySettings* difficulty = Game::Session().CurrentDifficultySettings;
  const bool elitesDisabled = difficulty && difficulty->disableExitElite;
  // Without a group, a single guard holds the seal, unless the difficulty switches such guards
  // off.
  EnemyEntity* guard = !elitesDisabled && levelGen ? levelGen->GenSealEnemy(*exit->room) : nullptr;
  if (!guard) {
    // Without a guard to call out the exit simply opens.
    if (door) door->BreakLock();
    co_return;
  }
  guard->DontSaveSelf = true;
  guard->OnGenMore.Subscribe(
      this, [this](EnemyEntity& from, EnemyEntity& genning) { OnExitEliteGenMore(&from, &genning); });
  guard->SetAsSealStone();
  exit->sealStoneEnemies.emplace_back(guard);
  watchDeath(*guard);
  exit->isExitEliteGenned = true;
}

void GameController::OnExitEliteGenMore(EnemyEntity* from, EnemyEntity* genning) {
  if (!genning) return;
  for (ExitRoomInfos& exit : exitRoomInfos) {
    // The newcomer joins the exit whose list holds the enemy that brought it, and the search stops
    // there.
    if (!exit.isExitEliteGenning && !exit.isExitEliteGenned) continue;
    if (std::ranges::find(exit.sealStoneEnemies, Ref<EnemyEntity>(from)) == exit.sealStoneEnemies.end())
      continue;
    exit.sealStoneEnemies.emplace_back(genning);
    break;
  }
  // The newcomer is watched like a first guard. Otherwise its death as the last one standing would
  // go unnoticed and the seal would stay.
  genning->OnDie.Clear();
  genning->OnDie.Subscribe(this, [this](EnemyEntity&) { CheckExitElite(); });
}

// Runs on the death of any guard and goes through every exit, since the event doesn't say which
// one the guard belonged to. A seal breaks when none of its guards is alive; a list with no living
// entry at all counts the same.
void GameController::CheckExitElite() {
  for (ExitRoomInfos& exit : exitRoomInfos) {
    if (!exit.isExitEliteGenned) continue;
    const bool anyAlive = std::ranges::any_of(exit.sealStoneEnemies, [](const Ref<EnemyEntity>& guard) {
      return guard && !guard->IsTrash() && !guard->IsDead();
    });
    if (anyAlive) continue;
    exit.isExitEliteGenning = false;
    if (exit.door) exit.door->BreakLock();
  }
}

ExitPointEntity* GameController::GetExitDoor(ExtraRoomSpecialType type) {
  ExitRoomInfos* exit = TryGetExitInfo(type);
  return exit ? exit->door.Get() : nullptr;
}

const GameController::Enemies* GameController::GetExitDoorEnemies(ExtraRoomSpecialType type) {
  ExitRoomInfos* exit = TryGetExitInfo(type);
  return exit ? &exit->sealStoneEnemies : nullptr;
}

// ---- Portals

void GameController::AddActivePortal(PortalEntity* portal) {
  if (!portal) return;
  // A portal seen before keeps its first entry and position, so the list holds each id once. The
  // mini-map is told every time.
  const bool known =
      std::ranges::any_of(activePortals, [portal](const auto& entry) { return entry.first == portal->id; });
  if (!known) activePortals.emplace_back(portal->id, portal->Position2D());
  Managers* managers = Managers::Instance();
  if (managers && managers->map) managers->map->AddMiniMapPortal(*portal);
}

void GameController::TransportToPortal(int portalId) {
  // An id that was never activated finds nothing, and the hero stays in place.
  const auto found = std::ranges::find(activePortals, portalId, &std::pair<int, Vec2>::first);
  if (found != activePortals.end()) TransportPlayerToPositionToFixBug(found->second);
}

void GameController::TransportPlayerToPositionToFixBug(Vec2 position) {
  PlayerEntity* player = MyPlayer();
  if (!player) return;
  // The hero is moved first, so the effect and the sound are placed at the destination and not
  // where the hero left.
  player->SetPosition(position);
  ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, "BlinkB", player->Position());
  AudioManager::PlayRandomSfx(AudioUseType::DungeonTransport, player->Position2D());
}

}  // namespace game
