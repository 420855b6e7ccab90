/*
 * Keeps a game object's state apart from its view, so that the view can come and go while the
 * entity lives on. MountObj ties a view to the entity and can put the kept pose on it; UnMountObj
 * reads pose and sprite back before letting go. Setters write the kept value and, if mounted, the
 * view too. Activation and destruction pass down to the sub-entities. Saving goes through
 * GetSaveStatus and ExportBasicData; loading goes through ImportBasicData, Init and
 * InitSubEntities.
 */
#include "game/world/entity/render_entity.h"

#include <limits>

#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

ObjectsManager& Manager() { return Deref(ObjectsManager::Instance()); }

// Hooks that run during a walk may attach and destroy sub-entities.
void ForEachLiving(std::vector<Ref<RenderEntity>> entities, FunctionRef<void(RenderEntity&)> visit) {
  // The list comes by value, so hooks may change the caller's own. Entities attached during the
  // walk are not visited, and each one is checked only when its turn comes.
  for (const Ref<RenderEntity>& entity : entities) {
    if (entity && !entity->IsDestroyed()) visit(*entity);
  }
}

// Room for an id in a name: a sign and every digit that an int can have.
constexpr size_t kIdRoom = std::numeric_limits<int>::digits10 + 2;
// The room for a name before its ids: the same for most, whose storage then serves any other template's.
constexpr size_t kSelfNameRoom = 24;

}  // namespace

ENGINE_DESCRIBE(RenderEntity) {}
ENGINE_DESCRIBE(RenderEntityManual) { type.Base<RenderEntity>(); }
ENGINE_DESCRIBE(RenderGroupEntity) { type.Base<RenderEntity>(); }

RenderEntity::RenderEntity() = default;
RenderEntity::~RenderEntity() = default;

// Gives null for an unknown name and for a type that is no RenderEntity. New accepts that null and
// returns null in turn, so the two can be chained.
const TypeInfo* RenderEntity::GetTypeByName(std::string_view name) {
  const TypeInfo* type = TypeInfo::Find(name);
  return type && type->IsA(StaticType()) ? type : nullptr;
}

std::unique_ptr<RenderEntity> RenderEntity::New(const TypeInfo* entityClass) {
  return entityClass ? entityClass->Create<RenderEntity>() : nullptr;
}

void RenderEntity::SetId(int value) {
  id = value;
  GenEntityName();
}

void RenderEntity::SetName(std::string value) {
  entitySelfName = std::move(value);
  GenEntityName();
}

void RenderEntity::SetNameSuffix(std::string_view suffix) {
  // Builds on the source name and not on the current one, so a second suffix replaces the first:
  // "Crate(a)" becomes "Crate(b)", not "Crate(a)(b)".
  SetName(fmt::format("{}({})", GetSelfNameInter(), suffix));
}

std::string RenderEntity::ToString() const { return fmt::format("{} ({})", Name(), TypeName()); }

// Written into the name's own storage, which a long name would otherwise leave for a new one each time. One
// that is made again and again gets room for the longest ids at once, so that its name never grows as the
// level's ids do, whichever template it is made of next.
void RenderEntity::GenEntityName() {
  entityFullName.clear();
  const auto into = std::back_inserter(entityFullName);
  // Only an entity without a parent adopts its source's name here. With id 7 it reads "Door-7",
  // and a named child of entity 3 reads "Door-7@3"; an unnamed child is just "-7@3".
  if (!ParentEntity && !entitySelfName) entitySelfName = GetSelfNameInter();
  const std::string_view self = entitySelfName ? std::string_view(*entitySelfName) : std::string_view();
  // With a 32-bit int, kIdRoom is 9 + 2 = 11, the length of "-2147483648". A name of up to 24
  // characters thus reserves 24 + 2 * 12 = 48, enough for both ids and their separators.
  if (filing.reused) entityFullName.reserve(std::max(self.size(), kSelfNameRoom) + 2 * (kIdRoom + 1));
  if (ParentEntity) {
    fmt::format_to(into, "{}-{}@{}", self, id, ParentEntity->id);
    return;
  }
  fmt::format_to(into, "{}-{}", self, id);
}

std::string RenderEntity::TakeNameRoom() {
  // Hands the storage on without its text. This entity has no full name again until GenEntityName
  // runs.
  std::string room = std::move(entityFullName);
  room.clear();
  return room;
}

