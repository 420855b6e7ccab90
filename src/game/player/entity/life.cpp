// A hero is made anew in every level: Init gives it its character, skeleton and record, and ManualLateInit,
// once the level stands, its effects, equipment, power-ups, summons and bullets.
#include "engine/core/application.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reflect/type.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/inventory.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/session_player_info.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/role_rows.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/effects/summon_unit.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/game_state.h"
#include "game/foundation/run_context.h"
#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/saved_options.h"
#include "game/input/options/options.h"
#include "game/level/objects/areas/trigger_collider.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_animation_events.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_display.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_frame_steps.h"
#include "game/player/player_hits.h"
#include "game/player/player_items.h"
#include "game/player/player_life_cycle.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_pair.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skeleton.h"
#include "game/player/player_skill_run.h"
#include "game/player/player_skill_slots.h"
#include "game/player/player_specials.h"
#include "game/player/player_summons.h"
#include "game/player/player_surroundings.h"
#include "game/player/views/player.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/battle_object_status.h"
#include "game/world/manager/fighter_kinds.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/follow_position.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// InitSkeleton looks for bones named _ComboHint_0 up to _ComboHint_9 and stops at the first index
// it cannot get, so this is a ceiling and not a required number.
constexpr int kMaxComboHints = 10;

}  // namespace

ENGINE_DESCRIBE(PlayerEntity) { type.Base<RoleEntity>(); }

// A fight walks past a great many of these.
[[maybe_unused]] const bool kToldAsFighter =
    FighterKinds::Add(typeid(PlayerEntity), [](const RenderEntity* entity) -> const BattleEntity* {
      // The entry is keyed by typeid(PlayerEntity), and the unchecked cast relies on that: the
      // entity handed in must really be a PlayerEntity.
      return static_cast<const PlayerEntity*>(entity);
    });

// Members are built in the order the class declares them, not in the order of this list. The
// ammunition dereferences attackState and lockOn, and the dodge dereferences skillRun, so those
// three must be declared before the parts that use them. Each part that takes the hero receives it
// while it is still under construction, so a part's constructor may keep the reference but must
// not rely on a finished hero.
PlayerEntity::PlayerEntity()
    : lockOn(std::make_unique<PlayerLockOn>(*this)),
      attackState(std::make_unique<PlayerAttackState>(*this)),
      ammo(std::make_unique<PlayerAmmunition>(*this, *attackState, *lockOn)),
      pairState(std::make_unique<PlayerPair>(*this)),
      summonState(std::make_unique<PlayerSummons>(*this)),
      skillSlots(std::make_unique<PlayerSkillSlots>(*this)),
      skillRun(std::make_unique<PlayerSkillRun>(*this)),
      dodge(std::make_unique<PlayerDodge>(*this, *skillRun)),
      defence(std::make_unique<PlayerDefence>(*this)),
      animationEvents(std::make_unique<PlayerAnimationEvents>(*this)),
      display(std::make_unique<PlayerDisplay>()),
      frameSteps(std::make_unique<PlayerFrameSteps>(*this)),
      hitting(std::make_unique<PlayerHits>(*this)),
      itemUse(std::make_unique<PlayerItems>(*this)),
      lifeCycle(std::make_unique<PlayerLifeCycle>(*this)),
      specials(std::make_unique<PlayerSpecials>(*this)),
      surroundings(std::make_unique<PlayerSurroundings>(*this)) {
  ObjectType = RenderObjectType::Player;
  poolTiming = PoolTiming::None;
  attackState->recentUsedCombos.reserve(5);
}

// Defaulted here and not in the header, because deleting the unique_ptr parts needs their complete
// types, which the includes above provide.
PlayerEntity::~PlayerEntity() = default;

// Gives null both when no controller is installed and when the installed one is of another kind.
// Callers that can live without it use this; the others use Effects().
PlayerPassiveController* PlayerEntity::playerPassiveController() const {
  return dynamic_cast<PlayerPassiveController*>(GetPassiveController());
}

