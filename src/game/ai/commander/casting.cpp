// What an AI's attack casts: an object such as a bullet or an effect, the hook hand that catches and pulls
// a hero, or monsters summoned near its target or across a boss's arena.

#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/rows/role_rows.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/managers.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/fx/skill_effect_entity.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/devil_hand.h"
#include "game/level/objects/map/premade_map.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kParriedHookBack = 0.1f;
// Summon settles for its twentieth draw even when no draw passed its check, whereas
// SummonCoroutine makes nothing for an index whose ten draws all miss the floor.
constexpr int kSummonPointTries = 20;
constexpr int kArenaPointTries = 10;

Vec2 RandomDirection() { return Rotated(Vec2(0, 1), Random::Range(0.0f, 360.0f)); }

}  // namespace

// A cast without a template creates nothing, and still tells whoever asked for the attack.
void AiCommander::OnAnimationEventCast() {
  const AttackSettingPtr setting = currentAttackSetting;
  if (!IsAttacking() || !setting) {
    // The same animation event also serves buff skills. Without a running attack and its setting,
    // it fires the skill in use, provided that the skill's own animation is playing; otherwise the
    // event is dropped.
    if (GetStatus() == AIState::UseBuffSkill && usingSkillId > 0 &&
        aiStatusData->isPlayingSkillBuffAnimation && callbacks.UseSkill) {
      callbacks.UseSkill(usingSkillId);
    }
    return;
  }
  PlayAttackSfx(AnimationEvent::Cast);
  switch (setting->type) {
    case AttackType::Hook: CastHook(*setting); break;
    case AttackType::Summon:
      // A positive shootTime spreads the summons over that time in a coroutine. When loopTime is
      // 0, the coroutine is also told to end the attack itself once it has finished.
      if (setting->shootTime > 0) {
        if (role)
          attackingCoroutine =
              role->StartRoutine(SummonCoroutine(setting->shootTime, setting->loopTime == 0));
      } else {
        Summon(setting);
      }
      break;
    default: CastObject(setting); break;
  }
}

// The template comes from the first source that has one: the setting's bullet, the prefab of the
// skill in use for a combo, then the setting's own list. Whatever is made appears at the shoot
// point, on the role's height and with its rotation. If it is a bullet, it is also wired up,
// initialised and launched here.
void AiCommander::CastObject(const AttackSettingPtr& setting) {
  PrefabInfo prefab;
  if (setting->bullet) {
    prefab = setting->bullet;
  } else if (setting->subType == SubAttackType::Combo && usingSkill && !usingSkill->prefab.empty()) {
    prefab = PrefabInfo(ResType::PrefabSkillEffect, usingSkill->prefab);
  } else if (!setting->prefabs.empty()) {
    if (attackCastPrefabIndex > 0) LogInfo("hey");
    const int last = static_cast<int>(setting->prefabs.size()) - 1;
    // Successive casts walk along the list and then stay on its last entry: with three prefabs and
    // the index starting at 0, the casts take entries 0, 1, 2, 2.
    prefab = setting->prefabs[std::clamp(attackCastPrefabIndex, 0, last)];
    ++attackCastPrefabIndex;
  }
  ObjectsManager* objects = ObjectsManager::Instance();
  RenderObject* made = nullptr;
  if (prefab.IsSet() && objects && role) {
    made = objects->CreateObject(prefab, ToVec3(GetShootPointPos(*setting, 0), role->Position().z),
                                 {.rotation = role->Rotation()});
  }
  if (auto* entity = GetEntity<RenderEntity>(made ? &made->Object() : nullptr)) {
    if (setting->holdBullet) holdingBullets.emplace_back(entity);
    if (auto* effect = dynamic_cast<SkillEffectEntity*>(entity)) effect->SetRotation(role->Rotation());
    if (auto* bullet = dynamic_cast<BulletEntity*>(entity)) {
      // The attack is recorded and ConnectBullet called before Init and Go, so that something
      // raised during either can already find which attack the bullet came from.
      bulletFromAttack[bullet] = setting;
      if (bullet->HaveStaticFlag(BulletStaticFlag::ChildOfCaster) ||
          setting->shootPiovt == SkillPivotType::SelfBody) {
        bullet->SetParent(transform);
      }
      ConnectBullet(*bullet);
      // Position and angles are read after the possible SetParent above, so Init gets the pose the
      // bullet has in its final place.
      bullet->Init({.position = bullet->Position(),
                    .angles = bullet->EulerAngles(),
                    .team = team,
                    .target = nullptr,
                    .caster = role});
      bullet->Go();
    }
  }
  if (nextAttackCastCall) nextAttackCastCall(enemy);
}

