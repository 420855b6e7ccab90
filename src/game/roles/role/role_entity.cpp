/*
 * Ties a role's prefab view, saved status, effects and speed controller together over its life.
 * InitStatusData or LoadStatusData links the role data with the status record and binds the
 * controller, and MountObj and UnMountObj hand the view's physics body to that controller and take
 * it back. Each frame and fixed step then drives recovery, turning and motion unless the role is
 * paused. Properties are read from the prefab, except scene objects, which come from the role's
 * own view and may cause it to be mounted. The rest covers control resistance, visibility, damage
 * and death.
 */
#include "game/roles/role/role_entity.h"

#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "game/data/records/role_data.h"
#include "game/effects/passive_controller.h"
#include "game/effects/summon_unit.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

using Key = ObjectPropertyKey;

// Nothing else may turn a corpse from its slide in the step of its death.
constexpr int kDeathPushPriority = 10;

template <class Value>
std::optional<Value> Lookup(const RoleController::Table<Value>& table, Key key) {
  const Value* value = table.Find(key);
  return value ? std::optional(*value) : std::nullopt;
}

template <class Value>
const std::vector<Value>& ListOf(const RoleController::Table<std::vector<Value>>* table, Key key) {
  // Static, so a missing table or key still gives a reference that stays valid.
  static const std::vector<Value> none;
  const std::vector<Value>* list = table ? table->Find(key) : nullptr;
  return list ? *list : none;
}

}  // namespace

ENGINE_DESCRIBE(RoleEntity) { type.Base<BattleEntity>(); }

// During construction a virtual call would not reach a subclass, and the qualified name makes that
// plain.
RoleEntity::RoleEntity() { statusData = RoleEntity::CreateStatusData(); }
RoleEntity::~RoleEntity() = default;

void RoleEntity::Init(const RenderObjectStatus* loadingStatus) {
  // Properties are read through PrefabInstance all over this class, so a prefab without a
  // RoleController is refused before the base sets anything up.
  if (!GetObjOrPrefabInstance<RoleController>()) throw std::logic_error(ToString() + " has no role view");
  BattleEntity::Init(loadingStatus);
  AfterSetPosition();
}

void RoleEntity::MountObj(RenderObject& view, bool applyStatus) {
  BattleEntity::MountObj(view, applyStatus);
  if (IsStarted()) RestoreSprite();
  if (const auto* circle = GetViewComponent<CircleCollider>()) {
    SetSize(circle->Radius());
    SetBlockSize(Size());
  }
  GetSpeedController().SetPhysicsBody(PhysicsBody());
  walkHints[1] = &GetSpeedController();
  walkHints[2] = PhysicsBody() ? PhysicsBody()->MotionFields() : nullptr;
  // Applies the parts recorded as hidden in the status to the new view.
  CheckShowPart();
  ClearBlockList();
}

void RoleEntity::UnMountObj(bool saveData) {
  // This and the release of the body come before the base call, which gives up the view they
  // depend on.
  ClearEffectsCreatedByAnimation(0, CurrentAnimation());
  GetSpeedController().SetPhysicsBody(nullptr);
  BattleEntity::UnMountObj(saveData);
}

void RoleEntity::OnBeforeDestroyed() {
  // Its trails hang on the view, which is about to serve another role.
  if (IsMounted()) EndMainTrails();
  // The controller lives in the status record and can outlast the view, so it must not keep the
  // view's body. It is null if no status was ever bound.
  if (StatusData().speedController) GetSpeedController().SetPhysicsBody(nullptr);
  BattleEntity::OnBeforeDestroyed();
}

void RoleEntity::FrameUpdate() {
  if (std::exchange(isFirstUpdate, false)) FirstUpdate();
  // Has to run before the pause check; after it, a timed pause would never count down to its end.
  UpdateIgnoringSelfPause();
  if (IsPause()) return;
  BattleEntity::FrameUpdate();
  if (!IsMounted()) return;  // An effect has ended it.
  CheckHurtRecover();
  CheckBeenDragRecover();
  CheckTurnAngleAnimationToFace();
  CheckTurnAngleAnimationToWalk();
  CheckPassiveIcons();
}