// For code that cannot go on without the effect controller. It throws until a
// PlayerPassiveController has been installed, so call it after InitPassiveController.
PlayerPassiveController& PlayerEntity::Effects() const {
  PlayerPassiveController* engine = playerPassiveController();
  if (!engine) throw std::logic_error(Name() + " has no effect engine yet");
  return *engine;
}

const CharacterData* PlayerEntity::characterData() const { return data ? data->characterData : nullptr; }

// Zero stands for a hero without a record.
int PlayerEntity::GetCharacterId() const { return data ? data->characterId() : 0; }

// Null is an ordinary answer here: the hero may have no shifter, the shifter no player info, or
// the player no such talent.
PowerUpStatus* PlayerEntity::GetOneTalentByMetaType(EffectSubType subType) const {
  return shifter && shifter->playerInfo ? shifter->playerInfo->GetOneTalentByMetaType(subType) : nullptr;
}

// Builds the hero in a fixed order: skeleton and talents first, then the record, then the base
// role, then the view mounted anew, and last the settings that depend on all of these. Where the
// run is already in its game phase, it goes straight on to ManualLateInit.
void PlayerEntity::Init(int charId, ControlType controlType, std::shared_ptr<PlayerRoleData> loadData,
                        SessionPlayerInfo* playerInfo, const BattleObjectStatus* status) {
  // A second call for the character the hero already has does nothing at all: the record, player
  // info and status passed with it are not looked at.
  if (lifeCycle->isInitialised && data && data->characterData && data->characterData->id == charId) return;
  // A record that this hero listened to before is left for the new one.
  if (data != loadData) lifeCycle->UnsubscribeRecord();
  // Must be set before MountObj is called below, because MountObj reads it to choose between the
  // bare mounting and the full one that binds the role's parts.
  lifeCycle->isInitialised = true;
  // Runs while data still holds the former record, or null on the first call, so nothing beneath
  // it may count on the new record.
  InitCharacter(charId, /*isTransform=*/false);
  if (controlType == ControlType::SystemControl) SetAsSystemControl();
  SetPoolLevel(PoolLevel::None);
  team = Team::Player;
  // The hero and its base each have a member called data, one typed for players and one general.
  // Both must point at the same record before RoleEntity::Init runs, or the two halves of the hero
  // would work on different ones.
  data = loadData;
  RoleEntity::data = loadData;
  RoleEntity::Init(status);
  if (Ref<RigidBody> body = PhysicsBody()) body->SetVelocity(Vec2(0));
  RenderObject* view = RenderEntity::obj.Get();
  // The view may have been mounted before the hero was initialised, with only the bare mounting
  // done. Taking it off and mounting it again runs the full path. The view pointer was fetched
  // beforehand, so the remount does not depend on what unmounting leaves in obj.
  if (IsMounted()) UnMountObj(/*saveData=*/true);
  if (ObjectSprite* sprite = view ? view->spriteController.Get() : nullptr) {
    // A saved status lets the sprite take up its recorded state; without one it starts from its
    // reset state.
    status ? sprite->SetSpriteStatus(status->spriteStatus.get()) : sprite->Reset();
  }
  if (view) MountObj(*view, /*applyStatus=*/true);
  // In multiplayer just the hero whose id is this machine's player index gets a syncer.
  if (GameState::IsMultiplayer && id == GameState::MyPlayerIndex)
    multiplayer = std::make_shared<MultiplayerRoleSyncer>(id);
  if (controlType == ControlType::PlayerControl) {
    SetAsPlayerControl(id);
  } else if (controlType == ControlType::SystemControl && SpriteController() &&
             SpriteController()->HaveAnimation("Rest")) {
    // A hero under system control loops its resting animation, provided its skeleton has one;
    // otherwise it is left as it is.
    PlayAnimation(ObjectAnimation::Sleep, {.loop = AnimationLoop::Loop, .name = "Rest"});
  }
  if (data && data->IsRest()) Hide(ShowPart::All);
  if (playerInfo) {
    // Copied once at Init. Without the talent, metaComboLevel keeps the value it had.
    if (PowerUpStatus* talent = playerInfo->GetOneTalentByMetaType(EffectSubType::MetaComboLevel)) {
      metaComboLevel = talent->level;
    }
  }
  // The status is passed on, so that a hero joining a level already under way restores its saved
  // effects, summons and bullets too.
  if (RunContext::Current() && RunContext::Current()->InGamePhase()) ManualLateInit(status);
  if (engine::Application::Config().touch) {
    CheckMobileLockMode();
  } else {
    // This is the value that PlayerLockOn::UpdateLockMode writes when the player toggles the lock,
    // so the choice carries over to a hero made later.
    lockOn->lockMode = static_cast<LockMode>(SavedOptions::Options().GetInt(Options::Item::LockModeStatus));
  }
  if (const auto* circle = GetViewComponent<CircleCollider>()) SetBlockSize(circle->Radius());
}