void AiCommander::CastHook(const AttackSetting& setting) {
  if (!role) return;
  // The hand is looked up on the role's GoHook object and then kept for later casts. While none
  // has been found, each cast looks again and ends without effect.
  if (!hook) {
    const SceneObject* holder = role->GetPropertyGameObject(ObjectPropertyKey::GoHook);
    hook = holder ? holder->GetComponent<DevilHand>() : nullptr;
  }
  if (!hook) return;
  // The callbacks hold a Ref and test it, because the hand can outlast this commander. A catch
  // that comes too late for it is answered with Pass.
  hook->SetCallbacks(
      [self = Ref(this)](DevilHand& hand, RoleEntity& target) {
        return self ? self->OnHookCatching(&hand, &target) : DamageResult::Pass;
      },
      [self = Ref(this)](DevilHand&, RoleEntity*) {
        if (self) self->OnHookBackEnd();
      });
  // The destination lies the setting's range ahead along the facing: with a range of 5 and a
  // facing of (0, 1), it is 5 units up from the role.
  hook->GoAndGet(role, role->Position() + ToVec3(role->Up() * setting.range));
}

// Decides what happens to the role the hand has touched; the hand receives the decision as the
// return value. A hero may pass, defend or parry, and in those cases is not recorded. A hero who
// does none of these, or another kind of role, becomes catchingTarget and the answer is Receive.
DamageResult AiCommander::OnHookCatching(DevilHand* /*hand*/, RoleEntity* target) {
  if (auto* player = dynamic_cast<PlayerEntity*>(target)) {
    int damage = 0;
    SceneObject* attacker = role && role->IsMounted() ? role->mountedSceneObject.Get() : nullptr;
    const DamageResult answer = player->TryPassOrDefendOrParry(attacker, nullptr, damage);
    if (answer == DamageResult::Defend || answer == DamageResult::Parry) {
      if (sprite) sprite->AnimationGotoEventFrame(AnimationEvent::HookBack);
      // Nothing is released here, since this hero was not recorded as caught. The hand just
      // returns quickly, and OnHookBackEnd finishes the job.
      ChainBack(kParriedHookBack, false);
      return answer;
    }
    if (answer == DamageResult::Pass) return answer;
  }
  catchingTarget = target;
  return DamageResult::Receive;
}

// Does nothing unless the hand is out. With release set, the target is let go before the way back
// starts; otherwise it is let go when OnHookBackEnd runs.
void AiCommander::ChainBack(float time, bool release) {
  if (!hook || !hook->IsShowing) return;
  if (release) TryReleaseHookTarget();
  hook->Back(time);
}

void AiCommander::OnHookBackEnd() {
  LogInfo("hook OnHookBackEnd");
  TryReleaseHookTarget();
  if (hook) hook->Hide();
}