void RoleEntity::FixedStepUpdate() {
  if (IsPause()) return;
  // The turn goes first, so that the controller steps with the heading DoRotate has just reported.
  DoRotate();
  GetSpeedController().OnFixedStep();
  CheckTouchingStatuses();
  TryRecordPassedPos();
  RequestAvoidStuckingInWall();
  if (isInKnockBack) TrackKnockBack();
}

void RoleEntity::LateFrameUpdate() {
  BattleEntity::LateFrameUpdate();
  ObjectSprite* sprite = GetSpriteController();
  if (!sprite) return;
  if (!IsDead()) sprite->UpdateShadow();
  // Show raises this flag. It is served once, and it stays raised while there is no sprite.
  if (std::exchange(toManuallyUpdateSprite, false)) sprite->ManuallyUpdate();
}

void RoleEntity::UpdateIgnoringSelfPause() {
  // A pause without a duration is not counted down and lasts until ResumeObject is called. With
  // 0.01 left and a frame of 0.016 the role resumes in this frame, and FrameUpdate carries on with
  // it.
  const float left = IsPause() ? GetStatusFloat(ObjectStatusKey::PauseDuration) : 0;
  if (left <= 0) return;
  SetStatusFloat(ObjectStatusKey::PauseDuration, left - Clock::DeltaTime());
  if (left <= Clock::DeltaTime()) ResumeObject();
}

void RoleEntity::SetInGameTimeScale(float scale) {
  BattleEntity::SetInGameTimeScale(scale);
  if (StatusData().speedController) GetSpeedController().SetTimeScale(scale);
}

void RoleEntity::PauseObject() {
  BattleEntity::PauseObject();
  GetSpeedController().Active = false;
}

void RoleEntity::ResumeObject() {
  BattleEntity::ResumeObject();
  GetSpeedController().Active = true;
}

std::shared_ptr<BattleObjectStatusData> RoleEntity::CreateStatusData() const {
  return std::make_shared<RoleControllerStatusData>();
}

void RoleEntity::InitStatusData() {
  BattleEntity::InitStatusData();
  // A new status takes the role's data; LoadStatusData goes the other way and takes the data from
  // the record.
  StatusData().roleData = data;
  BindSpeedController();
  InitPassiveController(nullptr);
}

void RoleEntity::LoadStatusData(std::shared_ptr<BattleObjectStatusData> record) {
  BattleEntity::LoadStatusData(std::move(record));
  data = StatusData().roleData;
  BindSpeedController();
}

void RoleEntity::BindSpeedController() {
  std::shared_ptr<SpeedController>& controller = StatusData().speedController;
  // A loaded record brings its own controller, which is kept; Init below gives it this role's body
  // and callbacks.
  if (!controller) controller = std::make_shared<SpeedController>();
  // A saved record shares the controller, and may outlive this role.
  const Ref self(this);
  controller->Init(
      PhysicsBody(), PrefabInstance().propertyFloat, [self] { return self->IsInRecovery(); },
      [self] { return self->CanMove(); },
      [self](Vec2 direction) { self->OnSpeedControllerFaceDirection(direction); },
      [self] { return self->GetMaxMoveSpeed(); });
}

void RoleEntity::LateLoadStatusData(const BattleObjectStatusData&) {
  // LoadStatusData may have put another data object in place, so an existing engine is initialised
  // with the current one.
  if (PassiveController* engine = GetPassiveController()) engine->Init(*this, data);
  summons.clear();
  currentSummonUnit = nullptr;
  for (int index = 0; const SummonUnitData& record : StatusData().summons) {
    const std::shared_ptr<SummonUnit> unit = SummonUnit::FromData(record);
    if (unit) summons.push_back(unit);
    // The index counts records, even those that yield no unit, because currentSummonIndex refers
    // to the record list. If the current record yields none, currentSummonUnit ends up null.
    if (index++ == StatusData().currentSummonIndex) currentSummonUnit = unit;
  }
}

