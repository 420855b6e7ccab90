// Fighters that a hero brings into the level: pets summoned by skills and effects, and copies of the hero.
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/ai/commander/ai_commander.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/records/effect_source.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/effects/summon_unit.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/generated_level.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_summons.h"
#include "game/player/summon_rules.h"
#include "game/player/views/player.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr int kSummonPlacingTries = 100;
// Bounds the random offset on each axis, -4 to 4, and also the 9 by 9 square of cells written to
// the log.
constexpr int kSummonPlacingReach = 4;
constexpr int kPowerUpSkillSummonEffect = 10999;  // Its effect goes to every pet that a skill summons.
constexpr int kAttackCopyEffect = 112;
constexpr float kCopyOffset = 0.1f;
constexpr float kCopyPush = 5;

// Covers a pet whose object no longer exists as well as one that is dead or about to be removed,
// so callers can use the pointer once this returns false.
bool IsGone(const EnemyEntity* unit) { return !unit || unit->IsDead() || unit->IsTrash(); }

// The cells about a summon that found no place, for the log: walls, floor, or the path length to each.
std::string DescribeCellsAround(const MapData& map, IntVector2 centre,
                                std::function<int(IntVector2)> pathLength) {
  std::string lines;
  // Rows run from the highest y down, so that the log shows the map with y pointing up.
  for (int dy = kSummonPlacingReach; dy >= -kSummonPlacingReach; --dy) {
    for (int dx = -kSummonPlacingReach; dx <= kSummonPlacingReach; ++dx) {
      const IntVector2 point{centre.x + dx, centre.y + dy};
      if (!map.IsValidPoint(point)) {
        lines += pathLength ? " *" : " *";
      } else if (pathLength) {
        lines += fmt::format(" {}", pathLength(point));
      } else {
        lines += map.IsFloor(point) ? " ." : " #";
      }
    }
    lines += '\n';
  }
  return lines;
}

}  // namespace

// Map, path finder and random source come in as functions, so the choice depends on nothing else.
// The offset is drawn as x first and then y. After 100 failed draws the result is empty and the
// caller must fall back.
std::optional<IntVector2> FindSummonCell(IntVector2 from, FunctionRef<bool(IntVector2)> isFloor,
                                         FunctionRef<int(IntVector2, IntVector2)> shortest,
                                         FunctionRef<int()> drawOffset) {
  for (int attempt = 0; attempt < kSummonPlacingTries; ++attempt) {
    const int dx = drawOffset();
    const int dy = drawOffset();
    const IntVector2 candidate{from.x + dx, from.y + dy};
    // The starting cell itself is refused, and such a draw uses up one of the attempts.
    if (candidate == from || !isFloor(candidate)) continue;
    const int path = shortest(candidate, from);
    // The path may be at most two steps longer than the direct way, which keeps a pet from landing
    // behind a wall. An offset of 3 and -2 allows a path of up to 7; 8 is refused, and so is a
    // negative length, which stands for no path.
    if (path >= 0 && path <= std::abs(dx) + std::abs(dy) + 2) return candidate;
  }
  return std::nullopt;
}

// The draw gets the number of points and must return an index below it. An empty list returns the
// fallback without drawing.
IntVector2 ChooseFollowPoint(std::span<const IntVector2> points, IntVector2 fallback,
                             FunctionRef<int(int)> draw) {
  if (points.empty()) return fallback;
  return points[draw(static_cast<int>(points.size()))];
}

// Without a map the position is returned unchecked. With one, the result is the centre of a cell,
// and when the search fails that is the cell the search began from.
Vec3 PlayerSummons::FindSummonPosition(Vec3 around) {
  const RunContext* run = RunContext::Current();
  const MapData* map = run ? run->Map() : nullptr;
  // A position of nearly zero length counts as not given, and the hero's own is used in its place.
  if (Dot(around, around) < 1e-10f) around = hero.Position();
  if (!map) return around;
  const IntVector2 start = map->PositionToPoint(around);
  GeneratedLevel* generator = GeneratedLevel::Of(run);
  // Without a generated level each path reads -1, so no candidate passes and the search ends at
  // the fallback. The upper bound of the draw is exclusive, hence the + 1.
  const std::optional<IntVector2> cell = FindSummonCell(
      start, [map](IntVector2 point) { return map->IsFloor(point); },
      [generator](IntVector2 a, IntVector2 b) { return generator ? generator->GetShortest(a, b) : -1; },
      [] { return Random::Range(-kSummonPlacingReach, kSummonPlacingReach + 1); });
  if (!cell) {
    LogWarning("SummonFromPrefab loop > 100 at {},{}:\n{}", start.x, start.y,
               DescribeCellsAround(*map, start, {}));
    LogWarning("path lengths about {},{}:\n{}", start.x, start.y,
               DescribeCellsAround(*map, start, [generator, start](IntVector2 point) {
                 return generator ? generator->GetShortest(point, start) : -1;
               }));
  }
  return Vec3(map->PointToCenterPosition(cell.value_or(start)), 0);
}

