/*
 * Builds an enemy around a replaceable view and a saved record, and keeps its stats, side, marks
 * and AI commander in step with both. Init gathers the attack settings before it wires the
 * commander, which takes them over. MountObj then repeats whatever depends on the view: settings,
 * hit areas, live or dead state, tags and layers, aura and sprite. LateInit brings back the state
 * of a loaded game, including links to other objects that were saved as ids. The commander may be
 * absent, so the code checks usingAiCommander before each use.
 */
#include "game/roles/enemy/enemy_entity.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layers.h"
#include "game/ai/boss/boss_entity.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_area.h"
#include "game/combat/attack_setting.h"
#include "game/data/data_manager.h"
#include "game/data/records/role_data.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/attack_trails.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/data/settings/light_setting.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_control.h"
#include "game/foundation/run_session.h"
#include "game/fx/skill_effect_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/role/stuck_avoiding_manager.h"
#include "game/world/manager/fighter_kinds.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using Key = ObjectPropertyKey;

// Stands in as the divisor in ScaleByStrength when there is no monster row or its strength is not
// above 0.
constexpr int kDefaultStrength = 3;
constexpr float kWeaponBackBlend = 0.3f;

// The fraction is dropped, so 15 scaled by 1.5 gives 22. A scale of 0 or less means "no scaling",
// which is what the default arguments of InitMonster rely on.
int Scaled(int value, float scale) { return scale > 0 ? TruncateToInt(value * scale) : value; }

// Without level settings, or without an entry for this id, the answer is 1, which leaves a stat as
// it is.
float LevelMultiplier(LevelSettingID id) {
  const std::shared_ptr<LevelBasicSetting>& basic = RunSession::Current().LevelBasicSettings();
  const LevelSettingElement* element = basic ? basic->dict.Find(id) : nullptr;
  return element ? element->floatValue : 1;
}

// The layer comes in by name and is turned into its index here, so the name must be one that
// Layers knows.
void Label(SceneObject& object, const std::string& tag, const std::string& layer) {
  object.tag = tag;
  object.SetLayer(Layers::IndexOf(layer));
}

}  // namespace

ENGINE_DESCRIBE(EnemyEntity) { type.Base<RoleEntity>(); }

// A fight walks past a great many of these.
[[maybe_unused]] const bool kToldAsFighter =
    FighterKinds::Add(typeid(EnemyEntity), [](const RenderEntity* entity) -> const BattleEntity* {
      // The cast has no run-time check. It holds because the function is registered under the
      // typeid of this very class.
      return static_cast<const EnemyEntity*>(entity);
    });

// The record exists from construction on, because StatusData dereferences it without a null check.
// The call is qualified since virtual dispatch in a constructor would not reach a subclass's
// override anyway.
EnemyEntity::EnemyEntity() {
  ObjectType = RenderObjectType::Enemy;
  statusData = EnemyEntity::CreateStatusData();
}

EnemyEntity::~EnemyEntity() = default;

// The order matters: CheckAttackSettings has to fill the list before InitCommander hands it to the
// new commander. The view may still be the prefab's instance here, as nothing needs to be mounted
// yet.
void EnemyEntity::Init(const RenderObjectStatus* loadingStatus) {
  const Enemy& view = Deref(GetObjOrPrefabInstance<Enemy>());
  team = view.team;
  RoleEntity::Init(loadingStatus);
  CheckAttackSettings();
  InitCommander();
  if (HaveStaticFlag(ObjectStaticFlag::PlayerTeam)) {
    team = Team::Player;
    ObjectType = RenderObjectType::PlayerPet;
  }
  if (view.attackTrailsData) SetAttackTrailsData(view.attackTrailsData.Get());
}