std::shared_ptr<BattleObjectStatusData> RoleEntity::GetStatusData() {
  RoleControllerStatusData& record = StatusData();
  record.summons.clear();
  for (const std::shared_ptr<SummonUnit>& unit : summons) {
    if (const auto exported = unit->ExportData()) record.summons.push_back(*exported);
  }
  // Units that export nothing are left out, so the position is looked up by id in the exported
  // list and not taken from summons. If the first of three is left out and the third is current,
  // the index is 1; without a match it is -1.
  const int currentId =
      currentSummonUnit && currentSummonUnit->unit ? currentSummonUnit->unit->id : kNoObjectId;
  const auto current = std::ranges::find(record.summons, currentId, &SummonUnitData::id_unit);
  record.currentSummonIndex =
      current == record.summons.end() ? -1 : static_cast<int>(current - record.summons.begin());
  return BattleEntity::GetStatusData();
}

PassiveController* RoleEntity::GetPassiveController() const {
  // The cast relies on the installed controller being a PassiveController, which
  // InstallPassiveController ensures by its parameter type. Installing another kind directly
  // through SetPassiveController would break it.
  return static_cast<PassiveController*>(BattleEntity::GetPassiveController());
}

void RoleEntity::InitPassiveController(const IPassiveControllerData* savedData) {
  auto engine = std::make_unique<PassiveController>();
  engine->Init(*this, data);
  InstallPassiveController(std::move(engine), savedData);
}

void RoleEntity::InstallPassiveController(std::unique_ptr<PassiveController> made,
                                          const IPassiveControllerData* savedData) {
  // Taken before the move below, which leaves made empty.
  PassiveController& engine = *made;
  SetPassiveController(std::move(made));
  // A plain pointer; ownership has gone to SetPassiveController.
  if (data) data->rolePassiveController = &engine;
  // Both callbacks are set before ImportData, so they are in place when saved effects come in.
  // Saved data that is null or of another type is ignored.
  engine.OnEffectAdding = [this](EffectStatus& status) { OnEffectAdding(status); };
  engine.OnEffectRemoving = [this](EffectStatus& status) { OnEffectRemoving(status); };
  if (const auto* saved = dynamic_cast<const RolePassiveControllerData*>(savedData))
    engine.ImportData(*saved);
}

void RoleEntity::AddPassive(const EffectDataNew* effect, int level) {
  CheckPassiveController().AddEffectSimple(effect, level);
}

void RoleEntity::RemoveAllNegativeEffects() {
  if (PassiveController* engine = GetPassiveController()) engine->RemoveAllNegativeEffects();
}

void RoleEntity::AddSummon(std::shared_ptr<SummonUnit> unit) {
  // Null units and units already in the list are dropped.
  if (unit && std::ranges::count(summons, unit) == 0) summons.push_back(std::move(unit));
}

bool RoleEntity::CanGoThroughWall() const { return PrefabInstance().alwaysMove; }

bool RoleEntity::HaveProperty(Key key) const {
  const RoleController& view = PrefabInstance();
  // The float table is not consulted: a key stored only in propertyFloat gives false here and has
  // to be asked for with TryGetPropertyFloat.
  return view.propertyInt.contains(key) || view.propertyGameObject.contains(key) ||
         view.propertyAssetReference.contains(key);
}

std::optional<int> RoleEntity::TryGetPropertyInt(Key key) const {
  return Lookup(PrefabInstance().propertyInt, key);
}

std::optional<float> RoleEntity::TryGetPropertyFloat(Key key) const {
  return Lookup(PrefabInstance().propertyFloat, key);
}

int RoleEntity::GetPropertyInt(ObjectPropertyKey key) const {
  // An absent key cannot be told from a stored value equal to the fallback; use TryGetPropertyInt
  // where the difference matters.
  return PrefabInstance().propertyInt.GetOr(key);
}

float RoleEntity::GetPropertyFloat(ObjectPropertyKey key) const {
  return PrefabInstance().propertyFloat.GetOr(key);
}

const RoleController::Table<std::vector<Ref<SceneObject>>>& RoleEntity::PrefabPropertyGameObject() const {
  return PrefabInstance().propertyGameObject;
}