// Reached from ChainBack, from OnHookBackEnd and when a real attack is left, so one hook can bring
// several calls. The setting's effect goes to the role that this call actually got back from the
// hand, and the dragged roles are told once, because their list is emptied first.
void AiCommander::TryReleaseHookTarget() {
  if (hook) {
    RoleEntity* released = hook->ReleaseTarget();
    const AttackSetting* setting = currentAttackSetting.get();
    if (released && setting && setting->effectIdToTarget > 0) {
      released->AddEffect(setting->effectIdToTarget, {.level = setting->effectLvToTarget});
    }
  }
  // The list is taken out before the loop, so that a BeenDragEnd which changes draggingTargets
  // cannot disturb the iteration.
  const std::vector<Ref<RoleEntity>> dragged = std::exchange(draggingTargets, {});
  for (const Ref<RoleEntity>& each : dragged) {
    if (each && !each->IsTrash()) each->BeenDragEnd();
  }
}

// Near the middle of the way to the target, on a cell that the hero can reach in view.
void AiCommander::Summon(const AttackSettingPtr& setting) {
  const BattleEntity* target = Target();
  if (!target) return;
  const Vec2 middle = (Position() + target->Position2D()) / 2.0f;
  // The draws fall inside the circle that has the AI and its target at opposite ends: with them at
  // (0, 0) and (6, 0), middle is (3, 0) and reach is 3.
  const float reach = Distance(Position(), target->Position2D()) / 2;
  const PlayerEntity* player = ai::MyPlayer();
  const MapData* map = ai::LevelMap();
  Vec2 point = middle;
  for (int attempt = 0; attempt < kSummonPointTries; ++attempt) {
    const Vec2 direction = RandomDirection();
    point = middle + direction * Random::Range(0.0f, 1.0f) * reach;
    // Without a hero or a map nothing can be checked, so the loop runs out and the last draw is
    // used.
    if (!player || !map) continue;
    if (player->GetNearPointsSet().contains(map->PositionToPoint(point))) break;
  }
  SummonTo(setting, point);
}

// Spreads shootCount summons evenly over the given time, the first at once: 4 summons in 2 seconds
// are due at 0, 0.5, 1 and 1.5. The index moves on only after a summon's turn has been used, and
// no wait comes between summons already due, so a long frame is caught up within it. Without a
// boss arena and its summon bounds the coroutine goes straight to its end.
Routine AiCommander::SummonCoroutine(float time, bool isToEndAttack) {
  isInAttackCoroutine = true;
  // Kept for the whole run, because currentAttackSetting may change while the coroutine waits for
  // frames.
  const AttackSettingPtr setting = currentAttackSetting;
  const RunContext* run = RunContext::Current();
  const Managers* managers = Managers::Instance();
  const BossMap* arena = run ? run->BossArena() : nullptr;
  const LogicBounds* bounds = arena ? arena->summonBounds.Get() : nullptr;
  if (setting && bounds && managers && managers->levelGenNew && setting->shootCount > 0) {
    const Bounds area = bounds->GetBounds();
    const float start = ai::LevelTime();
    const float interval = time / static_cast<float>(setting->shootCount);
    for (int index = 0; index < setting->shootCount;) {
      if (ai::LevelTime() - start < interval * static_cast<float>(index)) {
        co_await EndOfFrame();
        // Checked after each wait, so that an attack cut short stops summoning unless its setting
        // lets the routine outlive it. Leaving the loop still reaches the flags below.
        if (!setting->keepRoutineAfterEnd && !IsStillMaking(setting)) break;
        continue;
      }
      const MapData* map = ai::LevelMap();
      for (int attempt = 0; attempt < kArenaPointTries; ++attempt) {
        const Vec2 point{Random::Range(area.Min().x, area.Max().x),
                         Random::Range(area.Min().y, area.Max().y)};
        if (map && map->IsFloor(map->PositionToPoint(point))) {
          SummonTo(setting, point);
          break;
        }
      }
      ++index;
    }
  }
  // Both flags are settled before OnAttackEnd, so whatever that call sets off already sees the
  // summoning as finished.
  isSummonDone = true;
  isInAttackCoroutine = false;
  if (isToEndAttack && enemy) enemy->OnAttackEnd(/*fromAnimation=*/false);
}

