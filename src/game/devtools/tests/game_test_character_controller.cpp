#include "game/devtools/tests/game_test_character_controller.h"

#include "engine/physics/physics.h"
#include "game/ai/boss/ai_commander_boss.h"
#include "game/ai/boss/boss_entity.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/session_player_info.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/common_functions.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/input_controller.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/generation/path/path_finder.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/world/battle/destroyable_entity.h"

namespace game {
namespace {

constexpr float kPressDownTime = 0.02f;
constexpr float kBurstSeconds = 7;
constexpr float kPressUpTime = 0.1f;
constexpr float kExitReach = 3;
constexpr float kUltraEnergyNeeded = 1;
constexpr float kShortestDirection = 0.00001f;
// How far ahead of the hero, and how wide, it looks for a breakable that bars the way.
constexpr float kBlockProbeAhead = 0.5f;
constexpr float kBlockProbeRadius = 0.4f;
constexpr float kLongestAssist = 12;
// In a fight the pair changes hands this often, and sooner when the hero in play is worn down.
constexpr float kSwitchEverySeconds = 20;
constexpr float kWornDown = 0.4f;  // of the hero's life
// The band that a bow or an orb keeps from a boss, between the two bodies' centres, and when it counts as
// held in place.
constexpr float kRangeNear = 5;
constexpr float kRangeFar = 7;
constexpr float kStoppedStep = 0.01f;
constexpr float kStoppedTurnBack = 0.5f;

template <class Entities>
EnemyEntity* FirstLiving(const Entities& entities) {
  for (const auto& entity : entities) {
    if (entity && !entity->IsDead()) return entity;
  }
  return nullptr;
}

}  // namespace

GameTestCharacterController::GameTestCharacterController() = default;
GameTestCharacterController::~GameTestCharacterController() = default;

void GameTestCharacterController::OnGameStart(const GameTestArguments& arguments) {
  input = &Game::Input().GetGameTestInputDevice();
  takesSpecialRoad = arguments.take_special_road;
  keepsRange = arguments.keep_range;
  playsThePair = arguments.play_the_pair;
  clearsTheWay = arguments.clear_the_way;
  reportsBossFights = arguments.report_boss_fights;
}

void GameTestCharacterController::OnLevelStart(GameController& level) {
  input->Clear();
  game = &level;
  bossFightStart = -1;
  bossPhases = lastBossPhase = 0;
  reportedBossFight = false;
  player = GameController::MyPlayer();
  for (auto* path : {&exitPath, &fightPath}) {
    *path = level.path->CreatePathFinder();
    (*path)->role = player;
    (*path)->checkTrap = true;
    (*path)->fullSearch = true;
  }
  exitPath->objRadius = 1;
  exitPath->checkObj = true;
  exitPath->checkEnemy = true;
  exitPath->latencyCompensation = 0.1f;
  exitPath->updateInternal = 30;
  exitPath->ignoreMaxSearchCount = true;
  // A long walk would otherwise go back and forth between two ways to the exit.
  if (clearsTheWay) exitPath->keepCheaperPath = true;
  fightPath->latencyCompensation = 0.06f;
  fightPath->updateInternal = 10;
}

void GameTestCharacterController::Update() {
  if (playsThePair) {
    // The other hero of the pair takes over when one falls.
    exitPath->role = fightPath->role = player = GameController::MyPlayer();
    if (player) WatchPartner();
  }
  if (!player) return;
  if (UpdateBossLevel()) return;
  if (const auto room = game->currentTriggeredRoom) return UpdateTriggerRoom(*room);

  const auto* seals = game->GetExitDoorEnemies(ExitType());
  if (const EnemyEntity* seal = seals ? FirstLiving(*seals) : nullptr)
    return UpdateGoToAttack(seal->Position2D());
  UpdateGoToExitPoint();
}

// An assist lasts a few seconds at most; a partner still in one long after was left standing.
void GameTestCharacterController::WatchPartner() {
  const PlayerEntity* partner = player->shifter ? player->shifter->GetBackPlayer() : nullptr;
  const bool assisting = partner && partner->IsInBackupSkill();
  if (assisting && !std::exchange(wasAssisting, true))
    LogInfo("The partner {} is called in, call {}", partner->Name(), ++calls);
  if (!assisting) wasAssisting = false;
  assistSeconds = assisting ? assistSeconds + Clock::DeltaTime() : 0;
  if (assistSeconds > kLongestAssist && !std::exchange(reportedStuckPartner, true)) {
    LogError("The partner {} has stood in an assist for {:.0f} s, in state {}", partner->Name(),
             assistSeconds, EnumText(partner->Status()));
  }
  if (assistSeconds == 0) reportedStuckPartner = false;
}

// Answers whether there was anything of the kind to do.
bool GameTestCharacterController::UpdateBossLevel() {
  if (!GameController::isBossLevel()) return false;
  if (game->bosses.empty()) {
    UpdateBossLevelWithoutBosses();
    return true;
  }
  if (reportsBossFights) WatchBossFight();
  const EnemyEntity* boss = FirstLiving(game->bosses);
  const OneWeaponTypeSetting* weapon = player->CurrentWeaponSetting();
  if (boss && keepsRange && weapon && weapon->isRanged) {
    UpdateKeepRange(boss->Position2D());
  } else if (boss) {
    if (keepsRange) input->ResetAxis(InputCmd::AxisRight);
    UpdateGoToAttack(boss->Position2D());
  }
  return boss != nullptr;
}

void GameTestCharacterController::UpdateBossLevelWithoutBosses() {
  const BossMap* map = game->bossMap.Get();
  if (!clearsTheWay) {
    if (map && map->exitPoint) UpdateGoToTargetPositionLong(map->exitPoint->Position2D());
    return;
  }
  if (ExitDoor()) return UpdateGoToExitPoint();
  // After the last boss there is no way on: the walk leads into the arena, where the boss waits.
  if (!map) return;
  const Transform* goal = map->exitPoint ? map->exitPoint.Get() : map->bossPoint.Get();
  UpdateGoToTargetPositionLong((goal ? *goal : map->GetTransform()).Position2D());
}

void GameTestCharacterController::WatchBossFight() {
  const BossEntity* living = nullptr;
  int dealt = 0;
  for (const Ref<BossEntity>& boss : game->bosses) {
    if (!boss) continue;
    dealt += boss->StatusData().totalDamage;
    if (!living && !boss->IsDead()) living = boss.Get();
  }
  if (living) {
    if (bossFightStart < 0) bossFightStart = game->LevelTime;
    NoteBossDamage(dealt);
    if (bossFellAt < 0 && player && dealt >= player->HpMax()) bossFellAt = game->LevelTime - bossFightStart;
    const int phase = living->aiCommanderBoss ? static_cast<int>(living->aiCommanderBoss->phase) : 0;
    if (lastBossPhase != 0 && phase != lastBossPhase) {
      ++bossPhases;
      LogInfo("Boss fight: phase {} at {:.1f} s, health {}/{}", phase, game->LevelTime - bossFightStart,
              living->Hp(), living->HpMax());
    }
    lastBossPhase = phase;
    return;
  }
  if (bossFightStart < 0 || std::exchange(reportedBossFight, true)) return;
  const BossEntity* first = game->bosses.empty() ? nullptr : game->bosses.front().Get();
  LogInfo(
      "Boss fight: monster {} down after {:.1f} s, hero {} took {} of {} health, {} phase changes, "
      "at most {} in {:.0f} s, her health all taken {}",
      first && first->monsterData ? first->monsterData->id : 0, game->LevelTime - bossFightStart,
      player ? player->GetCharacterId() : 0, dealt, player ? player->HpMax() : 0, bossPhases, bossBurst,
      kBurstSeconds, bossFellAt < 0 ? std::string("never") : fmt::format("after {:.1f} s", bossFellAt));
}

// A newcomer who does not dodge loses the fight to a burst long before the total adds up: the most that the
// boss took within any few seconds tells that.
void GameTestCharacterController::NoteBossDamage(int dealt) {
  const float now = game->LevelTime;
  std::erase_if(bossDamageSamples, [now](const auto& sample) { return now - sample.first > kBurstSeconds; });
  bossDamageSamples.emplace_back(now, dealt);
  bossBurst = std::max(bossBurst, dealt - bossDamageSamples.front().second);
}

void GameTestCharacterController::UpdateTriggerRoom(const TriggerRoom& room) {
  const EnemyEntity* enemy = room.isGenningEnemies ? nullptr : FirstLiving(room.currentEnemies);
  enemy ? UpdateGoToAttack(enemy->Position2D()) : UpdateRandomMove();
}

// A second exit still progress-locked only says which level opens it, so the bot takes the first one then.
ExtraRoomSpecialType GameTestCharacterController::ExitType() const {
  const ExitPointEntity* special =
      takesSpecialRoad ? game->GetExitDoor(ExtraRoomSpecialType::ExitSp) : nullptr;
  return special && !special->IsProgressLock ? ExtraRoomSpecialType::ExitSp : ExtraRoomSpecialType::Exit;
}

// The exit of a map drawn by hand, such as a boss's, belongs to no room; making its own way, the bot leaves
// by it as by the normal one.
const ExitPointEntity* GameTestCharacterController::ExitDoor() const {
  const ExitPointEntity* door = game->GetExitDoor(ExitType());
  return door || !clearsTheWay ? door : game->GetExitDoor(ExtraRoomSpecialType::None);
}

void GameTestCharacterController::UpdateGoToExitPoint() {
  const ExitPointEntity* door = ExitDoor();
  if (door && door->IsMounted() && Distance(door->Position2D(), player->Position2D()) < kExitReach) {
    if (clearsTheWay && UpdateReachTheDoor(*door)) return;
    if (door->CanInteract) {
      input->TryClickCmd(InputCmd::Interact, kPressDownTime, kPressUpTime);
    } else {
      UpdateDoAttack(/*force=*/true);
    }
    return;
  }
  door ? UpdateGoToTargetPositionLong(door->Position2D()) : UpdateRandomMove();
  // The way may lead through a cracked wall or a row of crates, which a person would break.
  UpdateDoAttack(/*force=*/clearsTheWay && IsBreakableAhead());
}

bool GameTestCharacterController::UpdateReachTheDoor(const ExitPointEntity& door) {
  const DestroyableEntity* seal = door.sealStone.Get();
  if (door.CanInteract) {
    input->TryClickCmd(InputCmd::Interact, kPressDownTime, kPressUpTime);
    // The door answers only once the hero touches it; a reload may have put the hero down just short of it.
    if (BubbleEntity::Current() != &door) Steer(door.Position2D());
    return true;
  }
  if (!seal || seal->IsDead()) return false;
  // A short blade reaches the seal stone only from beside it.
  UpdateGoToAttack(seal->Position2D());
  return true;
}

void GameTestCharacterController::UpdateGoToTargetPositionLong(Vec2 target) {
  exitPath->SetTargetPosition(target, /*restart=*/true);
  exitPath->HasNextPosition() ? Steer(exitPath->GetNextPosition()) : UpdateRandomMove();
}

void GameTestCharacterController::UpdateGoToTargetPosition(Vec2 target) {
  fightPath->SetTargetPosition(target, /*restart=*/false);
  Steer(fightPath->HasNextPosition() ? fightPath->GetNextPosition() : target);
}

void GameTestCharacterController::UpdateGoToAttack(Vec2 target) {
  UpdateGoToTargetPosition(target);
  UpdateDoAttack(/*force=*/true);
}

void GameTestCharacterController::UpdateKeepRange(Vec2 target) {
  const Vec2 from = target - player->Position2D();
  const float distance = Length(from);
  const Vec2 towards = distance > 0 ? from / distance : Vec2(0, 1);
  // Held against a wall, it goes the other way round.
  const float moved =
      Distance(player->Position2D(), std::exchange(lastCirclingPosition, player->Position2D()));
  stoppedSeconds = moved < kStoppedStep ? stoppedSeconds + Clock::DeltaTime() : 0;
  if (stoppedSeconds > kStoppedTurnBack && !player->IsAttacking()) {
    circling = -circling;
    stoppedSeconds = 0;
  }
  const float closing = distance > kRangeFar ? 1.f : distance < kRangeNear ? -1.f : 0.f;
  input->SetAxis(InputCmd::AxisLeft, Normalized(towards * closing + Vec2(-towards.y, towards.x) * circling));
  input->SetAxis(InputCmd::AxisRight, towards);
  UpdateDoAttack(/*force=*/true);
}

// A new direction each second, without a draw from the game's generator.
void GameTestCharacterController::UpdateRandomMove() {
  const auto second = static_cast<uint32_t>(TruncateToInt(Clock::RealTime()));
  input->SetAxis(InputCmd::AxisLeft, DirectionOf((second * 1973268187u - 1163804391u) % 360));
}

void GameTestCharacterController::Steer(Vec2 towards) {
  const Vec2 direction = towards - player->Position2D();
  const float length = Length(direction);
  input->SetAxis(InputCmd::AxisLeft, length > kShortestDirection ? direction / length : Vec2{});
}

void GameTestCharacterController::UpdateDoAttack(bool force) {
  if (!force && !IsNearEnemies()) return;
  if (playsThePair && IsNearEnemies() && TrySwitch()) return;
  auto skill = GetCmdSkill(nextSkillCmd);
  if (!skill) skill = GetCmdSkill(nextSkillCmd = GetAvailableSkillCmd());
  // The partner's call is paid as a call, from the pair.
  const bool payable =
      skill && (IsPaired() && nextSkillCmd == InputCmd::Support
                    ? player->CheckSkillMpAndCd(skill, /*showMsg=*/false, /*isBackAttack=*/true)
                    : player->CheckSkillCanUse(skill));
  if (payable && !skill->IsInCD()) {
    input->ClickCmd(nextSkillCmd, kPressDownTime, kPressUpTime);
    nextSkillCmd = InputCmd::None;
  } else if (!player->IsAttacking()) {
    input->TryClickCmd(InputCmd::Attack, kPressDownTime, kPressUpTime);
  }
}

bool GameTestCharacterController::IsPaired() const {
  return playsThePair && player->shifter && !player->shifter->IsSingle;
}

std::shared_ptr<SkillState> GameTestCharacterController::GetCmdSkill(InputCmd cmd) const {
  switch (cmd) {
    case InputCmd::Skill: return player->GetNormalSkill();
    // Playing the pair, the key calls the partner in, at their cost; alone it is the hero's second skill.
    case InputCmd::Support:
      if (!playsThePair) return player->GetBackupAttackSkillState();
      return IsPaired() ? player->shifter->GetBackSkillState() : player->GetSecondSkill();
    case InputCmd::Roll: return player->GetRollSkill();
    case InputCmd::SkillUltra: return player->GetUltraSkill(/*checkChange=*/true);
    case InputCmd::CharacterSpecial: return player->GetCharacterSpecialSkill();
    default: return nullptr;
  }
}

InputCmd GameTestCharacterController::GetAvailableSkillCmd() const {
  if (GetCmdSkill(InputCmd::SkillUltra) && player->shifter && player->shifter->playerInfo &&
      player->shifter->playerInfo->UltraEnergy > kUltraEnergyNeeded) {
    return InputCmd::SkillUltra;
  }
  // Playing the pair, the partner is called in whenever the pair can pay for it, as the pair is the game's
  // way to fight.
  const bool paired = IsPaired();
  if (const auto call = paired ? GetCmdSkill(InputCmd::Support) : nullptr;
      call && !call->IsInCD() && player->CheckSkillMpAndCd(call, /*showMsg=*/false, /*isBackAttack=*/true)) {
    return InputCmd::Support;
  }
  std::vector candidates{InputCmd::Roll, InputCmd::Skill, InputCmd::Support, InputCmd::CharacterSpecial};
  if (paired) std::erase(candidates, InputCmd::Support);
  std::erase_if(candidates, [&](InputCmd cmd) { return !GetCmdSkill(cmd); });
  return candidates.empty() ? InputCmd::None : CommonFunctions::RandomElement(candidates);
}

// As a player would: between blows, with the other hero fit, and the pair's switch ready.
bool GameTestCharacterController::TrySwitch() {
  PlayerShiftController* pair = player->shifter;
  const PlayerEntity* other = pair && !pair->IsSingle ? pair->GetBackPlayer() : nullptr;
  if (!other || other->IsDead() || pair->Status != PlayerShiftState::Main ||
      pair->GetSkillState()->IsInCD() || player->Status() != RoleState::Idle)
    return false;
  const bool wornDown = player->Hp() < player->HpMax() * kWornDown && other->Hp() > player->Hp();
  if (!wornDown && Clock::Time() - lastSwitchTime < kSwitchEverySeconds) return false;
  lastSwitchTime = Clock::Time();
  pair->ShiftPlayer(/*withSkill=*/false);
  LogInfo("The pair changes hands to {}, switch {}", other->Name(), ++switches);
  return true;
}

bool GameTestCharacterController::IsNearEnemies() const { return !player->GetNearEnemies().empty(); }

bool GameTestCharacterController::IsBreakableAhead() const {
  const Vec2 heading = player->GetAxisLRemoveDeadZone(0);
  if (heading == Vec2{}) return false;
  std::vector<Collider*> found;
  Physics::OverlapCircleAll(player->Position2D() + Normalized(heading) * kBlockProbeAhead, kBlockProbeRadius,
                            QueryFilter(Layers::Mask({"Object"}), /*triggers=*/false), found);
  return std::ranges::any_of(found, [](const Collider* collider) {
    const auto* object = FindEntityInParent<DestroyableEntity>(collider);
    return object && !object->IsDead() && !object->IsTrash() && !object->Undestroyable();
  });
}

EnemyEntity* GameTestCharacterController::FindTargetEnemy() const {
  constexpr float kScorePerAttack = 3;
  const auto score = [&](const EnemyEntity* enemy) {
    return enemy ? Distance(enemy->Position2D(), player->Position2D()) + kScorePerAttack * enemy->Attack()
                 : -1;
  };
  return IsNearEnemies() ? std::ranges::max(player->GetNearEnemies(), {}, score).Get() : nullptr;
}

void GameTestCharacterController::DrawDebugInfo() const {
  if (!game || !exitPath) return;
  constexpr Color kPathColor{0.2f, 1, 0.4f, 1};
  (game->currentTriggeredRoom ? fightPath : exitPath)->DrawPath(kPathColor);
}

}  // namespace game