const RoleEntity::SceneObjects& RoleEntity::GetPropertyGameObjects(Key key) const {
  // This const call can mount the role: one that is started, managed and without a view gets its
  // view back, but only if the prefab lists the key. Asking for a key the prefab lacks returns an
  // empty list and mounts nothing.
  const bool isStored = IsManaged && Phase == RenderObjectPhase::Started && !IsMounted();
  if (isStored && PrefabPropertyGameObject().contains(key)) const_cast<RoleEntity*>(this)->EnsureMounted();
  const auto* view = static_cast<const RoleController*>(OwnView());
  if (!view && !IsStarted()) {
    LogError("CreateEntity在初始化中调用了propertyGameObject");
    // Before the start the prefab stands in for the missing view, so these are the prefab's
    // objects and not the role's own.
    view = &PrefabInstance();
  }
  return ListOf(view ? &view->propertyGameObject : nullptr, key);
}

SceneObject* RoleEntity::GetPropertyGameObject(Key key) const {
  const SceneObjects& objects = GetPropertyGameObjects(key);
  return objects.empty() ? nullptr : objects.front().Get();
}

bool RoleEntity::TryGetPropertyGameObject(Key key, SceneObject*& object) const {
  const SceneObjects& objects = GetPropertyGameObjects(key);
  object = objects.empty() ? nullptr : objects.front().Get();
  // True means that the key has entries; object can still be null if the first entry refers to
  // nothing.
  return !objects.empty();
}

const std::vector<AssetRef<Template>>& RoleEntity::GetPropertyAssetReferences(Key key) const {
  return ListOf(&PrefabInstance().propertyAssetReference, key);
}

AssetRef<Template> RoleEntity::GetPropertyAssetReference(Key key) const {
  const auto& assets = GetPropertyAssetReferences(key);
  return assets.empty() ? AssetRef<Template>() : assets.front();
}

int RoleEntity::Hp() const { return Deref(data).Hp(); }
int RoleEntity::HpMax() const { return Deref(data).HpMax(); }
int RoleEntity::Attack() const { return Deref(data).Attack(); }

void RoleEntity::SetHp(int value) {
  if (data) data->SetHp(value);
}

void RoleEntity::SetHpMax(int value) {
  if (data) data->SetHpMax(value);
}

void RoleEntity::RecoverHp(int amount, bool /*showRecoverEffect*/) {
  const int before = Hp();
  data->RecoverHp(amount);
  // The text shows the real gain, not the amount asked for: going from 95 to 100 shows +5 even for
  // an amount of 20.
  if (Hp() > before) {
    OnFightFeedback(
        FloatTextNotice{fmt::format("+{}", Hp() - before), FloatTextStyle::RecoverHp, Position2D()});
  }
}

void RoleEntity::RecoverMp(float amount, bool /*dontShowNumber*/, bool /*showRecoverEffect*/) {
  // The fraction is lost: 2.9 adds 2, and amounts below 1 add nothing.
  SetMp(Mp() + TruncateToInt(amount));
}

bool RoleEntity::IsInvinciblePass() const {
  return HaveDynamicFlag(ObjectDynamicFlag::InvinciblePass) || HaveDynamicFlag(ObjectDynamicFlag::Hide) ||
         IsDead();
}

void RoleEntity::AddDynamicFlag(ObjectDynamicFlag flags) {
  if (HasAnyFlag(flags, ObjectDynamicFlag::IgnoreRoleBlock)) ClearBlockList();
  BattleEntity::AddDynamicFlag(flags);
}

bool RoleEntity::IsInStun() const {
  return isBeingDrag || isCatched || HaveEffect(EffectTypeNew::Stun) || HaveEffect(EffectTypeNew::Frozen);
}

bool RoleEntity::IsInRecovery() const {
  // The qualified call keeps to this class's IsInStun even if a subclass overrides it.
  return IsDead() || RoleEntity::IsInStun() || HaveEffect(EffectTypeNew::Uncontrollable) ||
         HaveEffect(EffectTypeNew::Hurt);
}

bool RoleEntity::CanMove() const { return !HaveEffect(EffectTypeNew::Imprison) && !IsInRecovery(); }

void RoleEntity::BeenDrag(float seconds) {
  isBeingDrag = true;
  StopAllMove();
  AddHurtEffect({});
  dragTime = seconds;
}

void RoleEntity::CheckBeenDragRecover() {
  // A drag given 0 seconds or less has no timer and goes on until BeenDragEnd is called.
  if (!isBeingDrag || dragTime <= 0) return;
  dragTime -= DeltaTime;
  if (dragTime <= 0) BeenDragEnd();
}