// Creates the pet, works out its power, binds it to a master, hands it its effects and then
// records it. Returns null, with nothing recorded, if no object was made or it is not an
// EnemyEntity.
EnemyEntity* PlayerEntity::SummonFromPrefab(const PrefabInfo& prefab, EffectStatus* fromPassive,
                                            const SkillPtr& fromSkill, float time, bool setPosition,
                                            Vec3 position) {
  // A position set by the caller is taken as it is; otherwise it is just the centre of the search
  // for a free cell.
  const Vec3 at = setPosition ? position : summonState->FindSummonPosition(position);
  if (GetSummons().empty()) GetSummonFollowPoints(/*force=*/false);
  ObjectsManager* objects = ObjectsManager::Instance();
  RenderObject* view = objects ? objects->CreateObject(prefab, at) : nullptr;
  auto* pet = view ? dynamic_cast<EnemyEntity*>(view->entity.Get()) : nullptr;
  if (!pet) return nullptr;

  int attack = 0;
  int hp = 0;
  // Collected now but given after InitPet, because by then the pet has its master and the final
  // lifetime is known.
  std::vector<std::pair<const EffectDataNew*, int>> gifts;
  if (fromSkill) {
    const SkillDataNew* skill = fromSkill->Data();
    // The skill's own data is used if it summons; otherwise RealData supplies the numbers.
    const SkillDataNew* summonData =
        skill && skill->HasAction(SkillActionFlag::Summon) ? skill : fromSkill->RealData();
    if (summonData && summonData->HavePower()) {
      attack = summonData->GetDamage(Attack(), fromSkill->Level());
      // Health drawn from attack has precedence over a fixed SummonHp. An attack of 120 with a
      // factor of 2.5 gives 300. A skill without power leaves both attack and health at 0 for
      // InitPet.
      if (summonData->HasParam(SkillParameter::SummonAttackToHp)) {
        hp = TruncateToInt(summonData->GetFloat(SkillParameter::SummonAttackToHp, fromSkill->Level()) *
                           attack);
      } else if (summonData->HasParam(SkillParameter::SummonHp)) {
        hp = summonData->GetInt(SkillParameter::SummonHp, fromSkill->Level());
      }
    }
    const DataManager& design = DataManager::Instance();
    if (summonData && summonData->HasParam(SkillParameter::EffectAtSummon)) {
      gifts.emplace_back(
          design.GetEffectPassive(summonData->GetInt(SkillParameter::EffectAtSummon, fromSkill->Level())),
          fromSkill->Level());
    }
    // A backup hero's pets receive the power-ups owned by the partner, if there is one.
    PlayerEntity* owner = IsBackup && Partner() ? Partner() : this;
    if (owner->data) {
      for (const std::shared_ptr<PowerUpStatus>& owned : owner->data->powerUps) {
        if (owned && owned->id == kPowerUpSkillSummonEffect && owned->data) {
          gifts.emplace_back(design.GetEffectPassive(owned->data->dataId), owned->level);
        }
      }
    }
  }
  // Several of these effects multiply, and health is cut to a whole number after each. With ratios
  // 1.5 and 2 a time of 10 becomes 30, but health 5 becomes 7 and then 14, not 15.
  for (const Ref<EffectStatus>& lifeTime : CopyEffectsByType(EffectTypeNew::SummonLifeTime)) {
    if (!lifeTime) continue;
    const float ratio = lifeTime->GetFloat(EffectParameter::EffectRatio);
    hp = TruncateToInt(hp * ratio);
    time *= ratio;
  }

  // A backup hero, or one at rest with a shifter, hands the pet over to the partner as master. The
  // record made below still names this hero as realMaster.
  const bool masterIsPartner = (IsBackup || (data && data->IsRest() && shifter)) && Partner();
  PlayerEntity& master = masterIsPartner ? *Partner() : *this;
  pet->InitPet(&master, hp, attack, time);
  // The handler can run long after this call, so it holds a reference that it tests instead of
  // relying on the master still being there.
  const Ref<PlayerEntity> masterRef(&master);
  pet->OnDie.Subscribe(&master, [masterRef](EnemyEntity& dead) {
    if (masterRef) masterRef->OnSummonDie(dead);
  });

  // Each set left by a dead pet goes to one new pet, the latest set first, and is removed so that
  // it is not given twice.
  if (!summonState->retainingSummonEffects.empty()) {
    // Copies handed on by a dead pet carry no source of their own.
    for (const RetainedEffect& retained : summonState->retainingSummonEffects.back()) {
      pet->AddEffect(retained.effect, {.level = retained.level, .stack = retained.stack});
    }
    summonState->retainingSummonEffects.pop_back();
  }
  for (const auto& [effect, level] : gifts) {
    // The lookup may have found no effect. Gifts exist only for a summon from a skill, so
    // fromSkill is set here. The effect runs for the pet's lifetime, with the ratios above already
    // applied.
    if (!effect) continue;
    pet->AddEffect(effect, {.level = level, .timeOverride = time, .source = EffectSource(*fromSkill, id)});
  }
  if (objects) objects->CreateObject(ResType::PrefabOtherEffect, "PetSummonEffect", pet->Position());

  auto unit = std::make_shared<SummonUnit>();
  unit->fromPassive = fromPassive;
  unit->fromSkill = fromSkill;
  unit->unit = pet;
  unit->realMaster = this;
  AddSummon(unit);
  // Both heroes of the pair hold the same record rather than a copy each, so a change to it is
  // seen from either side.
  if (PlayerEntity* partner = Partner(); partner && shifter && shifter->GetBackPlayer())
    partner->AddSummon(unit);
  if (RunContext* run = RunContext::Current()) run->PlayerTeam().emplace_back(pet);
  currentSummonUnit = unit;
  // Comes last, so that the effects meet a pet that is initialised, listed in the team and set as
  // currentSummonUnit.
  Effects().ProcessEffects(EffectTiming::Summoned,
                           {.target = pet, .fromSkill = fromSkill.get(), .fromEffect = fromPassive});
  return pet;
}