// Also serves transformations: with isTransform set, the looks and talents change while
// realCharacterId still tells who the hero was. An unknown id throws before the skeleton is
// touched.
void PlayerEntity::InitCharacter(int characterId, bool isTransform) {
  if (!isTransform) realCharacterId = characterId;
  const CharacterData* character = DataManager::Instance().GetCharacterData(characterId);
  if (!character) throw std::invalid_argument(fmt::format("no character {}", characterId));
  InitSkeleton(character->GetSkeletonPrefabInfo());
  if (mountedSceneObject) mountedSceneObject->name = "Player_" + character->name;
  // Talents are rebuilt from nothing, so those of a former character do not linger. Entries of
  // zero or less are empty slots: an array of 12, 0, 7 leads to two lookups.
  talents.clear();
  for (int passive : character->fixedPassiveArray) {
    if (passive > 0) talents.push_back(DataManager::Instance().GetEffectPassive(passive));
  }
  const auto& trails = DataManager::Instance().characterAttackTrailDatas;
  if (const auto found = trails.find(characterId); found != trails.end()) SetAttackTrailsData(found->second);
}

// Swaps the hero's skeleton: removes the old sprite, creates the new object under the mounted
// transform, and then points everything that held on to the old sprite or its bones at the new
// one. It serves the first build and later changes of character alike, hence the many null checks
// on parts that may not exist yet.
void PlayerEntity::InitSkeleton(const PrefabInfo& skeletonPrefab) {
  RenderObject* view = RenderEntity::obj.Get();
  if (ObjectSprite* old = view ? view->spriteController.Get() : nullptr) {
    // Three cases: a sprite that belongs to another entity goes together with that entity, one
    // that belongs to no entity is destroyed by itself, and one whose owner is this hero is left
    // alone, since destroying that owner would destroy the hero.
    if (RenderEntity* owner = FindEntityInParent(&old->Object()); owner && owner != this) {
      owner->DestroyThis(/*immediately=*/true);
    } else if (owner != this) {
      Destroy(&old->Object());
    }
  }
  RenderObject* made =
      ObjectsManager::Instance()->CreateObject(skeletonPrefab, Position(), {.subOfObj = this});
  // The code below uses the new object without further checks, so a failed creation has to stop
  // here.
  if (!made) throw std::runtime_error(fmt::format("no skeleton {}", skeletonPrefab.ToString()));
  made->GetTransform().SetParent(mountedTransform.Get());
  // An identity rotation, set after the parenting, makes the skeleton follow the mount's
  // orientation whatever rotation it was created with.
  made->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
  ObjectSprite* sprite = made->spriteController.Get();
  // The view must know the new sprite: the next InitSkeleton finds the one to remove through this
  // pointer.
  if (view) view->spriteController = sprite;
  playerSkeleton = dynamic_cast<PlayerSkeleton*>(made);
  if (sprite) {
    sprite->Init();
    HookSpriteCallbacks(*sprite);
  }
  // Null for a sprite that is not skeletal; the trail, bullet poses and combo hints are then
  // skipped.
  skeletonSprite = dynamic_cast<SkeletonSprite*>(sprite);
  if (skeletonSprite) skeletonSprite->InitTrail();
  // On a change of skeleton the effect controller may already exist and be tied to the sprite just
  // removed.
  if (GetPassiveController()) GetPassiveController()->RebindSprite();
  InitAfterSkeleton();
  // RoleEntity hooks the start of animations to itself; the hero takes them back.
  if (sprite) HookSpriteCallbacks(*sprite);
  if (Transform* shoot = made->GetTransform().FindDescendant("ShootPoint"); shoot && view) {
    if (auto* role = dynamic_cast<RoleController*>(view)) {
      // Assigning a new list, not appending, drops the former skeleton's shoot point.
      role->propertyGameObject[ObjectPropertyKey::GoShootPos] = {&shoot->Object()};
    }
  }
  // Inactive areas are included, because one that is switched on later would otherwise have no
  // link to the hero.
  for (AttackArea* area : made->Object().GetComponentsInChildren<AttackArea>(/*includeInactive=*/true)) {
    // The area can outlive the hero, so the callbacks hold a Ref and test it. With the hero gone,
    // the damage type falls back to Melee and a hit to Pass.
    area->OnGetDamageType = [self = Ref(this)](AttackArea& from) {
      return self ? self->OnGetWeaponDamageType(from) : DamageType::Melee;
    };
    area->OnHitCollider = [self = Ref(this)](AttackArea& from, Collider& other) {
      return self ? self->OnAttackAreaHitCollider(from, other) : DamageResult::Pass;
    };
  }
  Transform& root = made->GetTransform();
  // Right first, then left. Either may be null when the skeleton has no such bone.
  swordTips = {root.FindDescendant("SwordTipRight"), root.FindDescendant("SwordTipLeft")};
  for (CollideWallArea* area :
       made->Object().GetComponentsInChildren<CollideWallArea>(/*includeInactive=*/true)) {
    area->OnCollide.Subscribe(this, [self = Ref(this)](CollideWallArea& from) {
      if (self) self->OnSubAreaCollideWithWall(from);
    });
  }
  if (commander) commander->ResetSprite(sprite);
  // The old poses refer to bones of the former skeleton, so they are dropped before new ones are
  // gathered.
  attackState->comboHintPoses.clear();
  // The numbering must run from 0 without a gap: if bones 0, 1, 2 and 4 can be had but 3 cannot,
  // the hero gets three poses.
  for (int index = 0; skeletonSprite && index < kMaxComboHints; ++index) {
    Transform* bone = skeletonSprite->FindAndCreateBoneTrans(fmt::format("_ComboHint_{}", index));
    if (!bone) break;
    attackState->comboHintPoses.emplace_back(bone);
  }
}