void RenderEntity::UseNameRoom(std::string room) {
  room.clear();
  entityFullName = std::move(room);
}

std::string RenderEntity::GetSelfNameInter() const {
  const Template* source = prefabInfo.IsSet() ? ResourceManager::GetResourceGO(prefabInfo) : nullptr;
  if (source) return source->Root().name;
  return obj ? obj->Name() : std::string(TypeName());
}

void RenderEntity::SetPoolLevel(PoolLevel level) {
  switch (level) {
    case PoolLevel::None: poolTiming = PoolTiming::None; break;
    case PoolLevel::Trash: poolTiming = PoolTiming::OnDestroy; break;
    case PoolLevel::Outside:
      poolTiming = PoolTiming::OnDestroy | PoolTiming::OnDisable | PoolTiming::OutOfView;
      break;
  }
  // An entity may have left a walk because its old timing gave it nothing to do there. The new
  // timing can change that, so it has to come back.
  RejoinWalks();
}

void RenderEntity::SetAsSpecialObject() {
  DontSaveSelf = true;
  poolTiming = PoolTiming::None;
  RejoinWalks();
}

void RenderEntity::SetActive(bool active, bool dontPool) {
  if (isActive == active) {
    LogWarning("Failed to SetActive({0}) while RenderEntity.IsActive is {0}", active ? "True" : "False");
    return;
  }
  // The flag changes before the manager is told, so code called from there sees the new state.
  isActive = active;
  RejoinWalks();
  active ? Manager().OnEntitySetActive(*this) : Manager().OnEntitySetDeactive(*this, dontPool);
  // A sub-entity that already has this state warns and stops there, and its own sub-entities are
  // not reached through it.
  ForEachLiving(subEntities, [&](RenderEntity& sub) { sub.SetActive(active, dontPool); });
}

void RenderEntity::DestroyThis(bool immediately) {
  if (IsTrash()) return;
  // The phase moves first, so a hook that calls DestroyThis again returns at once. Sub-entities
  // are marked before this entity announces its own end; OnDestroyed does the actual parting from
  // the view.
  Phase = RenderObjectPhase::Destroying;
  ForEachLiving(subEntities, [&](RenderEntity& sub) { sub.DestroyThis(immediately); });
  if (OnDestroyObject) OnDestroyObject(*this, immediately);
}

bool RenderEntity::OnDestroyed() {
  // Read now because ClearMount resets it, and the result at the end needs the earlier state.
  const bool mounted = IsMounted();
  // A part of the parent's view cannot be given back alone, so it is switched off instead. The
  // exception is a part that shares the parent's scene object, where that would hide the parent
  // too.
  if (mounted && IsFromParentSubObject() &&
      !(ParentEntity && ParentEntity->mountedSceneObject == mountedSceneObject)) {
    mountedSceneObject->SetActive(false);
  }
  if (ParentEntity && std::erase(ParentEntity->subEntities, this) == 0) {
    LogWarning("subEntity '{}'未登记为'{}'的子物体", Name(), ParentEntity->Name());
    return true;
  }
  // Must come before ClearMount, while the view can still give its pose.
  RememberTransform();
  ClearMount();
  Phase = RenderObjectPhase::Destroyed;
  return mounted && !IsFromParentSubObject();
}

bool RenderEntity::LoseView() const {
  // The loss has happened already; a reader only finds it out.
  auto& self = const_cast<RenderEntity&>(*this);
  // The view is let go before DestroyThis, so that destruction hooks find the entity unmounted and
  // do not reach for it.
  self.ClearMount();
  self.DestroyThis();
  return false;
}

void RenderEntity::ClearMount() {
  // `obj` is not reset here, so it is no sign of being mounted; isMounted is.
  isMounted = false;
  mountedTransform = nullptr;
  mountedSceneObject = nullptr;
  RejoinWalks();
}

// The view tells it when it goes: see RenderObject::OnDestroy, which runs only for a view that has been in
// play.
void RenderEntity::LeaveWalk(EntityWalk walk) const {
  // An entity may leave a walk only while its own view is sure to report its going. In every other
  // case it stays in, which costs a little time but misses nothing.
  if (isActive && isMounted && mountedSceneObject && obj && obj->IsCreated() &&
      &obj->Object() == mountedSceneObject)
    EntitySet::Leave(*this, walk);
}