void PlayerEntity::AddSummon(std::shared_ptr<SummonUnit> unit) {
  RoleEntity::AddSummon(unit);
  OnSummonUnitCallback(unit);
}

// The copy comes from a skill, from an effect, or, with neither given, as a short echo of the
// current attack. The source decides its effect, its duration, whether it waits for orders and
// whether it is pushed away. Null means that no copy could be made, and then the source has not
// been applied.
PlayerEntity* PlayerEntity::CopySelf(const SkillPtr& fromSkill, EffectStatus* fromEffect, float angleDiff) {
  LogInfo("{:.3f} CopySelf", Clock::Time());
  // Drawn once and used twice: the copy starts a little way off in this direction and is later
  // pushed along it.
  const Vec2 direction = Rotated(Vec2(0, 1), Random::Range(0.f, 360.f));
  Player* view = GameFunctions::CreatePlayerObject(Vec3(Position2D() + direction * kCopyOffset, 0));
  auto* copy = view ? dynamic_cast<PlayerEntity*>(view->entity.Get()) : nullptr;
  if (!copy) return nullptr;

  const DataManager& design = DataManager::Instance();
  const EffectDataNew* copyEffect = nullptr;
  float duration = 0;
  bool waitForCommand = false;
  bool dontPush = false;
  if (fromSkill) {
    TryCreateSkillEffect(fromSkill, Position());
    const int effectId = fromSkill->GetInt(SkillParameter::EffectAtTarget);
    if (effectId > 0) copyEffect = design.GetEffectPassive(effectId);
    duration = fromSkill->GetFloat(SkillParameter::DurationEffect);
    const SkillDataNew* skill = fromSkill->Data();
    // Such a copy stays passive until ProcessSkillCopyAttack gives its AI the attack.
    waitForCommand = skill && skill->HasAction(SkillActionFlag::CopyAttack);
    dontPush = skill && skill->HasParam(SkillParameter::CopyDontPush);
    // This effect goes to the hero who makes the copy; the one from EffectAtTarget goes to the
    // copy.
    if (skill && skill->HasParam(SkillParameter::EffectAtSelf)) {
      AddEffect(fromSkill->GetInt(SkillParameter::EffectAtSelf),
                {.level = 1, .source = EffectSource(*fromSkill, id)});
    }
  } else if (fromEffect) {
    if (fromEffect->data) {
      if (const AssetRef<Template> look = fromEffect->data->GetPrefab(EffectPrefabType::Copy)) {
        if (ObjectsManager* objects = ObjectsManager::Instance())
          objects->CreateObject(PrefabInfo(look), copy->Position());
      }
    }
    // If several effects are linked, the first one is used and the others are ignored.
    const std::vector<int> linked = fromEffect->FindLinkEffects(LinkEffectType::AddToTarget);
    if (!linked.empty()) copyEffect = design.GetEffectPassive(linked.front());
    duration = fromEffect->GetFloat(EffectParameter::EffectValue);
    summonState->KeepCopyCount(*fromEffect, *copy);
  } else {
    copyEffect = design.GetEffectPassive(kAttackCopyEffect);
    duration = 1;
    waitForCommand = true;
    dontPush = true;
  }

  copy->InitAsCopy(*this, copyEffect, duration, nullptr, waitForCommand);
  // An echo of the current attack does only what it is told; its AI exists only now.
  if (!fromSkill && !fromEffect) {
    if (AiCommander* ai = copy->GetAiCommander()) ai->dontFindTarget = true;
  }
  if (fromSkill && fromSkill->fromWeapon) copy->EquipWeapon(fromSkill->fromWeapon);
  // Measured from the hero's own facing, so 0 makes the copy look the same way as the hero.
  copy->FaceDirection(Rotated(Direction(), angleDiff), {.immediate = true});
  if (!dontPush) {
    // Equal and opposite pushes drive the two apart. They are added to the velocity each already
    // has, so a movement in progress is not wiped out.
    copy->SetOutterVelocity(direction * kCopyPush, SetVelocityMode::Add);
    SetOutterVelocity(-direction * kCopyPush, SetVelocityMode::Add);
  }
  LogInfo("CopySelf {} => {} {},{}", Name(), copy->Name(), direction.x, direction.y);
  // Appended at the end: ProcessSkillCopyAttack commands the last entry, the newest copy.
  clones.emplace_back(copy);
  return copy;
}