// Called from InitSkeleton once skeletonSprite is set, since the bullet poses are looked up on it.
void PlayerEntity::InitAfterSkeleton() {
  RoleEntity::InitAfterSkeleton();
  if (skeletonSprite) skeletonSprite->FindAndCreateBulletReadyPoses();
}

// Creates the controller, initialises it with the hero and its record, installs it, and imports
// saved effects last, when the summon callback is already in place.
void PlayerEntity::InitPassiveController(const IPassiveControllerData* savedData) {
  auto engine = std::make_unique<PlayerPassiveController>();
  engine->Init(*this, data);
  // Taken before the move below, which leaves engine empty.
  PlayerPassiveController& installed = *engine;
  InstallPassiveController(std::move(engine), nullptr);
  // The optional position is passed on as a flag and a vector, so that a summon wanted exactly at
  // (0, 0, 0) differs from one with no position given.
  installed.OnEffectSummon = [self = Ref(this)](const AssetRef<Template>& prefab, EffectStatus& effect,
                                                float time, std::optional<Vec3> position) -> EnemyEntity* {
    return self ? self->SummonFromPrefab(PrefabInfo(prefab), &effect, nullptr, time, position.has_value(),
                                         position.value_or(Vec3(0)))
                : nullptr;
  };
  // Null or data of another kind imports nothing, and the controller starts fresh.
  if (const auto* saved = dynamic_cast<const PlayerPassiveControllerData*>(savedData))
    installed.ImportData(*saved);
}