void RenderEntity::RejoinWalks() const { EntitySet::Rejoin(*this); }

RenderObject* RenderEntity::EnsureMounted(bool keepMount) {
  Manager().OnEntityEnsureMounted(*this);
  // Passing false never lifts an earlier true; only ReleaseMounted clears the flag.
  KeepMount |= keepMount;
  return obj;
}

void RenderEntity::ReleaseMounted(bool immediately) {
  KeepMount = false;
  // Unless asked to act at once, this only drops the claim and leaves the view where it is.
  if (immediately) Manager().CheckShouldStoreEntity(*this);
}

void RenderEntity::UpdatePooling() { Manager().CheckObjectShouldChangeActiving(*this); }

void RenderEntity::TryReactiveWhenInView() {
  if (IsMounted()) mountedSceneObject->SetActive(true);
}

RenderObject* RenderEntity::GetRealPrefabInstance() const {
  ObjectsManager* manager = ObjectsManager::Instance();
  return prefabInfo.IsSet() && manager ? manager->GetPrefabInstance(prefabInfo) : obj.Get();
}

Ref<ObjectSprite> RenderEntity::GetSpriteController() const {
  const RenderObject* view = OwnView();
  return view ? view->spriteController : nullptr;
}

void RenderEntity::MoveTo(Vec3 value) {
  position = value;
  if (IsMounted()) mountedTransform->SetPosition(value);
  // Told last, so the manager finds the new position on both entity and view. It may not exist, so
  // Manager() is not used here.
  if (ObjectsManager* manager = ObjectsManager::Instance()) manager->OnEntityMoved(*this);
}

void RenderEntity::SetRotation(Quat value) {
  rotation = value;
  if (IsMounted()) mountedTransform->SetRotation(value);
}

void RenderEntity::SetLocalScale(Vec3 value) {
  localScale = value;
  if (IsMounted()) mountedTransform->SetLocalScale(value);
}

void RenderEntity::SetParent(Transform* parent) {
  if (IsMounted()) mountedTransform->SetParent(parent);
}

void RenderEntity::RememberTransform() {
  position = Position();
  rotation = Rotation();
  localScale = LocalScale();
}

Rect RenderEntity::GetWorldRange() const {
  // Only the position is added: a local range of (-0.5, 0.5, 1, 1) at (3, 2) becomes (2.5, 2.5, 1,
  // 1). Rotation and scale do not enter.
  const Rect range = GetLocalRange();
  const Vec2 at = Position2D();
  return {range.x + at.x, range.y + at.y, range.width, range.height};
}

RoutineHandle RenderEntity::StartRoutine(Routine routine) {
  return RoutineScheduler::Start(std::move(routine), this);
}

void RenderEntity::SetAsSubRenderObject(RenderEntity& parent, int subObjectIndex) {
  // Leaves the old parent first, so the entity is never listed under two. The name is rebuilt last
  // because it contains the new parent's id.
  RemoveFromParentEntity();
  parent.subEntities.emplace_back(this);
  ParentEntity = &parent;
  fromParentSubObjectIndex = subObjectIndex;
  GenEntityName();
}

void RenderEntity::RemoveFromParentEntity() {
  if (ParentEntity) std::erase(ParentEntity->subEntities, this);
  ParentEntity = nullptr;
}

RenderObject* RenderEntity::GetParentSubObject() const {
  const RenderObject* parentView = ParentEntity ? ParentEntity->OwnView() : nullptr;
  if (!parentView || !IsFromParentSubObject() ||
      fromParentSubObjectIndex >= std::ssize(parentView->prefabSubObjects)) {
    return nullptr;
  }
  return parentView->prefabSubObjects[fromParentSubObjectIndex];
}

bool RenderEntity::IsSubEntityAllMounted() const {
  // True for an entity without sub-entities, as is the opposite test below, so neither proves that
  // there are any.
  return std::ranges::all_of(subEntities, [](const auto& sub) { return !sub || sub->IsMounted(); });
}

bool RenderEntity::IsSubEntityAllUnMounted() const {
  return std::ranges::all_of(subEntities, [](const auto& sub) { return !sub || !sub->IsMounted(); });
}

bool RenderEntity::IsSubEntityAllReady() const {
  return std::ranges::all_of(subEntities, [](const auto& sub) { return !sub || sub->IsStarted(); });
}