// A role with a summon projectile shoots its ready bullets at the position; a role without one
// gets the monster there immediately through RealSummon.
void AiCommander::SummonTo(const AttackSettingPtr& setting, Vec2 position) {
  if (!setting) return;
  if (!role || !role->GetPropertyAssetReference(ObjectPropertyKey::PrefabSummonProjectile)) {
    RealSummon(*setting, position);
    return;
  }
  // CreateReadyBullets has to leave readyBullets filled in, since it is dereferenced on the next
  // line.
  if (!readyBullets) CreateReadyBullets();
  const std::vector<Ref<BulletEntity>> bullets = std::move(*readyBullets);
  // The batch is taken out and the holder reset before shooting, so these bullets serve one summon
  // and the next one prepares its own.
  readyBullets.reset();
  for (const Ref<BulletEntity>& bullet : bullets) ShootBullet(bullet, setting.get(), position);
}

// Makes one monster at the position. A monster id takes precedence over a template, and an id that
// the data doesn't know ends the summon instead of falling back to the template.
void AiCommander::RealSummon(const AttackSetting& setting, Vec2 position) {
  Managers* managers = Managers::Instance();
  LevelGeneratorNew* generator = managers ? managers->levelGenNew.Get() : nullptr;
  if (!generator || !role) return;
  AssetRef<Template> prefab = setting.bullet;
  if (!prefab && !setting.prefabs.empty()) prefab = CommonFunctions::RandomElement(setting.prefabs);
  EnemySpawn spawn{.position = ToVec3(position, role->Position().z)};
  // 0 stands for no id, which sends an empty list on to the template.
  const int monsterId = setting.summonIds.empty() ? 0 : CommonFunctions::RandomElement(setting.summonIds);
  if (monsterId > 0) {
    const auto& monsters = DataManager::Instance().monsters;
    const auto found = monsters.find(monsterId);
    if (found == monsters.end()) return;
    spawn.monsterData = found->second;
  } else if (prefab) {
    spawn.prefabInfo = PrefabInfo(prefab);
  } else {
    return;
  }
  auto* summon = GetEntity<EnemyEntity>(generator->GenOneEnemy(spawn));
  if (!summon) return;
  if (role->HaveDynamicFlag(ObjectDynamicFlag::TriggerEnemy))
    summon->AddDynamicFlag(ObjectDynamicFlag::TriggerEnemy);
  if (const PlayerEntity* player = ai::MyPlayer()) {
    summon->FaceDirection(player->Position2D() - summon->Position2D(), {.immediate = true});
  }
  summon->AddDynamicFlag(ObjectDynamicFlag::Summoned);
  summon->AddDynamicFlag(ObjectDynamicFlag::DieFadeOut);
  // Comes after the flags, so that listeners told by AdoptSummon already see the monster marked as
  // Summoned.
  AdoptSummon(summon);
}

// The summon's own offspring are summons of this commander too.
void AiCommander::AdoptSummon(EnemyEntity* summon) {
  summonRoles.emplace_back(summon);
  if (enemy) enemy->OnGenMore(*enemy, *summon);
  // The subscription is made on the summon itself. Offspring reported through it are recorded and
  // announced by OnGenMoreSummonRole, which does not subscribe to them in turn.
  summon->OnGenMore.Subscribe(this, [self = Ref(this)](EnemyEntity& from, EnemyEntity& genning) {
    if (self) self->OnGenMoreSummonRole(&from, &genning);
  });
}

void AiCommander::OnGenMoreSummonRole(EnemyEntity* /*from*/, EnemyEntity* genning) {
  if (!genning) return;
  genning->AddDynamicFlag(ObjectDynamicFlag::Summoned);
  summonRoles.emplace_back(genning);
  if (enemy) enemy->OnGenMore(*enemy, *genning);
}

}  // namespace game