// The base works on its own data member, so it is given the player's record before the base fills
// it in.
void PlayerEntity::InitStatusData() {
  RoleEntity::data = data;
  RoleEntity::InitStatusData();
  LogInfo("init player data");
}

// The reverse of InitStatusData: the base takes the record and the hero then reads it back in its
// player type. The parameter has been moved from by then, so it must be read from the base. A
// record of another kind leaves data null.
void PlayerEntity::LoadStatusData(std::shared_ptr<BattleObjectStatusData> record) {
  RoleEntity::LoadStatusData(std::move(record));
  LogInfo("load player data");
  data = std::dynamic_pointer_cast<PlayerRoleData>(RoleEntity::data);
}

// The order matters: saved effects come before equipment, equipment before the passive effects are
// processed, and power-ups before their event is listened to. Summons and bullets come last,
// because they look up the hero's skills and effects to link themselves again. The record must be
// set before this is called.
void PlayerEntity::ManualLateInit(const RenderObjectStatus* loadingStatus) {
  const auto* saved = dynamic_cast<const BattleObjectStatus*>(loadingStatus);
  if (saved && saved->statusData) {
    InitPassiveController(saved->statusData->passiveControllerData.get());
    LateLoadStatusData(*saved->statusData);
    if (data->Equipping()) {
      lastWeapon = data->Equipping()->CurrentWeapon();
      lastWeaponType = currentWeaponType;
    }
    const int hp = Hp();
    LogInfo("HpMax {}", HpMax());
    SetHp(hp);
  }
  // Equipment that the record already holds raises no event, so it is applied by hand once; the
  // subscription that follows takes care of later changes.
  OnEquipChanged();
  lifeCycle->SubscribeEquipment();
  // A hero whose record stands at zero health enters the level dead.
  if (data->Hp() == 0) SetIsDead(true);
  RunContext* run = RunContext::Current();
  if (IsControlling()) OnHudNotice(SkillButtonsNotice{});
  PlayerPassiveController& effects = Effects();
  effects.ProcessEffects(EffectTiming::PassiveChange);
  // Appended without a look for duplicates, so this belongs to one late initialisation per hero.
  // DestroyThis takes the entry out again.
  if (run) run->PlayerTeam().emplace_back(this);
  // The effect for a copied hero waits in lifeCycle until the effect controller exists. It is
  // cleared once added, so it is applied a single time.
  if (lifeCycle->copyEffectData) {
    AddEffect(lifeCycle->copyEffectData, {.level = 0, .timeOverride = lifeCycle->copyDuration});
    lifeCycle->copyEffectData = nullptr;
  }
  // Walks a copy of the list, so that a change to the record's own list during the loop cannot
  // upset the iteration.
  for (const std::shared_ptr<PowerUpStatus>& powerUp : PowerUpStatusList(data->powerUps)) {
    if (!powerUp) continue;
    // For a loaded hero the power-ups are brought up to date; for a new one each is announced as a
    // change from nothing, as if just gained.
    loadingStatus ? effects.FixPowerUpForOldVersion(*powerUp, powerUp->source)
                  : effects.ChangePowerUp(nullptr, powerUp.get(), powerUp->source);
  }
  // Subscribed after the loop, so that on a fresh record the loop's own changes do not come back
  // to the hero as events.
  lifeCycle->SubscribePowerUps();
  BindSprite();
  CheckShowPart();
  lifeCycle->RestoreSummons();
  lifeCycle->RestoreBullets();
}