// Returns true if the control is resisted. Both running values shrink with repeated calls, and the
// time is shortened even if the control is then resisted.
bool RoleEntity::JudgeCanResistControlEffect(float& timeMult) {
  if (const std::optional<float> share = TryGetPropertyFloat(Key::ControlResistTime)) {
    // With a share of 0.5 and a start of 1 the controls last 0.5, 0.25 and so on, never less than
    // ControlResistMinTime. A negative timeMult counts as not set and is taken as 1.
    currentControlResistTime =
        std::max(currentControlResistTime * *share, GetPropertyFloat(Key::ControlResistMinTime));
    timeMult = (timeMult < 0 ? 1 : timeMult) * currentControlResistTime;
  }
  const std::optional<float> chance = TryGetPropertyFloat(Key::ControlResistChance);
  if (!chance) return false;
  if (*chance <= 0) return true;
  currentControlResistChance =
      std::max(currentControlResistChance * *chance, GetPropertyFloat(Key::ControlResistMinChance));
  // The running value is the chance that the control gets through: at 0.8 the role resists only on
  // rolls above 0.8, and as the value falls towards its minimum it resists more often.
  return Random::Value() > currentControlResistChance;
}

void RoleEntity::OnTargetResistEffect(const EffectDataNew*, BattleEntity& originalTarget,
                                      EffectStatus* fromEffect, float resistRatio) {
  LogInfo("target {} resisted {}'s control.", originalTarget.Name(), Name());
  // The ratio travels as an integer in thousandths: 0.25 becomes 250.
  CheckPassiveController().ProcessEffects(
      EffectTiming::AddingEffectResisted,
      {.target = &originalTarget, .fromEffect = fromEffect, .reserved = TruncateToInt(resistRatio * 1000)});
}

bool RoleEntity::IsHide() const {
  return HaveDynamicFlag(ObjectDynamicFlag::Hide) || !IsShowing(ShowPart::All);
}

bool RoleEntity::IsShowing(ShowPart parts) const {
  if (parts == ShowPart::FocusOnly) return !HaveDynamicFlag(ObjectDynamicFlag::Hide);
  return HasAllFlags(StatusData().showPart, parts);
}

void RoleEntity::Hide(ShowPart parts) {
  // Written even without a view, so that CheckShowPart can apply it at the next mount. The Hide
  // flag below is set whichever part is hidden.
  StatusData().showPart &= ~parts;
  AddDynamicFlag(ObjectDynamicFlag::Hide);
  if (!IsMounted()) return;
  if (HasAnyFlag(parts, ShowPart::Collider)) SetCollidersEnabled(false);
  if (ObjectSprite* sprite = GetSpriteController(); sprite && HasAnyFlag(parts, ShowPart::Renderer)) {
    sprite->Object().SetActive(false);
    // Drops a refresh that an earlier Show asked for, as the sprite is now switched off.
    toManuallyUpdateSprite = false;
  }
}

void RoleEntity::Show(ShowPart parts) {
  StatusData().showPart |= parts;
  // The flag goes even if other parts stay hidden; IsHide still finds those through showPart.
  RemoveDynamicFlag(ObjectDynamicFlag::Hide);
  if (!IsMounted()) return;
  ObjectSprite* sprite = GetSpriteController();
  if (sprite && HasAnyFlag(parts, ShowPart::Renderer) && !sprite->Object().ActiveSelf()) {
    // LateFrameUpdate picks this up and updates the sprite once after it is switched back on.
    toManuallyUpdateSprite = true;
    sprite->Object().SetActive(true);
  }
  if (HasAnyFlag(parts, ShowPart::Collider)) SetCollidersEnabled(true);
}

void RoleEntity::SetCollidersEnabled(bool enabled) {
  for (Collider* collider : GetViewComponents<Collider>()) collider->SetEnabled(enabled);
  for (SceneObject* area : GetPropertyGameObjects(Key::GoHurtArea)) {
    // The hurt area may be the mounted object itself, and deactivating that would switch off the
    // whole view.
    if (area && mountedSceneObject != area) area->SetActive(enabled);
  }
}