// Clones the template's commander at most once and makes it the acting one, unless another
// commander has been set already. In that case usingAiCommander stays null and just the callbacks
// are installed. Those capture a bare `this`, so the commander must not call them after the enemy
// is gone.
void EnemyEntity::InitCommander() {
  if (!aiCommander && PrefabInstance().aiCommander) aiCommander = PrefabInstance().aiCommander->Clone();
  if (!commander && aiCommander) {
    commander = usingAiCommander = aiCommander.get();
    aiCommander->role = this;
    aiCommander->enemy = this;
    aiCommander->GetMasterPlayer = [this] { return GetMasterPlayer(); };
    aiCommander->attackSettings = attackSettings;
  }
  if (!commander) return;
  commander->SetCallbacks({
      .sprite = GetSpriteController(),
      .SetAttackColliderEnable = [this](bool enable) { SetAttackColliderEnable(enable); },
      .SetScale = [this](Vec3 scale) { SetScale(scale); },
      .GetMaxMoveSpeed = [this] { return GetMaxMoveSpeed(); },
      .GetIsRangeAttack = [this] { return GetIsRangeAttack(); },
      .GetIsRangeAttackIgnoreWall = [this] { return GetIsRangeAttackIgnoreWall(); },
      .GetCurentVelocity = [this] { return GetVelocity(); },
      .SetRoleStatus = [this](RoleState state) { SetRoleStatus(state); },
      .GetRoleStatus = [this] { return GetStatus(); },
      .OnHide = [this](ShowPart parts) { Hide(parts); },
      .OnShow = [this](ShowPart parts) { Show(parts); },
      .UseSkill = [this](int skillId) { UseSKill(skillId); },
  });
}

// A restored enemy takes its side from the record, a new one starts as Team::Enemy. The commander
// is given its saved state first, and the record then takes back the commander's own status data,
// so that both refer to what the commander really uses.
void EnemyEntity::LateInit(const RenderObjectStatus* loadingStatus) {
  EnemyStatusData& record = StatusData();
  const bool restored = IsRestoredFrom(loadingStatus);
  team = restored ? record.team : Team::Enemy;
  if (usingAiCommander) {
    usingAiCommander->InitStatuses(record.aiStatusData);
    record.aiStatusData = usingAiCommander->GetStatusData();
  }
  if (restored) LateLoadStatusData(record);
  // A ghost is saved as an id. Ids of 0 or less mean that there is none, and the ghost must
  // already be active to be found.
  if (record.ghostId > 0) ghost = ObjectsManager::Instance()->GetActiveObject<EnemyEntity>(record.ghostId);
  GetSpeedController().SetAvoidEnemy(true);
}

// The settings point into their view, so they are taken anew from each. What an elite has gained stays.
void EnemyEntity::CheckAttackSettings() {
  const auto& fromView = PrefabInstance().attackSettings;
  // The list grows but never shrinks. With 5 entries held and 3 in the view, entries 0 to 2 are
  // replaced and 3 and 4 are kept.
  if (attackSettings.size() < fromView.size()) attackSettings.resize(fromView.size());
  for (size_t index = 0; index < fromView.size(); ++index) {
    const AttackSetting& setting = *fromView[index];
    attackSettings[index] = fromView[index];
    // These flags are only ever switched on here, so an ability found in one view stays set after
    // a change of view.
    isRangeAttackIgnoreWall |= setting.isIgnoreWall;
    haveRangedAttack |= setting.type == AttackType::Shoot;
    haveNearAttack |= setting.type == AttackType::Attack;
  }
  // Hands the list over again, or the commander would go on with settings taken from the previous
  // view. On the first call from Init there is no commander yet, and InitCommander does it
  // instead.
  if (usingAiCommander) usingAiCommander->attackSettings = attackSettings;
}

// Runs again for each new view. InitHitAreas must come before SetTeam, which labels the areas it
// adds, and the live or dead state is settled before CheckEliteEffect, which gives no aura to the
// dead. The commander comes last, when the sprite and the side are in place.
void EnemyEntity::MountObj(RenderObject& view, bool applyStatus) {
  RoleEntity::MountObj(view, applyStatus);
  CheckAttackSettings();
  InitAfterSkeleton();
  InitHitAreas();
  IsDead() ? SetAsDead(/*immediately=*/true) : SetAsLive();
  SetTeam(team);
  CheckEliteEffect();
  if (usingAiCommander) usingAiCommander->sprite = GetSpriteController();
  if (commander) commander->Init(mountedSceneObject, team);
}