// May be called again at any time: it first removes the former subscriptions, so one change of
// equipment does not call the hero twice. The hero's address is the key for removal, while the
// callbacks hold a Ref to notice when the hero is gone.
void PlayerLifeCycle::SubscribeEquipment() {
  UnsubscribeEquipment();
  if (!hero.data) return;
  if (const std::shared_ptr<EquippingData>& equipping = hero.data->Equipping()) {
    equipping->OnEquipChanged.Subscribe(&hero, [self = Ref(&hero)] {
      if (self) self->OnEquipChanged();
    });
    equipping->OnEquipBeforeChanged.Subscribe(&hero, [self = Ref(&hero)] {
      if (self) self->OnEquipBeforeChanged();
    });
    equipping->OnEquipAfterChanged.Subscribe(&hero, [self = Ref(&hero)] {
      if (self) self->OnEquipAfterChanged();
    });
  }
}

void PlayerLifeCycle::SubscribePowerUps() {
  if (!hero.data) return;
  hero.data->onPowerUpsChanged.Unsubscribe(&hero);
  hero.data->onPowerUpsChanged.Subscribe(
      &hero, [self = Ref(&hero)](PowerUpStatus* old, PowerUpStatus* now, PowerUpSource source) {
        if (self) self->OnPowerUpsChanged(old, now, source);
      });
}

// Reaches the equipment through the present record, so it has to run before data is pointed at
// another one; Init does so through UnsubscribeRecord.
void PlayerLifeCycle::UnsubscribeEquipment() {
  if (!hero.data) return;
  if (const std::shared_ptr<EquippingData>& equipping = hero.data->Equipping()) {
    equipping->OnEquipChanged.Unsubscribe(&hero);
    equipping->OnEquipBeforeChanged.Unsubscribe(&hero);
    equipping->OnEquipAfterChanged.Unsubscribe(&hero);
  }
}

// A record the hero is leaving for another would still call it at every change of the old one.
void PlayerLifeCycle::UnsubscribeRecord() {
  if (!hero.data) return;
  UnsubscribeEquipment();
  hero.data->onPowerUpsChanged.Unsubscribe(&hero);
}

// A summon of a skill that the hero no longer has is no match; it is still this hero's pet.
void PlayerLifeCycle::RestoreSummons() {
  // Entries whose unit is gone are erased first, because the loop below dereferences unit without
  // a check.
  std::erase_if(hero.summons, [](const std::shared_ptr<SummonUnit>& unit) { return !unit || !unit->unit; });
  // The copy keeps each entry alive and the iteration valid even if loading a pet alters the
  // hero's list.
  for (const std::shared_ptr<SummonUnit>& summon : std::vector(hero.summons)) {
    const bool fromSkill = summon->fromSkillActionType == AttackActionType::NormalSkill ||
                           summon->fromSkillActionType == AttackActionType::UltraSkill;
    if (fromSkill && !summon->fromSkill) {
      // An ultra summon asks for the ultra skill. For a normal skill it depends on the hero: a
      // backup hero uses its weapon's skill, any other its normal one.
      const SkillPtr skill =
          summon->fromSkillActionType == AttackActionType::UltraSkill
              ? hero.GetUltraSkill()
              : (hero.IsBackup ? hero.GetWeaponSkillStateAsBackup() : hero.GetNormalSkill());
      if (skill && skill->Data() && skill->Data()->id == summon->fromSkillId) {
        // The link is made in both directions: the skill lists the unit, and the summon holds the
        // skill.
        skill->Summons.push_back(summon->unit);
        summon->fromSkill = skill;
      }
    }
    EnemyEntity& unit = *summon->unit;
    unit.LoadPet(&hero);
    // Asked after LoadPet, which is given the hero. A unit that has some other master does not
    // report its death here.
    if (unit.masterPlayer.Get() == &hero || unit.GetMasterPlayer() == &hero) {
      unit.OnDie.Subscribe(&hero, [self = Ref(&hero)](EnemyEntity& pet) {
        if (self) self->OnSummonDie(pet);
      });
    }
  }
}