// The limit counts per effect, so copies made by another effect are not touched. A CountMax of 0
// or less means no limit and nothing is recorded.
void PlayerSummons::KeepCopyCount(EffectStatus& fromEffect, PlayerEntity& copy) {
  const int countMax = fromEffect.GetInt(EffectParameter::CountMax);
  if (countMax <= 0) return;
  std::vector<Ref<PlayerEntity>>& made = effectClones[Ref<EffectStatus>(&fromEffect)];
  made.emplace_back(&copy);
  while (static_cast<int>(made.size()) > countMax) {
    // Copied before the erase, since a reference to the front element would not survive it. With a
    // limit of 2, the third copy pushes out the first, which also leaves the hero's clones before
    // it is destroyed.
    const Ref<PlayerEntity> oldest = made.front();
    made.erase(made.begin());
    std::erase(hero.clones, oldest);
    if (oldest) oldest->DestroyThis();
  }
}

void PlayerEntity::ProcessSkillCopy(const SkillPtr& skillState) {
  if (!skillState || !skillState->Data()) return;
  int count = skillState->Data()->GetInt(SkillParameter::CountCast, 0);
  // A skill that gives no count still makes one copy.
  if (count == 0) count = 1;
  LogInfo("ProcessSkillCopy {}", count);
  for (int i = 0; i < count; ++i) CopySelf(skillState, nullptr, 0);
}