// Every trigger below the root is a weapon, unless it is there to be hit.
void EnemyEntity::InitHitAreas() {
  // Skipped are solid colliders, the root, objects with "Defend" in their name, the hurt areas,
  // and colliders that belong to another entity hanging under this view. GetOrAddComponent keeps a
  // second mount of the same view from adding a second area.
  for (Collider* collider : GetViewComponentsInChildren<Collider>(/*includeInactive=*/true)) {
    SceneObject& object = collider->Object();
    if (!collider->isTrigger || mountedSceneObject == &object || Contains(object.name, "Defend") ||
        HasPart(Key::GoHurtArea, collider) || FindEntityInParent(collider) != this) {
      continue;
    }
    object.GetOrAddComponent<AttackArea>();
  }
  for (AttackArea* area : OwnHitAreas()) {
    // The handler holds a Ref and not a bare pointer, because an area can report a hit when its
    // enemy is gone or unmounted. Such a hit passes without effect.
    area->OnHitCollider = [self = Ref(this)](AttackArea& from, Collider& other) {
      return self && self->IsMounted() ? self->OnAttackHitCollider(from, other) : DamageResult::Pass;
    };
  }
}

// Held bullets and trails hang under its view too, with areas of their own.
std::vector<AttackArea*> EnemyEntity::OwnHitAreas() const {
  std::vector<AttackArea*> areas = GetViewComponentsInChildren<AttackArea>(/*includeInactive=*/true);
  std::erase_if(areas, [&](const AttackArea* area) { return FindEntityInParent(area) != this; });
  return areas;
}

// A null collider belongs to no part, so callers need not check for it.
bool EnemyEntity::HasPart(Key key, const Collider* collider) const {
  return collider && std::ranges::count(GetPropertyGameObjects(key), Ref(&collider->Object())) > 0;
}

void EnemyEntity::UnMountObj(bool saveData) {
  RoleEntity::UnMountObj(saveData);
  RevokeHpUI();
}

void EnemyEntity::OnStart() {
  RoleEntity::OnStart();
  ShowMonsterLiveEffects(!IsDead());
}

// The dead are not reported to the run controller, neither here nor in OnDeactivated, so a corpse
// coming into or going out of activity does not disturb it.
void EnemyEntity::OnActivated() {
  if (RunControl* controller = RunControl::Current(); controller && !IsDead())
    controller->OnEnemyEnable(this);
}

void EnemyEntity::OnDeactivated() {
  if (IsDead()) return;
  if (RunControl* controller = RunControl::Current()) controller->OnEnemyDisable(this);
  if (usingAiCommander) usingAiCommander->OnDisable();
}

void EnemyEntity::DestroyThis(bool immediately) {
  RevokeHpUI();
  RoleEntity::DestroyThis(immediately);
}

// Pooling has to wait until nothing is in progress: a corpse must have stopped moving, a living
// enemy must be idle, walking or asleep, and a thrown weapon must be back. The base class has the
// last word.
bool EnemyEntity::PoolObjectOutOfView() const {
  const RoleState state = GetStatus();
  const bool atRest = IsDead()
                          ? StatusData().isDeadMoveEnd
                          : state == RoleState::Idle || state == RoleState::Walk || state == RoleState::Sleep;
  return atRest && !IsWeaponThrowOut() && RoleEntity::PoolObjectOutOfView();
}

// StatusData and GetEnemyStatusData cast to EnemyStatusData unchecked, so a subclass that
// overrides this must return that type or one derived from it.
std::shared_ptr<BattleObjectStatusData> EnemyEntity::CreateStatusData() const {
  return std::make_shared<EnemyStatusData>();
}

std::shared_ptr<EnemyStatusData> EnemyEntity::GetEnemyStatusData() const {
  return std::static_pointer_cast<EnemyStatusData>(statusData);
}

std::shared_ptr<RenderObjectStatus> EnemyEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving) {
  if (usingAiCommander) usingAiCommander->DebugCheckSkillHintExist();
  return RoleEntity::GetSaveStatus(std::move(saving));
}

