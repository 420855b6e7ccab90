#include "game/ui/menus/guidance/guidance_controller.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/records/skill_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/level/objects/map/premade_map.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/ui/menus/guidance/panel_guide_book.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/hud/player_direction.h"
#include "game/ui/run/hud/skill_slot_button.h"
#include "game/ui/show.h"

namespace game {
namespace {

using GoalType = GuidanceLesson::GoalType;

constexpr float kReachDistance = 1.6f;
// The stairs stand on the cell nearest the place that the lesson names.
constexpr float kPlaceToItsThing = 1.6f;
constexpr float kPauseAfterLesson = 0.8f;

Ref<GuidanceController> instance;

GameController& Level() { return Deref(GameController::Instance()); }

Vec2 HeroPosition() { return Deref(GameController::MyPlayer()).Position2D(); }

GuidanceGoalList& GoalList() { return *Deref(UIIndex::Instance()).guidanceGoalRect; }

const SkillState* SkillOnSlot(InputCmd cmd) {
  const auto& slots = Deref(UIIndex::Instance()).skillButtonDict;
  const auto slot = slots.find(cmd);
  return slot != slots.end() && slot->second ? slot->second->Shown() : nullptr;
}

// Using a skill stamps the level time on whichever of its forms was in use.
bool WasUsedSince(const SkillState* skill, float since) {
  if (!skill) return false;
  return skill->mainState.UsedTime >= since || (skill->linkState && skill->linkState->UsedTime >= since);
}

// A hall that asks for the skill has nothing left to strike once its lesson begins, and Might comes only from
// striking: a press refused for want of it is told so as anywhere, and the hall then lends what the skill
// costs once the key is let go, so that the next press goes off. `held` is whether the key was down in the
// frame before.
void LendMightAfterRefusal(const GuidanceLesson::Goal& goal, bool& held) {
  if (goal.type != GuidanceLesson::GoalType::Press || goal.cmd != InputCmd::Skill) return;
  const ActionRecord* press = InputController::Instance()->CurrentStatus().Button(goal.cmd);
  const bool down = press && press->IsActive();
  const bool released = std::exchange(held, down) && !down;
  PlayerEntity* hero = GameController::MyPlayer();
  const SkillState* skill = SkillOnSlot(goal.cmd);
  if (!released || !hero || !skill || hero->Mp() >= skill->MP()) return;
  hero->SetMp(std::min(skill->MP(), hero->MpMax()));
}

}  // namespace

ENGINE_DESCRIBE(GuidanceLesson::Goal) {
  ENGINE_FIELDS(key, cmd, holdTime, place);
  type.Field("kind", &Goal::type);
}
ENGINE_DESCRIBE(GuidanceLesson::Spawn) { ENGINE_FIELDS(monsterId, place); }
ENGINE_DESCRIBE(GuidanceLesson) { ENGINE_FIELDS(hall, highlight, goals, spawns, fence); }

ENGINE_DESCRIBE(GuidanceController) {
  type.Base<Component>();
  ENGINE_FIELDS(lessons);
}

GuidanceController* GuidanceController::Instance() { return instance; }

void GuidanceController::OnCreate() { instance = this; }

void GuidanceController::Init() {
  respawnPoint = Deref(GetComponent<PremadeMap>()).enterPoint->Position2D();
  for (const GuidanceLesson& lesson : lessons) SetFence(lesson.fence, /*isUp=*/true);
  Level().GenRain();
  StartRoutine(Run());
}

void GuidanceController::OnPlayerDied() { Level().PlayerRespawn(respawnPoint); }

void GuidanceController::TryShowGuidanceGoal(bool show) { Show(&GoalList(), show && GoalList().HasGoals()); }

Routine GuidanceController::Run() {
  co_await Until([] { return GameController::IsInGamePhase() && !UIController::Instance()->HasPanel(); });
  for (const GuidanceLesson& lesson : lessons) {
    while (!lesson.hall->GetBounds().Contains(HeroPosition())) {
      PointAt(lesson.hall);
      co_await NextFrame();
    }
    co_await Teach(&lesson);
  }
}

Routine GuidanceController::Teach(const GuidanceLesson* lesson) {
  respawnPoint = HeroPosition();
  stepsToSkip = 0;
  lessonBegan = Level().LevelTime;
  SpawnEnemies(*lesson);
  std::vector<std::string> keys;
  for (const GuidanceLesson::Goal& goal : lesson->goals) keys.push_back(goal.key);
  GoalList().SetGoals(keys);
  TryShowGuidanceGoal(true);
  if (lesson->highlight != UIGuidanceKey::None) UIGuidanceController::StartOnce(lesson->highlight);

  // The goals of one lesson may be met in any order.
  std::list<int> open(keys.size());
  std::iota(open.begin(), open.end(), 0);
  bool skillKeyHeld = false;
  while (!open.empty()) {
    PointAt(lesson->goals[open.front()].place);
    co_await NextFrame();
    for (int index : open) LendMightAfterRefusal(lesson->goals[index], skillKeyHeld);
    open.remove_if([&](int index) {
      if (!IsReached(lesson->goals[index]) && stepsToSkip == 0) return false;
      stepsToSkip = std::max(stepsToSkip - 1, 0);
      GoalList().SetDone(index);
      AudioManager::Play2dSfx(AudioUseType::UIConfirm);
      return true;
    });
  }
  PointAt(nullptr);
  co_await Seconds(kPauseAfterLesson);
  SetFence(lesson->fence, /*isUp=*/false);
  AudioManager::Play2dSfx(AudioUseType::DungeonDoorSlide);
}

bool GuidanceController::IsReached(const GuidanceLesson::Goal& goal) const {
  if (goal.type == GoalType::Reach)
    return Distance(HeroPosition(), goal.place->Position2D()) < kReachDistance;
  if (goal.type == GoalType::Defeat) {
    return std::ranges::all_of(
        enemies, [](const EnemyEntity* enemy) { return !enemy || enemy->IsDead() || enemy->IsTrash(); });
  }
  // A press at a place counts only where the thing there answers it, the hero within its reach: the stairs
  // are taken with the key, not by coming near them, nor by a press that they refuse.
  if (goal.place) {
    // The stairs answer in the frame of the press, before this looks: the level ends there, won, and with it
    // the prompt that was in reach. A level that ends otherwise, the hero fallen, took no stairs.
    const GameController* level = GameController::Instance();
    if (level && level->CurrentPhase == GameController::Phase::End) {
      const GameEndSettleType settled = Game::Session().gameEndSettleType;
      return settled != GameEndSettleType::Lose && settled != GameEndSettleType::AboutToLose;
    }
    const BubbleEntity* inReach = BubbleEntity::Current();
    if (!inReach || Distance(inReach->Position2D(), goal.place->Position2D()) >= kPlaceToItsThing)
      return false;
  }
  // The skill's key counts where the skill went off, which may be frames after the press, the key up by then:
  // a press kept through a swing goes off when the swing ends. A press refused for want of Might, or in its
  // cooldown, used nothing. The skill is the one on the key's slot.
  if (goal.cmd == InputCmd::Skill && !goal.place) return WasUsedSince(SkillOnSlot(goal.cmd), lessonBegan);
  // The record itself, because the hero has consumed the press by now.
  const ActionRecord* press = InputController::Instance()->CurrentStatus().Button(goal.cmd);
  return press && press->IsActive() && press->StayActiveTime() >= goal.holdTime;
}

void GuidanceController::SpawnEnemies(const GuidanceLesson& lesson) {
  enemies.clear();
  for (const GuidanceLesson::Spawn& spawn : lesson.spawns) {
    const Enemy* view =
        Level().levelGen->GenOneEnemy({.position = spawn.place->Position(),
                                       .monsterData = DataManager::Instance().monsters.at(spawn.monsterId),
                                       .showGenningFX = true,
                                       .dontTryDeactive = true,
                                       .setDropItemGroup = true});
    enemies.emplace_back(GetEntity<EnemyEntity>(view));
  }
}

void GuidanceController::SetFence(const LogicBounds* fence, bool isUp) const {
  if (!fence) return;
  const MapData& map = *Level().map;
  const Tile* tile = isUp ? map.paletteTileSetting->GetRandomTileId(TileType::WallDoor) : nullptr;
  const IntVector2 from = map.PositionToPoint(fence->GetBounds().Min());
  const IntVector2 to = map.PositionToPoint(fence->GetBounds().Max());
  for (const auto& [layer, part] :
       {std::pair(MapLayer::TriggerWall1, layerWall1ID), std::pair(MapLayer::TriggerWall2, layerWall2ID)}) {
    for (int y = from.y; y <= to.y; ++y) {
      for (int x = from.x; x <= to.x; ++x) map.levelMap->SetTile(layer, {x, y}, tile, 0, part);
    }
    map.levelMap->RebuildManualShadowMesh(layer, part);
  }
}

void GuidanceController::PointAt(const Component* place) const {
  PlayerDirection* arrow = UIIndex::Instance()->guidanceDirection;
  if (!place || !arrow) return Show(arrow, false);
  Level().ShowObjectDirection(place->Object(), *arrow, /*showDead=*/false, CommonFunctions::IsIOSorAndroid());
}

}  // namespace game