// Works on the newest copy only, and does nothing if that one is dead, being removed or not
// mounted in the scene.
void PlayerEntity::ProcessSkillCopyAttack(const SkillPtr& skillState) {
  const SkillDataNew* skill = skillState ? skillState->Data() : nullptr;
  if (!skill || !skill->HasAction(SkillActionFlag::Copy) || clones.empty()) return;
  PlayerEntity* copy = clones.back().Get();
  if (!copy || copy->IsDead() || copy->IsTrash() || !copy->IsMounted()) return;
  if (AiCommander* ai = copy->GetAiCommander()) ai->Attack(skillState->GetInt(SkillParameter::PetAttackNum));
  const float range = skillState->GetFloat(SkillParameter::RangeFindTarget);
  // Enemies in range are drawn to the copy for a time, so that they turn to it rather than to the
  // hero.
  for (EnemyEntity* enemy : GameFunctions::GetObjectsNearExactly<EnemyEntity>(
           RenderObjectType::Enemy, copy->Position(), range, team)) {
    if (enemy) enemy->AttractBy(*copy, 0, skillState.get(), /*isTemporarily=*/true);
  }
}

void PlayerEntity::ProcessSkillPetSacrifice(const SkillPtr& skillState) {
  if (!skillState) return;
  // The loop runs over a copy of the list, because a sacrifice may change the skill's own list of
  // summons.
  for (const Ref<EnemyEntity>& held : std::vector(skillState->Summons)) {
    EnemyEntity* pet = held.Get();
    if (IsGone(pet)) continue;
    // The bullet is cast first, while the pet is still alive to give its position.
    CastOneSkillBullet(skillState, pet->Position(), Vec3(0), nullptr, /*createOnly=*/false, nullptr);
    pet->Sacrifice();
  }
}

// Orders of an earlier skill are forgotten first, even when the new one is null. Each living pet
// then gets its first attack here, and CheckPetSkillAttack hands out the rest.
void PlayerEntity::ProcessSkillPetAttack(const SkillPtr& skillState) {
  summonState->petAttackStatus.clear();
  if (!skillState || !skillState->Data()) return;
  const int count = skillState->Data()->GetInt(SkillParameter::CountCast, 0);
  for (const Ref<EnemyEntity>& held : std::vector(skillState->Summons)) {
    EnemyEntity* pet = held.Get();
    if (IsGone(pet)) continue;
    // Entered before the order is given, so that callbacks of the attack find the status. The
    // first attack is already taken off: a count of 3 leaves 2 more, and a count of 0 gives -1,
    // which means just this one.
    summonState->petAttackStatus.insert_or_assign(
        held, PetSkillAttackStatus{.skillState = skillState, .count = count - 1, .isAttacking = true});
    summonState->OrderPetAttack(*pet, skillState);
  }
}

// The skill and its data must not be null; ProcessSkillPetAttack checks both before it stores the
// skill. The callbacks outlive this call, so each holds a reference to the hero and tests it,
// along with the pet, when it runs.
void PlayerSummons::OrderPetAttack(EnemyEntity& pet, const SkillPtr& skillState) {
  const Ref<PlayerEntity> self(&hero);
  pet.ManualAttack({
      .index = skillState->Data()->GetInt(SkillParameter::PetAttackNum, 0),
      .target = hero.lockOn->lockingEnemy.Get(),
      .onEnd =
          [self](EnemyEntity* unit) {
            if (self && unit) self->summonState->OnPetSkillAttackEnd(*unit);
          },
      .onHit =
          [self](EnemyEntity* unit, BattleEntity* target) {
            if (self && unit) self->summonState->OnPetSkillAttackHit(*unit, target);
          },
      .getDamage =
          [self](EnemyEntity* unit) {
            return self && unit ? self->summonState->OnPetSkillGetDamage(*unit) : 0;
          },
      .onCast =
          [self](EnemyEntity* unit) {
            if (self && unit) self->summonState->OnPetSkillAttackCast(*unit);
          },
  });
}

// Gives the next attack to each pet that has finished its last one and has some left. Repeated
// calls work through the count, one attack at a time.
void PlayerEntity::CheckPetSkillAttack() {
  for (auto& [pet, status] : summonState->petAttackStatus) {
    // A dead pet would be woken from its death by a new order.
    if (IsGone(pet.Get()) || status.isAttacking || status.count < 1) continue;
    --status.count;
    // Set before the order and reset by OnPetSkillAttackEnd. Until then further calls pass over
    // this pet.
    status.isAttacking = true;
    summonState->OrderPetAttack(*pet, status.skillState);
  }
}