void EnemyEntity::InitStatusData() {
  data = std::make_shared<RoleData>();
  RoleEntity::InitStatusData();
}

// A record without role data gets a fresh one, shared by `data` and the record, so later changes
// to the stats reach both. An unknown monster id leaves monsterData as it was, which is null for a
// new enemy.
void EnemyEntity::LoadStatusData(std::shared_ptr<BattleObjectStatusData> record) {
  RoleEntity::LoadStatusData(std::move(record));
  if (!data) data = StatusData().roleData = std::make_shared<RoleData>();
  const auto& monsters = DataManager::Instance().monsters;
  if (const auto row = monsters.find(StatusData().monsterId); row != monsters.end())
    monsterData = row->second;
}

// The master is found by its saved id among the active objects, so the hero has to be active by
// the time this runs.
void EnemyEntity::LateLoadStatusData(const BattleObjectStatusData& record) {
  RoleEntity::LateLoadStatusData(record);
  const EliteEnhanceSetting* elites = DataManager::Instance().eliteSetting;
  if (elites && IsElite()) elites->EnhanceOnLoadGame(*this, {});
  SetMaster(ObjectsManager::Instance()->GetActiveObject<PlayerEntity>(StatusData().id_masterPlayer));
}

// Writes the live master reference back as an id, the form that LateLoadStatusData reads, and lets
// the commander bring its own data up to date.
std::shared_ptr<BattleObjectStatusData> EnemyEntity::GetStatusData() {
  const auto record = RoleEntity::GetStatusData();
  StatusData().id_masterPlayer = ObjectsManager::ObjectToSavedID(masterPlayer);
  if (usingAiCommander) usingAiCommander->OnSavingData();
  return record;
}

void EnemyEntity::InitPassiveController(const IPassiveControllerData* savedData) {
  RoleEntity::InitPassiveController(savedData);
  // The engine that it has before its first mount is replaced by that mount.
  if (!IsMounted()) return;
  for (int effect : PrefabInstance().initAddingEffects) AddEffect(effect);
}

// Answers null when the template names no known row, and InitStats passes that on.
const FreezeData* EnemyEntity::TemplateFreezeData() const {
  const auto& rows = DataManager::Instance().freezeDatas;
  const auto row = rows.find(PrefabInstance().freezeTemplate);
  return row == rows.end() ? nullptr : row->second;
}

// The resistance arrives in percent and is stored as a fraction: 30 becomes 0.3. The divisor is a
// float because an integer division would give 0 for anything below 100. Move speed is read from
// the view's properties, not from the monster row.
void EnemyEntity::InitStats(int hp, int attack, int defence, const FreezeData* freeze,
                            int resistMagicPercent) {
  data->Init(hp, attack, GetPropertyFloat(Key::MoveSpeed), defence, /*attackRate=*/1, freeze,
             resistMagicPercent / 100.f);
}

// Row values below 1 count as unset and fall back to the template's. With a row hp of 0, a
// template hp of 40 and a scale of 1.5, the enemy gets 60. Without a row it has no defence or
// magic resistance, takes the template's freeze data, and keeps its recorded monster id.
void EnemyEntity::InitMonster(const MonsterData* row, float hpScale, float atkScale) {
  monsterData = row;
  const int hp = Scaled(row && row->hp >= 1 ? row->hp : DefaultHp(), hpScale);
  const int attack = Scaled(row && row->attack >= 1 ? row->attack : DefaultAtk(), atkScale);
  if (!row) return InitStats(hp, attack, 0, TemplateFreezeData(), 0);
  StatusData().monsterId = row->id;
  InitStats(hp, attack, row->defence, row->freezeData, row->resistMagic);
}

void EnemyEntity::LateInitMonster() {
  if (usingAiCommander) usingAiCommander->LateInitByMonster();
}