void RoleEntity::CheckShowPart() {
  if (!GetSpriteController()) return;
  const ShowPart shown = StatusData().showPart;
  // Show has to come first: it clears the Hide flag, and Hide sets it again if a part is missing.
  // In the other order a partly hidden role would lose the flag.
  Show(shown);
  if (shown != ShowPart::All) Hide(ShowPart::All & ~shown);
}

DamageResult RoleEntity::TakeDamage(int& damage, const DamageInfo& hit) {
  const DamageResult result = BattleEntity::TakeDamage(damage, hit);
  // Any other result leaves the freeze gauge and the resist threshold untouched.
  if (result == DamageResult::Receive) CheckHurtFreeze(damage, hit);
  return result;
}

void RoleEntity::RecordWhereAndWhoAttacking(SceneObject* attacker, AttackArea* attackArea) {
  BattleEntity::RecordWhereAndWhoAttacking(attacker, attackArea);
  // Points back to where the blow came from; GetDirectionHurtAnimationName picks its sector by it.
  takingDamageFromDirection = -tmpBeenHitDirection;
}

void RoleEntity::ShowHurtFlash(int, const DamageInfo&) { AddEffect(EffectId::HurtFlash); }

void RoleEntity::Die(SceneObject* attacker, DeadEffectType type) {
  deadEffectType = type;
  BattleEntity::Die(attacker, type);
  ClearTargetVelocity();
  CheckPassiveController().OnDie();

  // These roles stay where they die and at most stop turning. The others slide, provided there is
  // a physics body to push.
  if (HaveStaticFlag(ObjectStaticFlag::NoMove) || HaveProperty(Key::PrefabDieExplode)) {
    if (!HaveStaticFlag(ObjectStaticFlag::NoRotate)) StopRotate();
  } else if (PhysicsBody()) {
    SlideOnDeath(attacker);
  }
  if (type == DeadEffectType::Normal) AddEffect(EffectId::EnemyDead);
}

void RoleEntity::SlideOnDeath(SceneObject* attacker) {
  // Away from the attacker, or backwards if there is none. With an attacker the role also turns at
  // once to face it, so in both cases it slides back first.
  const Vec2 direction =
      attacker ? Vec2(Normalized(Position() - attacker->GetTransform().Position())) : -Up();
  if (attacker) {
    FaceDirection(-direction, {.immediate = true});
  } else {
    StopRotate();
  }
  // Goes straight to the controller, because the role's own SetOutterVelocity would drop the push
  // for a role that resists being pushed.
  GetSpeedController().SetOutterVelocity(direction * GetPropertyFloat(Key::DieMoveSpeed),
                                         SetVelocityMode::Replace, kDeathPushPriority);
}

Transform* RoleEntity::GetSelfTargetTrans() {
  const SceneObject* point = GetPropertyGameObject(Key::GoSelfTargetPoint);
  return point ? &point->GetTransform() : mountedTransform.Get();
}

Vec3 RoleEntity::GetNearestHurtPos(Vec3 from) {
  // Checked first, since reading GoSelfTargetPoint could mount a stored role merely to measure a
  // distance.
  if (!IsMounted()) return Position();
  // A target point wins over the hurt areas, even if one of them is nearer.
  if (const SceneObject* point = GetPropertyGameObject(Key::GoSelfTargetPoint))
    return point->GetTransform().Position();
  std::optional<Vec3> nearest;
  for (const SceneObject* area : GetPropertyGameObjects(Key::GoHurtArea)) {
    if (!area) continue;
    const Vec3 at = area->GetTransform().Position();
    // Distances are compared in the plane, so depth plays no part, and squared lengths are enough
    // to rank them.
    if (!nearest || LengthSquared(Vec2(at - from)) < LengthSquared(Vec2(*nearest - from))) nearest = at;
  }
  return nearest.value_or(Position());
}

Collider* RoleEntity::GetHurtArea() {
  for (const SceneObject* area : GetPropertyGameObjects(Key::GoHurtArea)) {
    // Inactive areas are passed over, such as those SetCollidersEnabled has switched off; if none
    // is left the base decides.
    if (Collider* collider = area && area->IsActive() ? area->GetComponent<Collider>() : nullptr)
      return collider;
  }
  return BattleEntity::GetHurtArea();
}

}  // namespace game
