// A bullet's settings, states, saved form and place in the frame.

#include "game/combat/bullets/bullet_entity.h"

#include "engine/reflect/type.h"
#include "game/combat/bullets/bullet_support.h"
#include "game/effects/obj_passive_controller.h"
#include "game/fx/beams/laser_beam_2d.h"
#include "game/fx/skill_effect_entity.h"
#include "game/world/manager/fighter_kinds.h"
#include "game/world/manager/objects_manager.h"

namespace game {

using namespace bullets;

namespace {

constexpr float kFirstSubBulletAtOnce = -9999;  // a level time long past
// The speed reported for a ray that has no body to ask.
constexpr float kRaySpeed = 10;

// The numbers that a flight reads at every step, or its hits at every contact.
constexpr std::array<BulletPropertyKey, 24> kSettledKeys = {Key::Speed,
                                                            Key::Acceleration,
                                                            Key::MinSpeed,
                                                            Key::MaxSpeed,
                                                            Key::FlyBackSpeed,
                                                            Key::SpeedDrag,
                                                            Key::RandomSpeed,
                                                            Key::LimitDistance,
                                                            Key::LimitTime,
                                                            Key::FadeOutTime,
                                                            Key::TraceRange,
                                                            Key::TraceTurnSpeed,
                                                            Key::SubBulletGenTime,
                                                            Key::SubBulletGenCount,
                                                            Key::StopAtTarget,
                                                            Key::DestroyAtTraceTarget,
                                                            Key::FollowCasterDis,
                                                            Key::FollowCasterRotate,
                                                            Key::TraceNearest,
                                                            Key::TraceBackTurnSpeed,
                                                            Key::FlyBackTurnImmediate,
                                                            Key::LimitToStop,
                                                            Key::PowerRatio,
                                                            Key::KeepHittingInterval};

// One past a key's place among the settled numbers; 0 for a key that is looked up in the view.
constexpr auto kSettledSlot = [] {
  std::array<uint8_t, 256> slots{};
  // The stored place is one higher than the index, which keeps 0 free for keys that are not
  // settled: Speed, at index 0, gets slot 1.
  for (size_t i = 0; i < kSettledKeys.size(); ++i) slots[static_cast<size_t>(kSettledKeys[i])] = i + 1;
  return slots;
}();

uint8_t SettledSlot(BulletPropertyKey key) {
  const auto index = static_cast<size_t>(key);
  // A key beyond the table counts as not settled, so it is still found, by way of the view.
  return index < kSettledSlot.size() ? kSettledSlot[index] : 0;
}

BattleEntity* FindSaved(int id) {
  // Ids of 0 or below stand for nobody. An id whose object is not active, or is no battle entity,
  // also gives null.
  return id > 0 ? dynamic_cast<BattleEntity*>(ObjectsManager::Instance()->GetActiveObject(id)) : nullptr;
}

}  // namespace

void bullets::JoinSide(SceneObject& object, Team team) {
  // Any team but the player's is given the enemy's layer and tag, so callers check for a neutral
  // team before they call.
  object.SetLayer(Layers::IndexOf(team == Team::Player ? "PlayerAttack" : "EnemyAttack"));
  object.tag = team == Team::Player ? "PlayerBullet" : "EnemyBullet";
}

BulletEntity* bullets::Spawn(const PrefabInfo& prefab, Vec3 position) {
  return prefab.IsSet() ? GetEntity<BulletEntity>(ObjectsManager::Instance()->CreateObject(prefab, position))
                        : nullptr;
}

const Bullet* bullets::ViewOf(const AssetRef<Template>& prefab) {
  // Reads the component on the template's root, so a fragment's type and numbers can be looked at
  // before one is spawned. Null when the template is missing or its root has no bullet.
  return prefab.Get() ? prefab->Root().GetComponent<Bullet>() : nullptr;
}

Vec2 bullets::RandomPointAround(Vec2 center, float nearest, float furthest) {
  const Vec2 direction = FromBearing(Random::Range(0.0f, 360.0f));
  return center + direction * Random::Range(nearest, furthest);
}

ENGINE_DESCRIBE(BulletStatusData) {
  // Other entities are saved as ids, because pointers mean nothing in a saved record;
  // LateLoadStatusData turns them back. The keys tie fields to saved records, so a field keeps its
  // key wherever it stands in the list. The keys here skip 31.
  type.Base<BattleObjectStatusData>().Tag("IBattleObjectStatusData", 3);
  ENGINE_FIELD(speedController).Key(10);
  ENGINE_FIELD(casterId).Key(11);
  ENGINE_FIELD(lastHitObjId).Key(12);
  ENGINE_FIELD(targetId).Key(13);
  ENGINE_FIELD(currentFadeTime).Key(14);
  ENGINE_FIELD(rotateSpeed).Key(15);
  ENGINE_FIELD(currentSpeed).Key(16);
  ENGINE_FIELD(flyTime).Key(17);
  ENGINE_FIELD(isDestroyBySomething).Key(18);
  ENGINE_FIELD(direction).Key(19);
  ENGINE_FIELD(lastPos).Key(20);
  ENGINE_FIELD(hitCount).Key(21);
  ENGINE_FIELD(hasHitPosition).Key(22);
  ENGINE_FIELD(hitPosition).Key(23);
  ENGINE_FIELD(hasExploded).Key(24);
  ENGINE_FIELD(hasCalledDestroyed).Key(25);
  ENGINE_FIELD(targetPos).Key(26);
  ENGINE_FIELD(hasTarget).Key(27);
  ENGINE_FIELD(hasFixedTargetPos).Key(28);
  ENGINE_FIELD(state).Key(29);
  ENGINE_FIELD(startPosition).Key(30);
  ENGINE_FIELD(visitedEnemyIds).Key(32);
  ENGINE_FIELD(passedDistance).Key(33);
}

ENGINE_DESCRIBE(BulletEntity) { type.Base<BattleEntity>(); }

// A fight walks past a great many of these.
[[maybe_unused]] const bool kToldAsFighter =
    FighterKinds::Add(typeid(BulletEntity), [](const RenderEntity* entity) -> const BattleEntity* {
      // The entry is made under this exact type, so a static cast is enough and the cost of a
      // dynamic one is spared.
      return static_cast<const BulletEntity*>(entity);
    });

namespace {

// Enough for the lists of the bullets that end in a busy frame; more are let go.
constexpr size_t kSpareHitLists = 64;

std::vector<std::vector<int>>& SpareHitLists() {
  thread_local std::vector<std::vector<int>> spare = [] {
    std::vector<std::vector<int>> lists;
    // The list is capped at this size, so giving a hit list back does not make it grow. Each
    // thread has its own spares and needs no lock.
    lists.reserve(kSpareHitLists);
    return lists;
  }();
  return spare;
}

}  // namespace

BulletStatusData::~BulletStatusData() { GiveBackHitList(); }

void BulletStatusData::GiveBackHitList() {
  // A list without capacity holds no storage worth keeping. This also makes a second call harmless
  // after the storage has been moved out.
  if (!visitedEnemyIds || visitedEnemyIds->capacity() == 0) return;
  std::vector<std::vector<int>>& spare = SpareHitLists();
  if (spare.size() == kSpareHitLists) return;
  // Clearing drops the ids but keeps the capacity, which is what the next bullet gains from taking
  // the list.
  visitedEnemyIds->clear();
  spare.push_back(std::move(*visitedEnemyIds));
}

void BulletStatusData::Restart(std::shared_ptr<BulletSpeedController>& spareController) {
  // The controller and the hit list are both taken out before the record is overwritten below, or
  // their storage would be lost with the old values.
  std::shared_ptr<BulletSpeedController> controller = std::move(speedController);
  GiveBackHitList();
  *this = BulletStatusData();
  // A controller that something else still holds is not reused, since remaking it in place would
  // change it under its other holder. The spare then stays as it was.
  if (controller && controller.use_count() == 1) {
    MakeAgainInPlace(*controller);
    spareController = std::move(controller);
  }
}

std::vector<int> BulletStatusData::TakeHitList() {
  std::vector<std::vector<int>>& spare = SpareHitLists();
  if (spare.empty()) return {};
  std::vector<int> list = std::move(spare.back());
  spare.pop_back();
  return list;
}

BulletEntity::BulletEntity() : BulletEntity(Kept()) {}

// Takes over the parts that Keep saved from an ended bullet. The status goes to the base at once,
// and a new one is made when none was kept. Prefab info is moved in and then cleared, because its
// contents belong to the former bullet.
BulletEntity::BulletEntity(Kept kept)
    : BattleEntity(kept.status ? std::move(kept.status) : std::make_shared<BulletStatusData>()) {
  ObjectType = RenderObjectType::Bullet;
  OutOfViewByFlag = true;
  SetPoolLevel(PoolLevel::Trash);
  spareSpeedController = std::move(kept.speedController);
  sparePassiveController = std::move(kept.passiveController);
  prefabInfo = std::move(kept.prefabInfo);
  prefabInfo.Clear();
}

// Each part is taken only when nothing else holds it, and is left as a new one would be.
BulletEntity::Kept BulletEntity::Keep() {
  Kept kept{.speedController = std::move(spareSpeedController),
            .passiveController = TakeEndedPassiveController(),
            .prefabInfo = std::move(prefabInfo)};
  // The entity and its status record share one controller. The entity's hold must go first, or
  // Restart would count two holders and not hand the controller over.
  speedController.reset();
  // A record that is still held elsewhere is left to its holder, and the next bullet makes its
  // own.
  if (statusData.use_count() == 1) {
    kept.status = std::static_pointer_cast<BulletStatusData>(std::move(statusData));
    std::shared_ptr<BulletSpeedController> controller;
    kept.status->Restart(controller);
    // The controller from the record replaces the unused spare when there is one; otherwise the
    // spare is passed on.
    if (controller) kept.speedController = std::move(controller);
  }
  return kept;
}

Bullet& BulletEntity::View() const { return static_cast<Bullet&>(ObjOrPrefabInstance()); }
BulletType BulletEntity::Type() const { return Settle().type; }
BulletHitType BulletEntity::HitType() const { return Settle().hitType; }

// An entity keeps its template for life, so what it copied once stays true.
const BulletEntity::Settled& BulletEntity::SettleFromView() const {
  const Bullet& view = View();
  settled = {};
  settled.type = view.type;
  settled.hitType = view.hitType;
  settled.flags = view.bulletStaticFlags;
  // A warning with no shape counts as none, so a template may carry an unset one.
  settled.mayWarn = view.attackRangeWarning && view.attackRangeWarning->shapeType != SkillShapeType::None;
  for (size_t i = 0; i < kSettledKeys.size(); ++i) {
    if (const int* number = view.FindNumber(kSettledKeys[i])) {
      // The bit tells a number that is set to 0 from one that is not set. The shifted value has 32
      // bits, so the settled keys must not outgrow that; there are 24 now.
      settled.present |= 1u << i;
      settled.numbers[i] = *number;
    }
  }
  settled.read = true;
  return settled;
}

// Returns null for a key that is not set. FadeOutTime, for example, stands at index 9, so its slot
// is 10, and bit 9 of the present mask decides whether numbers[9] is returned. The pointer leads
// into the entity's copy or the view's table, so it is for reading at once and not for keeping.
const int* BulletEntity::FindNumber(Key key) const {
  const uint8_t slot = SettledSlot(key);
  if (slot == 0) return View().FindNumber(key);
  const Settled& numbers = Settle();
  return numbers.present & (1u << (slot - 1)) ? &numbers.numbers[slot - 1] : nullptr;
}

bool BulletEntity::HaveStaticFlag(Flag flag) const { return HasAllFlags(Settle().flags, flag); }
BulletStaticFlag BulletEntity::BulletStaticFlags() const { return Settle().flags; }
LaserBeam2d* BulletEntity::Laser() const { return View().laser; }
LineRenderer* BulletEntity::Line() const { return View().line; }

bool BulletEntity::HaveProperty(Key key) const {
  // A settled key is answered from its number alone, while other keys also count when they have
  // just an object or asset row. A key that may carry such rows therefore does not belong among
  // the settled ones.
  return SettledSlot(key) != 0 ? FindNumber(key) != nullptr : View().PropertyKeys().contains(key);
}

// A missing number reads as 0, the same as one set to 0. Callers that must tell the two apart use
// the Try forms.
int BulletEntity::GetPropertyInt(Key key) const { return TryGetPropertyInt(key).value_or(0); }
float BulletEntity::GetPropertyFloat(Key key) const { return TryGetPropertyFloat(key).value_or(0); }

std::optional<int> BulletEntity::TryGetPropertyInt(Key key) const {
  const int* number = FindNumber(key);
  return number ? std::optional(*number) : std::nullopt;
}

std::optional<float> BulletEntity::TryGetPropertyFloat(Key key) const {
  if (SettledSlot(key) == 0) {
    const float* number = View().PropertyFloat().Find(key);
    return number ? std::optional(*number) : std::nullopt;
  }
  const int* number = FindNumber(key);
  // Divides by 100 just as the view's float table does, so both paths agree: a stored 50 reads as
  // 0.5.
  return number ? std::optional(static_cast<float>(*number) / 100) : std::nullopt;
}

SceneObject* BulletEntity::GetPropertyGameObject(Key key) const {
  const auto objects = GetPropertyGameObjects(key);
  // The first object wins, and shared settings are loaded first, so a shared object hides the
  // template's own here. Callers that want them all ask for the list.
  return objects.empty() ? nullptr : objects.front().Get();
}

std::span<const Ref<SceneObject>> BulletEntity::GetPropertyGameObjects(Key key) const {
  const auto* objects = View().PropertyGameObject().Find(key);
  // A key without a row gives an empty span. The span points into the view's table and must not
  // outlive it.
  return objects ? *objects : std::span<const Ref<SceneObject>>();
}

AssetRef<Template> BulletEntity::GetPropertyAssetReference(Key key) const {
  const auto assets = GetPropertyAssetReferences(key);
  return assets.empty() ? AssetRef<Template>() : assets.front();
}

std::span<const AssetRef<Template>> BulletEntity::GetPropertyAssetReferences(Key key) const {
  const auto* assets = View().PropertyAssetReference().Find(key);
  return assets ? *assets : std::span<const AssetRef<Template>>();
}

// Null while no view is mounted or when the template has no hit area, so callers test the result,
// as Split does before it spares an enemy.
AttackArea* BulletEntity::GetAttackArea() const { return IsMounted() ? View().attackArea.Get() : nullptr; }

AttackArea::HitMemory* BulletEntity::GetLastHitEnemies() const {
  AttackArea* area = GetAttackArea();
  return area ? &area->GetLastHitEnemies() : nullptr;
}

void BulletEntity::Init(const RenderObjectStatus* loadingStatus) {
  BattleEntity::Init(loadingStatus);
  // A pooled bullet starts afresh: its slots are empty and the first of each is made at once.
  const size_t slots = GetPropertyGameObjects(Key::GameObjectSubBulletPos).size();
  // Both lists are indexed by the same slot and must keep the same length.
  subBullets.assign(slots, nullptr);
  subBulletDieTime.assign(slots, kFirstSubBulletAtOnce);
}

std::shared_ptr<BattleObjectStatusData> BulletEntity::CreateStatusData() const {
  return std::make_shared<BulletStatusData>();
}

void BulletEntity::InitStatusData() {
  // The record it was made with is new or was started afresh as this entity was made; another that
  // nothing else has seen starts afresh in its own storage.
  const bool isNew = std::exchange(statusIsNew, false);
  // A count above one means that somebody else holds the record, so it must not be restarted under
  // them and the base takes over.
  if (statusData.use_count() != 1) {
    BattleEntity::InitStatusData();
  } else if (!isNew) {
    StatusData().Restart(spareSpeedController);
  }
  // The speed is set after the restart, which would have wiped it. Binding comes last because the
  // restart may have moved the controller from the record to the spare, from where it is taken
  // back.
  StatusData().currentSpeed = GetPropertyFloat(Key::Speed);
  BindSpeedController();
}

void BulletEntity::LoadStatusData(std::shared_ptr<BattleObjectStatusData> record) {
  // A missing record, or one of another kind, is treated as no save at all, and the bullet starts
  // afresh.
  if (!std::dynamic_pointer_cast<BulletStatusData>(record)) return InitStatusData();
  statusIsNew = false;
  BattleEntity::LoadStatusData(std::move(record));
  // The state is copied straight in rather than through GoState, which would tell listeners and
  // begin the flight a second time. The walks still have to be rejoined by hand.
  State = StatusData().state;
  RejoinWalks();
  BindSpeedController();
}

void BulletEntity::BindSpeedController() {
  std::shared_ptr<BulletSpeedController>& controller = StatusData().speedController;
  // A controller that came with a loaded record keeps its facing and active settings. One that is
  // new or spare starts inactive.
  if (!controller) {
    controller =
        spareSpeedController ? std::move(spareSpeedController) : std::make_shared<BulletSpeedController>();
    controller->KeepFaceToDirection = !HaveStaticFlag(Flag::DontRotate);
    controller->Active = false;
  }
  speedController = controller;
  // This runs for a loaded controller too, since the body and the callbacks belong to this entity
  // and cannot come from a save. The callbacks hold a bare pointer to the entity, so they must not
  // be called after it is gone.
  speedController->Init(
      PhysicsBody(), {}, nullptr, [] { return true; }, [this](Vec2 direction) { SetDirection(direction); },
      [this] { return GetMaxMoveSpeed(); });
  speedController->SetBullet(this);
}

void BulletEntity::LateLoadStatusData(const BattleObjectStatusData& record) {
  BattleEntity::LateLoadStatusData(record);
  // An id that finds no active battle entity leaves the pointer null, so a bullet can be loaded
  // without its caster or target.
  Caster = FindSaved(StatusData().casterId);
  lastHitObj = FindSaved(StatusData().lastHitObjId);
  Target = FindSaved(StatusData().targetId);
}

std::shared_ptr<BattleObjectStatusData> BulletEntity::GetStatusData() {
  BulletStatusData& data = StatusData();
  // While the bullet lives, the pointers and State are what the code works with. They are copied
  // into the record here, so whoever wants a current record must get it through this call.
  if (Caster) data.casterId = Caster->id;
  if (lastHitObj) data.lastHitObjId = lastHitObj->id;
  if (Target) data.targetId = Target->id;
  data.state = State;
  return BattleEntity::GetStatusData();
}

void BulletEntity::GoState(BulletState state, bool dontReset) {
  // Listeners are told before anything changes: State still holds the old state and the argument
  // is the new one.
  Raise(OnBulletStateChanging, *this, state);
  SceneObject* readyHide = IsMounted() ? GetPropertyGameObject(Key::GameObjectReadyHide) : nullptr;
  // The object is hidden in Ready and shown in Fly; other states leave it as it is.
  if (readyHide && (state == BulletState::Ready || state == BulletState::Fly))
    readyHide->SetActive(state == BulletState::Fly);
  if (state == BulletState::Fly) BeginFlight(dontReset);
  if (state == BulletState::FlyBack) BeginFlyingBack();
  if (state == BulletState::FlyBackEnding) Hide();
  // The steps above still see the old state. UpdateHearing reads State, so it must come after this
  // line, or a bullet that begins to end would keep its colliders heard.
  State = state;
  RejoinWalks();
  UpdateHearing();
}

bool BulletEntity::IsBattleActive() const {
  if (IsInHintState || State == BulletState::None || State == BulletState::Ready) return false;
  // A bullet that is ending can still hit during its fade, but just with AttackInDestroying and
  // until Finish has marked it finished.
  return State != BulletState::Destroying || (!hasFinished && HaveStaticFlag(Flag::AttackInDestroying));
}

void BulletEntity::FrameUpdate() {
  BattleEntity::FrameUpdate();
  // One branch runs per frame, chosen by the state at its start. A bullet that reaches its limit
  // in flight thus takes its first fade step in the next frame, with the fade time still whole,
  // which is how FadeOutStep knows the first step.
  if (State == BulletState::Destroying) {
    FadeOutStep();
  } else if (State == BulletState::FlyBackEnding) {
    if (!IsCasterAlive()) CheckFlyLimit();
    // A thrown weapon stays, hidden, after it has flown back; other bullets end here.
    if (!HaveStaticFlag(Flag::ThrowedWeapon)) DestroyBullet();
  } else if (State == BulletState::Fly) {
    CheckSubBullets();
    CheckFlyLimit();
    CheckCreateOrDestroyWarning();
  }
  // Both flags must be set together; either one alone leaves the rotation as it is.
  if (HaveStaticFlag(Flag::DontRotate | Flag::ChildOfCaster)) SetRotation(Quat());
}

void BulletEntity::LateFrameUpdate() {
  BattleEntity::LateFrameUpdate();
  const bool hitsAtOnce = HitType() == BulletHitType::TargetImmediate && State == BulletState::Fly;
  if (hitsAtOnce) HitTargetAtOnce();
  const bool realTime = HaveStaticFlag(Flag::RealTime);
  // Scaled time stands still at a time scale of 0, so a real-time bullet is moved here by unscaled
  // time. At a speed of 6 and a frame of 0.05 seconds it goes 0.3 further.
  if (Clock::TimeScale() == 0 && realTime && PhysicsBody()) {
    MoveTo(Position2D() + PhysicsBody()->Velocity() * Clock::UnscaledDeltaTime());
  }
}

void BulletEntity::FixedStepUpdate() {
  // Taken before the bullet is steered, while lastFixedPosition is taken at the end of the step.
  LastPos = Position();
  if (Type() == BulletType::Laser) CheckLaser();
  Steer();
  speedController->OnFixedStep();
  lastFixedPosition = Position2D();
  isLastFixedPositionSetted = true;
}

void BulletEntity::DestroyThis(bool immediately) {
  // The mark is set before the listeners run, so one that removes the bullet again returns here
  // instead of raising the event twice.
  if (IsTrash() || std::exchange(isBeingRemoved, true)) return;
  CheckDestroyWarning();
  Raise(OnEndDestroyBullet, *this);
  BattleEntity::DestroyThis(immediately);
}

void BulletEntity::Hide() {
  // The flag is kept even when no view is mounted. Hiding also stops the looping sound, which Show
  // does not start again.
  isHidden = true;
  if (IsMounted()) mountedSceneObject->SetActive(false);
  StopLoopAudio();
}

void BulletEntity::Show() {
  isHidden = false;
  if (IsMounted()) mountedSceneObject->SetActive(true);
}

void BulletEntity::SetFromEffect(EffectStatus* effect) { fromEffect = effect; }

Vec2 BulletEntity::GetVelocity() const {
  if (const RigidBody* body = PhysicsBody()) return body->Velocity();
  return Type() == BulletType::Ray ? GetDirection() * kRaySpeed : Vec2(0);
}

Vec2 BulletEntity::LastPosition() const {
  // Before the first fixed step nothing has been recorded, and the present position stands in for
  // it.
  return isLastFixedPositionSetted ? lastFixedPosition : Position2D();
}

Vec2 BulletEntity::GetHitPoint() const {
  // A recorded hit position comes first, which puts an explosion at the point of contact rather
  // than at the bullet's centre.
  return StatusData().hasHitPosition ? StatusData().hitPosition : Position2D();
}

Collider* BulletEntity::GetHurtArea() { return GetViewComponentInChildren<Collider>(); }

DamageResult BulletEntity::TakeDamage(int& /*damage*/, const DamageInfo& /*hit*/) {
  // The amount of damage plays no part: with the flag one hit ends the bullet, and without it the
  // hit passes through.
  if (!HaveStaticFlag(Flag::DestroyByAttack)) return DamageResult::Pass;
  DestroyBullet();
  return DamageResult::Receive;
}

void BulletEntity::PauseObject() {
  BattleEntity::PauseObject();
  speedController->Active = false;
}

void BulletEntity::ResumeObject() {
  BattleEntity::ResumeObject();
  speedController->Active = true;
}

void BulletEntity::SetInGameTimeScale(float scale) {
  BattleEntity::SetInGameTimeScale(scale);
  // The controller exists once a status record has been bound, and the scale may be set without
  // one.
  if (speedController) speedController->SetTimeScale(scale);
}

}  // namespace game