// Turns the ids in a saved entry back into live links. The skill is whichever one the hero now
// holds for that action, and an id of zero means no source. The source bullet is looked up among
// the active objects and not in bulletsInfo, so the order in which bullets are restored does not
// matter.
void PlayerAmmunition::RestoreBulletInfo(BulletEntity& bullet, const BulletInfoSaveData& saved) {
  BulletInfo& info = bulletsInfo[&bullet];
  info.bullet = &bullet;
  info.id = saved.id;
  info.createTime = saved.createTime;
  if (saved.fromActionType == AttackActionType::NormalSkill) info.fromSkill = hero.GetNormalSkill();
  if (saved.fromActionType == AttackActionType::UltraSkill) info.fromSkill = hero.GetUltraSkill();
  if (saved.fromEffectId > 0) info.fromEffect = EffectStatus::SavedIDToStatus(saved.fromEffectId);
  if (saved.fromBulletId > 0) {
    if (ObjectsManager* objects = ObjectsManager::Instance())
      info.fromBullet = objects->GetActiveObject<BulletEntity>(saved.fromBulletId);
  }
}

void PlayerLifeCycle::RestoreBullets() {
  ObjectsManager* objects = ObjectsManager::Instance();
  if (!objects) return;
  for (const BulletInfoSaveData& saved : std::vector(hero.data->bulletsInfo)) {
    auto* bullet = objects->GetActiveObject<BulletEntity>(saved.id);
    // A saved bullet that is not among the active objects is passed over.
    if (!bullet) continue;
    hero.ammo->RestoreBulletInfo(*bullet, saved);
    hero.SetBulletCallbacks(*bullet);
    if (auto* follower = bullet->GetViewComponent<FollowPosition>()) {
      // The follow target is a live transform, so a following bullet is tied to this hero's
      // present one and moved to it at once.
      follower->follow = hero.mountedTransform;
      bullet->MoveTo(hero.Position());
    }
    // Thrown weapons and bullets steered by the player are not carried on after loading; they are
    // ended once their record and callbacks are back.
    if (bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon) ||
        bullet->HaveStaticFlag(BulletStaticFlag::PlayerControl)) {
      bullet->DestroyBullet();
    }
    if (bullet->HaveStaticFlag(BulletStaticFlag::ChildOfCaster))
      bullet->SetParent(hero.mountedTransform.Get());
  }
}

// Rewrites the record's bullet list from the live bullets before the base makes the status.
// RestoreBulletInfo reads the same fields back: a bullet fired by a skill whose action is
// UltraSkill is stored with that action and later linked to the hero's ultra skill.
std::shared_ptr<RenderObjectStatus> PlayerEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving) {
  data->bulletsInfo.clear();
  for (const auto& [bullet, info] : ammo->AllBulletsInfo()) {
    BulletInfoSaveData record{.id = info.id, .createTime = info.createTime};
    if (info.fromSkill) {
      record.fromActionType = info.fromSkill->Action;
    } else if (info.fromAttackId > 0) {
      // Asks without creating: saving must not add an attack record for an attack that has none.
      if (AttackRecord attack = GetAttackStatus(info.fromAttackId, /*dontCreate=*/true))
        record.fromActionType = attack->type;
    }
    // Pointers mean nothing after loading, so effect and source bullet are stored as ids.
    record.fromEffectId = EffectStatus::StatusToSavedID(info.fromEffect.Get());
    record.fromBulletId = info.fromBullet ? info.fromBullet->id : 0;
    data->bulletsInfo.push_back(record);
  }
  return RoleEntity::GetSaveStatus(std::move(saving));
}