void EnemyEntity::ScaleByStrength(float strength, bool heal) {
  // The factor is relative to the row's own strength: a row of 4 asked for 6 gives 1.5. Without a
  // usable row strength, 6 gives 6 / 3 = 2.
  const float scale =
      strength / (monsterData && monsterData->strength > 0 ? monsterData->strength : kDefaultStrength);
  LogInfo("{} ScaleByStrength scale {} {} {}", ToString(), scale, HpMax(), Attack());
  data->Scale(2 * scale, scale, heal);
  LogInfo("{} ScaleByStrength scale to {} {}", ToString(), HpMax(), Attack());
}

// Replaces the stats outright instead of adding to them, so it has to follow InitMonster, whose
// values and scales it discards. Without elite data the stats stay as they are.
void EnemyEntity::SetAttrAsElite(const MonsterEliteData* eliteData) {
  if (!eliteData) return;
  InitStats(Scaled(eliteData->hp, LevelMultiplier(LevelSettingID::EnemyHpMult)),
            Scaled(eliteData->attack, LevelMultiplier(LevelSettingID::EnemyAtkMult)), eliteData->defence,
            eliteData->freezeData, eliteData->resistMagic);
}

void EnemyEntity::SetAsElite() {
  // The flag has to be set before CheckEliteEffect at the end, which does nothing for an enemy
  // that is not elite. If no view is mounted yet, MountObj makes the aura later.
  AddDynamicFlag(ObjectDynamicFlag::Elite);
  SetPoolLevel(PoolLevel::None);
  SetNameSuffix("Elite");
  if (!HaveProperty(Key::DontSetEliteCd)) {
    for (const std::shared_ptr<AttackSetting>& setting : PrefabInstance().attackSettings) {
      if (setting->type == AttackType::Attack || setting->type == AttackType::Shoot) setting->cd = 0;
    }
  }
  if (usingAiCommander) usingAiCommander->SetAsElite();
  CheckEliteEffect();
}

// The aura is made for the view and never saved, so a restored elite has exactly one.
void EnemyEntity::CheckEliteEffect() {
  if (!IsElite() || IsDead() || !IsMounted() || (eliteEffect && !eliteEffect->IsTrash())) return;
  eliteEffect = GetEntity<SkillEffectEntity>(ObjectsManager::Instance()->CreateObject(
      ResType::PrefabSkillEffect, "EliteBlackEffect", Position(), {.subOfObj = this}));
  // Kept out of the save because MountObj makes a new one after loading; a saved aura would come
  // back as a second.
  if (eliteEffect) eliteEffect->DontSaveSelf = true;
}

void EnemyEntity::SetAsTrigger() {
  // TriggerEnemy is also what ShouldBeInTriggerRoom tests, so these enemies get the finer wall
  // check in RequestAvoidStuckingInWall.
  AddDynamicFlag(ObjectDynamicFlag::TriggerEnemy | ObjectDynamicFlag::DieFadeOut);
  SetPoolLevel(PoolLevel::Trash);
}

void EnemyEntity::SetAsCopy() {
  StatusData().isCopy = true;
  if (usingAiCommander) usingAiCommander->SetAsCopyRole();
}

// The side is recorded and passed to the commander even without a view; MountObj calls this again
// to label the new one. For the side "Enemy" the body is tagged "Enemy" on layer "EnemyBlock",
// hurt areas go on "EnemyTrigger" and weapons on "EnemyAttack". Other teams than Player and Enemy
// get no labels.
void EnemyEntity::SetTeam(Team value) {
  team = value;
  if (usingAiCommander) usingAiCommander->SetTeam(value);
  if (!IsMounted() || (team != Team::Player && team != Team::Enemy)) return;

  const std::string side = EnumText(team);
  Label(*mountedSceneObject, side, side + "Block");
  for (SceneObject* area : GetPropertyGameObjects(Key::GoHurtArea)) {
    if (area) Label(*area, side, side + "Trigger");
  }
  for (const AttackArea* area : OwnHitAreas()) Label(area->Object(), side + "Attack", side + "Attack");
}