void RenderEntity::InitSubEntities(const PersistentRenderObjectData* data) {
  // A copy, so the loop does not depend on the view's list while sub-entities are being created.
  const std::vector<Ref<RenderObject>> views = obj->prefabSubObjects;
  // A new or premade object gets one sub-entity for each part of its view. A saved one gets only
  // those in its record, and the remaining parts are hidden.
  if (!data || data->useForPremadeObject) {
    for (int index = 0; index < std::ssize(views); ++index) {
      if (!views[index]) continue;
      views[index]->Object().SetActive(true);  // The last entity on this view may have lost that part.
      Manager().CreateSubEntity(*this, index, nullptr);
    }
    return;
  }

  if (data->subData) {
    for (const auto& record : *data->subData) RestoreSubEntity(record);
  }
  // Sub-objects made at run time, such as a stand's items, are handed over too: they have no place among the
  // view's own.
  if (!views.empty()) {
    LogInfo("mount obj {} prefab sub object count: {}", Name(), views.size());
    HideUnclaimedSubObjects();
  }
  LoadSubRenderObjects(subEntities);
}

void RenderEntity::HideUnclaimedSubObjects() {
  for (int index = 0; index < std::ssize(obj->prefabSubObjects); ++index) {
    const auto claims = [&](const auto& sub) { return sub && sub->fromParentSubObjectIndex == index; };
    RenderObject* view = obj->prefabSubObjects[index];
    // With three parts and sub-entities claiming 0 and 2, part 1 is hidden. Nothing is shown again
    // here.
    if (view && std::ranges::none_of(subEntities, claims)) view->Object().SetActive(false);
  }
}

void RenderEntity::RestoreSubEntity(const std::shared_ptr<PersistentRenderObjectData>& data) {
  if (!data) return;
  const int index = data->fromParentSubObjectIndex;
  const int count = std::ssize(obj->prefabSubObjects);
  // The record names a part that this view does not have; it is reported and skipped, and the
  // other records still load.
  if (index >= count) {
    LogError("Sub-objects mismatch {} {}", count > 0 ? std::to_string(count) : "", index);
    return;
  }
  RenderEntity* sub =
      index < 0 ? Manager().CreateObjectFromData(data, this) : Manager().CreateSubEntity(*this, index, data);
  if (sub) OnLoadedSubEntity(*sub);
}

std::shared_ptr<RenderObjectStatus> RenderEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving) {
  // Null means that there is nothing to save. Otherwise the base fills in a record that the caller
  // may supply, so a derived type can pass a larger one.
  if (IsTrash()) return nullptr;
  if (!saving) saving = std::make_shared<RenderObjectStatus>();
  saving->active = isActive;
  const Ref<ObjectSprite> sprite = GetSpriteController();
  // Without a view, the sprite state that UnMountObj put aside is saved.
  saving->spriteStatus = sprite ? sprite->GetSpriteStatus() : spriteWhenUnmounted;
  return saving;
}

void RenderEntity::ExportBasicData(PersistentRenderObjectData& data) {
  data.entity = this;
  data.entityTypeName = TypeName();
  data.id = id;
  data.type = ObjectType;
  data.varient = Varient;
  data.poolTiming = poolTiming;
  data.prefabInfo = prefabInfo.IsSet() ? std::optional(prefabInfo) : std::nullopt;
  // The name without ids is stored, since GenEntityName adds those again after loading.
  data.name = entitySelfName;
  data.position = Position();
  data.euler = EulerAngles();
  data.localScale = LocalScale();
  data.isLarge = IsLargeObject;
  data.fromParentSubObjectIndex = fromParentSubObjectIndex;
}

void RenderEntity::ImportBasicData(const PersistentRenderObjectData& data) {
  id = data.id;
  // A value that the enumeration does not name is ignored, and the entity keeps the type it has.
  if (!EnumName(data.type).empty()) ObjectType = data.type;
  Varient = data.varient;
  poolTiming = data.poolTiming;
  RejoinWalks();
  entitySelfName = data.name;
  MoveTo(data.position);
  SetEulerAngles(data.euler);
  SetLocalScale(data.localScale);
  IsLargeObject = data.isLarge;
  fromParentSubObjectIndex = data.fromParentSubObjectIndex;
  // Comes last, as the name is made of the id and self name just read.
  GenEntityName();
}