// Null for a pet without an order, for example when a newer skill has cleared the list while an
// old attack was still running. The callbacks must expect that.
PetSkillAttackStatus* PlayerSummons::FindPetAttack(EnemyEntity& pet) {
  const auto found = petAttackStatus.find(Ref<EnemyEntity>(&pet));
  return found == petAttackStatus.end() ? nullptr : &found->second;
}

void PlayerSummons::OnPetSkillAttackEnd(EnemyEntity& pet) {
  if (PetSkillAttackStatus* status = FindPetAttack(pet)) status->isAttacking = false;
}

void PlayerSummons::OnPetSkillAttackCast(EnemyEntity& pet) {
  const PetSkillAttackStatus* status = FindPetAttack(pet);
  if (!status || !status->skillState) return;
  const SkillDataNew* skill = status->skillState->Data();
  if (skill && skill->HasAction(SkillActionFlag::Attract)) hero.ProcessSkillAttract(status->skillState);
}

// Without an order or a skill with power, the pet strikes with its plain attack. Otherwise the
// skill works out the damage from the pet's attack, not the hero's.
int PlayerSummons::OnPetSkillGetDamage(EnemyEntity& pet) {
  const PetSkillAttackStatus* status = FindPetAttack(pet);
  const SkillDataNew* skill = status && status->skillState ? status->skillState->Data() : nullptr;
  if (!skill || !skill->HavePower()) return pet.Attack();
  return status->skillState->GetDamage(pet.Attack());
}

void PlayerSummons::OnPetSkillAttackHit(EnemyEntity& pet, BattleEntity* target) {
  const PetSkillAttackStatus* status = FindPetAttack(pet);
  // Targets that are not roles give null and take no effect from the hit.
  auto* role = dynamic_cast<RoleEntity*>(target);
  if (!status || !status->skillState || !role || !status->skillState->Data()) return;
  const int effectId = status->skillState->Data()->GetInt(SkillParameter::EffectAtTarget, 0);
  if (effectId > 0) role->AddEffect(effectId, {.level = status->skillState->Level()});
}

// The lost summons are gathered first and removed afterwards, since erasing inside the first loop
// would break its iteration. The gathered pointers also keep each record alive for the callback
// that follows its removal.
void PlayerEntity::CheckSummons() {
  std::vector<std::shared_ptr<SummonUnit>> gone;
  for (const std::shared_ptr<SummonUnit>& summon : GetSummons()) {
    if (!summon || IsGone(summon->unit.Get())) gone.push_back(summon);
  }
  RunContext* run = RunContext::Current();
  for (const std::shared_ptr<SummonUnit>& summon : gone) {
    if (run && summon) {
      // Compared by identity, because the pet's object may no longer exist and could not be found
      // by its pointer.
      std::erase_if(run->PlayerTeam(),
                    [&](const Ref<RoleEntity>& role) { return role.Identity() == summon->unit.Identity(); });
    }
    std::erase(summons, summon);
    OnSummonUnitDieCallback(summon);
  }
  std::erase_if(clones,
                [](const Ref<PlayerEntity>& copy) { return !copy || copy->IsTrash() || copy->IsDead(); });
}

// The points are worked out at most once per frame unless forced. With no run the list is left
// empty.
void PlayerEntity::GetSummonFollowPoints(bool force) {
  if (!force && summonState->_lastGetSummonPointsFrame == Clock::FrameCount()) return;
  summonState->_lastGetSummonPointsFrame = Clock::FrameCount();
  summonState->summonFollowPoints.clear();
  RunContext* run = RunContext::Current();
  if (!run) return;
  for (const auto& near : run->GetPointsNearPlayerInView(SummonFollowDistance)) {
    // Depth 0, the cell where the search starts, is left out so that pets do not gather on the
    // hero.
    if (near.depth > 0 && near.depth <= SummonFollowDistance)
      summonState->summonFollowPoints.push_back(near.point);
  }
}