void EnemyEntity::CheckEnemyLight() {
  if (!IsMounted()) return;
  const LightSetting& setting = GameFunctions::GetLightSetting();
  // A reference into the view, so a light made here stays with that view and is found again on the
  // next call. It is created only when it must shine, and is switched off, not destroyed, when the
  // enemy dies or the setting is off.
  Ref<SpriteRenderer>& light = PrefabInstance().roleLightSprite;
  const bool lit = setting.useEnemyLight && !IsDead();
  if (lit && !light) {
    const SceneObject* made = ResourceManager::CreateFromPrefab(
        PrefabInfo(ResType::PrefabOtherEffect, "RoleLight"), Position(), false, {}, mountedTransform);
    light = made ? made->GetComponentInChildren<SpriteRenderer>() : nullptr;
  }
  if (!light) return;
  light->Object().SetActive(lit);
  light->color = setting.enemyLight;
  light->size = Vec2(setting.enemyLightSize * Size());
}

void EnemyEntity::SetNetwork() {
  // The enemy and its commander share one syncer. Without a commander the enemy keeps the syncer,
  // and no BeHurt handler is installed.
  multiplayer = std::make_shared<MultiplayerRoleSyncer>(id);
  if (!usingAiCommander) return;
  usingAiCommander->multiplayer = multiplayer;
  usingAiCommander->BeHurt = [this](SceneObject* attacker, int damage, float freezeTime, int freezeLevel,
                                    bool, Vec2) { BeHurt(attacker, damage, freezeTime, freezeLevel); };
}

bool EnemyEntity::IsNetworkSlave() const { return usingAiCommander && usingAiCommander->IsNetworkSlave(); }

void EnemyEntity::BeHurt(SceneObject* attacker, int damage, float freezeTime, int freezeLevel) {
  // The qualified call goes past this class's own TakeDamage override, so a reported hurt is not
  // put through its handling of hits a second time. The bar is therefore shown by hand.
  RoleEntity::TakeDamage(damage,
                         {.freezeTime = freezeTime, .freezeLevel = freezeLevel, .attacker = attacker});
  ShowHpUI();
}

float EnemyEntity::Size() const { return PrefabInstance().Radius(); }

void EnemyEntity::SetRoleStatus(RoleState state) {
  StatusData().roleStatus = state;
  // Each entry into Attack starts a new blow, so the mark left by the previous one is cleared.
  if (state == RoleState::Attack) StatusData().isAttackOut = false;
}

// The longest range among the settings, or 0 when there are none.
float EnemyEntity::GetAttackRange() const {
  float range = 0;
  for (const auto& setting : attackSettings) range = std::max(range, setting->range);
  return range;
}

bool EnemyEntity::IsCounteringAttack() const {
  return usingAiCommander && usingAiCommander->Status() == AIState::DefendParry;
}

void EnemyEntity::RequestAvoidStuckingInWall() {
  StuckAvoidingManager* checker = StuckAvoidingManager::Instance();
  // A corpse is still checked while it moves and dropped from the check once it rests. Enemies
  // that belong on a wall or can pass through one are never checked.
  if (!checker || (IsDead() && StatusData().isDeadMoveEnd) || HaveStaticFlag(ObjectStaticFlag::OnWall) ||
      CanGoThroughWall()) {
    return;
  }
  // The level cannot be finished while one of these is lost in a wall.
  const bool vital = IsElite() || ShouldBeInTriggerRoom() || dynamic_cast<const BossEntity*>(this);
  checker->RequestCheckStuckEveryFrame(*this, vital ? CheckLevel::Ray : CheckLevel::Tile);
}

void EnemyEntity::SetIsWeaponThrowOut(bool value) {
  // Without this test, a repeated call would start the animation or its blend back once more.
  if (value == IsWeaponThrowOut()) return;
  if (value) {
    PlayAnimation(ObjectAnimation::NoWeapon);
    AddDynamicFlag(ObjectDynamicFlag::WeaponOut);
  } else {
    ClearAnimation(ObjectAnimation::NoWeapon, kWeaponBackBlend);
    RemoveDynamicFlag(ObjectDynamicFlag::WeaponOut);
  }
}

}  // namespace game