void RenderEntity::Init(const RenderObjectStatus* loadingStatus) {
  inited = true;
  if (loadingStatus) SetActiveFlag(loadingStatus->active);
  // A part made before the saved state came back, such as the body of a hero who entered the level standing
  // aside, is out of play with it, as a part made later would be.
  if (!isActive) ForEachLiving(subEntities, [](RenderEntity& sub) { sub.SetActiveFlag(false); });
}

void RenderEntity::OnStart() {
  if (const Ref<ObjectSprite> sprite = GetSpriteController()) sprite->Reset();
}

void RenderEntity::MountObj(RenderObject& view, bool applyStatus) {
  if (IsMounted()) LogWarning("Calling MountObj to mounted entity {}", ToString());
  obj = &view;
  prefabInfo = view.prefabInfo;
  mountedTransform = &view.GetTransform();
  mountedSceneObject = &view.Object();
  view.entity = this;
  isMounted = true;
  RejoinWalks();

  // A pose about to be set need not be kept through the move.
  if (!createStatus || !createStatus->dontSetParentTransform)
    PlaceUnderParent(view.GetTransform(), !applyStatus);
  view.Object().name = Name();
  if (applyStatus) {
    mountedTransform->SetPosition(position);
    mountedTransform->SetRotation(rotation);
    mountedTransform->SetLocalScale(localScale);
    view.Object().SetActive(isActive);
  }
  // A started entity already has its sub-entities, so a later mount only hides the parts that none
  // of them claims. Everything below belongs to the first mount.
  if (IsStarted()) return HideUnclaimedSubObjects();

  const auto data = createStatus ? createStatus->data : nullptr;
  if (view.spriteController) {
    if (data && data->status) {
      view.spriteController->SetSpriteStatus(data->status->spriteStatus.get());
    } else {
      view.spriteController->Reset();
    }
  }
  InitSubEntities(data.get());
}

void RenderEntity::PlaceUnderParent(Transform& transform, bool keepWorldPose) const {
  // An entity without a parent goes under the scene root of its type. A part of the parent's view
  // is already in place, and a sub-object made at run time goes under the parent's transform.
  if (!ParentEntity) return transform.SetParent(Manager().GetObjectTypeRoot(ObjectType), keepWorldPose);
  if (IsFromParentSubObject()) return;
  if (!ParentEntity->IsMounted()) LogError("父对象未mounted无法设定parent");
  transform.SetParent(ParentEntity->mountedTransform, keepWorldPose);
}

void RenderEntity::UnMountObj(bool /*saveData*/) {
  // Pose and sprite state must be read before ClearMount cuts the tie to the view.
  RememberTransform();
  if (const Ref<ObjectSprite> sprite = GetSpriteController()) spriteWhenUnmounted = sprite->GetSpriteStatus();
  ClearMount();
}

void RenderEntity::RestoreSprite() {
  const Ref<ObjectSprite> sprite = GetSpriteController();
  if (!sprite) return;
  // With no state put aside, the sprite is reset, so that nothing from the view's earlier use
  // shows.
  spriteWhenUnmounted ? sprite->SetSpriteStatus(spriteWhenUnmounted.get()) : sprite->Reset();
}

void RenderEntityManual::OnStart() {
  RenderEntity::OnStart();
  SetPoolLevel(PoolLevel::Trash);
}

void RenderGroupEntity::OnStart() {
  RenderEntity::OnStart();
  EnableSubEntityIndividualPooling = true;
  SetPoolLevel(PoolLevel::Outside);
  IsLargeObject = true;

  // The range starts as a box of 1 by 1 above the origin, so it has a size even without renderers.
  Bounds range = Bounds::FromMinMax({-0.5f, 0.5f}, {0.5f, 1.5f});
  for (const SpriteRenderer* renderer : GetViewComponentsInChildren<SpriteRenderer>()) {
    // Centres are made relative to the entity: at (1, 0), a renderer at (3, 0) with extents (1, 1)
    // covers x 1 to 3 and y -1 to 1. Joined with the starting box, that gives x -0.5 to 3 and y -1
    // to 1.5.
    range.Encapsulate(
        Bounds{renderer->GetTransform().Position2D() - Position2D(), renderer->WorldBounds().extents});
  }
  localRange = Rect::FromMinMax(range.Min(), range.Max());
}

}  // namespace game