IntVector2 PlayerEntity::GetSummonRandomFollowPoint() {
  GetSummonFollowPoints(/*force=*/false);
  const RunContext* run = RunContext::Current();
  if (run && run->TriggeredRoom()) {
    const TriggerRoom& room = *run->TriggeredRoom();
    // In a triggered room the points outside it are struck from the stored list itself, so later
    // calls in the same frame begin with the shortened list.
    std::erase_if(summonState->summonFollowPoints,
                  [&](IntVector2 point) { return !room.points.contains(point); });
  }
  // With no point left: the hero's own cell, or the partner's while this hero rests out of play.
  const PlayerEntity* standing = IsBackup && Partner() ? Partner() : this;
  const MapData* map = run ? run->Map() : nullptr;
  const IntVector2 own = map ? map->PositionToPoint(standing->Position2D()) : IntVector2{};
  // Falls back to the cell of the hero in play when the room has left no point to choose from.
  return ChooseFollowPoint(summonState->summonFollowPoints, own,
                           [](int count) { return Random::Range(0, count); });
}

// Called through the pet's OnDie for its master. If the master has SummonRetainEffect, the effects
// marked as retainable are put aside for a later summon.
void PlayerEntity::OnSummonDie(EnemyEntity& pet) {
  if (EffectStatus* retaining = Effects().FindOneEffectByType(EffectTypeNew::SummonRetainEffect)) {
    std::vector<RetainedEffect> handedOn;
    const bool scaled = retaining->HasParam(EffectParameter::EffectRatio);
    const float ratio = retaining->GetFloat(EffectParameter::EffectRatio);
    if (const ObjPassiveController* effects = pet.GetPassiveController()) {
      for (const Ref<EffectStatus>& carried : effects->GetAllEffects()) {
        if (!carried || !carried->data || !carried->HasParam(EffectParameter::CanBeRetainBySummon)) continue;
        // Rounded up, so a small stack does not vanish: a ratio of 0.5 turns 3 into 2 and 1 into
        // 1. Without a ratio the full stack is handed on.
        const int stack = scaled ? static_cast<int>(std::ceil(ratio * carried->stack)) : carried->stack;
        handedOn.push_back({carried->data, carried->level, stack});
      }
    }
    // Stored even when it is empty, so each death adds one set and each later summon uses one up.
    summonState->retainingSummonEffects.push_back(std::move(handedOn));
  }
  Effects().ProcessEffects(EffectTiming::PetDie, {.target = &pet});
  if (currentSummonUnit && currentSummonUnit->unit.Identity() == &pet) currentSummonUnit = nullptr;
}

// Damage that leaves the target alive is ignored; what is handled here is the kill.
void PlayerEntity::OnSummonMakeDamage(EnemyEntity& unit, BattleEntity& target, int damage) {
  if (damage <= 0 || !target.IsDead()) return;
  const auto found = std::ranges::find_if(GetSummons(), [&](const std::shared_ptr<SummonUnit>& summon) {
    return summon && summon->unit.Identity() == &unit;
  });
  // A pet that is no longer in the hero's list gets no credit for a kill.
  if (found == GetSummons().end()) return;
  const SummonUnit& record = **found;
  const EffectContext kill{.target = &target,
                           .fromSkill = record.fromSkill.get(),
                           .attacker = unit.mountedSceneObject.Get(),
                           .action = record.fromSkill ? record.fromSkill->Action : AttackActionType::None};
  Effects().ProcessEffects(EffectTiming::Kill, kill);
  // For a backup hero the partner's effects answer to the same kill as well.
  if (IsBackup && Partner()) Partner()->Effects().ProcessEffects(EffectTiming::Kill, kill);
}

// Sets or removes the replacement according to the effects held now, so it has to run again after
// they change. It applies only if the first weapon skill is one that summons.
void PlayerEntity::CheckSummonSecondSkillReplace() {
  const SkillPtr skill = GetSkillFromWeapon(0);
  if (!skill || !skill->Data() || !skill->Data()->HasAction(SkillActionFlag::Summon)) return;
  if (EffectStatus* replace = Effects().FindOneEffectByType(EffectTypeNew::SummonSecondSkillReplace)) {
    skill->SetLinkSkill(DataManager::Instance().GetSkill(replace->GetInt(EffectParameter::EffectValue)));
  } else {
    skill->ResetLinkSkill();
  }
}

}  // namespace game