// Bullets stay behind with the level, so their list is emptied. The base version is named
// outright, because the hero's own GetSaveStatus would fill the list again.
std::shared_ptr<BattleObjectStatus> PlayerEntity::GetAcrossLevelStatus() {
  OnBeforeAcrossLevel();
  data->bulletsInfo.clear();
  return std::dynamic_pointer_cast<BattleObjectStatus>(RoleEntity::GetSaveStatus());
}

void PlayerEntity::OnBeforeAcrossLevel() {
  RoleEntity::OnBeforeAcrossLevel();
  ObjectsManager* objects = ObjectsManager::Instance();
  if (!objects) return;
  for (const std::shared_ptr<SummonUnit>& summon : summons) {
    // Living summons are marked so that they go along with the hero to the next level.
    if (summon && summon->unit) objects->MarkAsAcrossLevelObject(*summon->unit);
  }
}

void PlayerEntity::RealStartLevel() {
  CheckPlayerLight();
  Effects().ProcessEffects(EffectTiming::NewLevel);
}

// A hero outside a skill can trigger a room. During a skill, a dash, a special blink or a skill
// that looks from its start position holds the trigger back.
bool PlayerEntity::CheckCanTriggerRoom() const {
  if (_status != RoleState::Skill || !usingSkill) return true;
  return !(usingSkill->HasAction(SkillActionFlag::Dash) ||
           usingSkill->HasAction(SkillActionFlag::SpecialBlink) ||
           usingSkill->HasFlag(SkillFlag::LookFromStartPos));
}

// The flag changes before OnEquipChanged runs, so a refresh that reads it sees the new state;
// RemoveZombie keeps the same order.
void PlayerEntity::BecomeZombie() {
  isZombie = true;
  OnEquipChanged();
}

void PlayerEntity::RemoveZombie() {
  isZombie = false;
  OnEquipChanged();
}

void PlayerEntity::MountObj(RenderObject& view, bool applyStatus) {
  // The hero's obj is the view as a Player, separate from RenderEntity::obj, and null when the
  // view is of another kind.
  obj = dynamic_cast<Player*>(&view);
  // The object manager mounts a new hero's view as it makes it, before the run has given the hero its
  // record; the role's parts are bound when Init mounts it again.
  if (!lifeCycle->isInitialised) return RenderEntity::MountObj(view, applyStatus);
  RoleEntity::MountObj(view, applyStatus);
}

bool PlayerEntity::IsHide() const { return RoleEntity::IsHide() || (data && data->IsRest()); }

// A hero without a record counts as active; just a resting one does not.
bool PlayerEntity::IsBattleActive() const { return !(data && data->IsRest()); }

// The skeleton's size wins when it is above zero; a size of 0 means none was given, and the base
// decides.
float PlayerEntity::Size() const {
  return skeletonSprite && skeletonSprite->size > 0 ? skeletonSprite->size : RoleEntity::Size();
}

// Whatever still needs the living hero is done before the base destroys it: the smoke of a copy at
// its position, the return of the status display, and the removal from the team list.
void PlayerEntity::DestroyThis(bool immediately) {
  if (IsCopy()) CreateEffectObject({ResType::PrefabSkillEffect, "Smoke"}, Position());
  if (statusUi) {
    lifeCycle->ReturnStatusUi();
  }
  if (RunContext* run = RunContext::Current()) {
    std::erase_if(run->PlayerTeam(), [&](const Ref<RoleEntity>& role) { return role.Get() == this; });
  }
  RoleEntity::DestroyThis(immediately);
}

void PlayerEntity::OnBeforeDestroyed() {
  // Done first, while the record still leads to the equipment whose events must stop calling this
  // hero.
  lifeCycle->UnsubscribeEquipment();
  RoleEntity::OnBeforeDestroyed();
}

}  // namespace game
