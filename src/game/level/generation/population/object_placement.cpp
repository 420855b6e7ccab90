// Places the objects that a chapter's settings list, each where its layer has room for it.

#include "engine/physics/collider.h"
#include "game/data/settings/chapter_setting.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/scenery/decorate_big_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/battle/destroyable_object.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using ObjectSetting = LevelGenOneTypeObjectSetting;

// The starting point for taking the smallest limit in a group. If no setting rolls an object, this
// number itself is passed on to the layer's room.
constexpr int kNoLimit = 99;

// A fixed range goes before a rate: 2 to 4 gives 2, 3 or 4 objects whatever the floor. Otherwise
// the rate scales with the floor, so 0.01 to 0.02 on 500 cells gives between 5 and 10.
int RollCount(const ObjectSetting& setting, size_t floorCells) {
  if (setting.randomMax >= 1) return Random::Range(setting.randomMin, setting.randomMax + 1);
  if (setting.randomMaxRate <= 0) return 0;
  // Rounded down, so a small floor may get none: a product of 0.9 gives 0.
  return TruncateToInt(Random::Range(setting.randomMinRate, setting.randomMaxRate) *
                       static_cast<float>(floorCells));
}

// A plain list hides the weighted one and gives its entries equal chances. The answer is an empty
// reference when the weighted list yields nothing, and GenGroupObject then skips the object.
AssetRef<Template> RollTemplate(const ObjectSetting& setting) {
  if (!setting.list.empty()) return CommonFunctions::RandomElement(setting.list);
  const WeightPrefab* picked = CommonFunctions::RandomWeightElement(setting.weightList);
  return picked ? picked->prefab : AssetRef<Template>();
}

// A root that is itself destroyable stands for the whole, and its sub-entities are not looked at.
std::vector<DestroyableEntity*> GetDestroyablesFromEntity(RenderEntity* root) {
  if (auto* whole = dynamic_cast<DestroyableEntity*>(root)) return {whole};
  std::vector<DestroyableEntity*> parts;
  for (const Ref<RenderEntity>& sub : Deref(root).GetSubEntities()) {
    if (auto* part = sub.As<DestroyableEntity>()) parts.push_back(part);
  }
  return parts;
}

// Answers whether the object has a solid collider.
bool EncloseSolids(const RenderObject& view, Bounds& box) {
  bool isSolid = false;
  for (const Collider* collider : view.GetComponentsInChildren<Collider>()) {
    // Triggers stop nothing, so they neither widen the box nor make the object solid.
    if (collider->isTrigger) continue;
    box.Encapsulate(collider->WorldBounds());
    isSolid = true;
  }
  return isSolid;
}

}  // namespace

// What all objects of one GenObjects call share. It refers to the layer's room and doesn't own it,
// so placing one object changes what the next one finds.
struct LevelGeneratorNew::ObjectGroup {
  // Rounds up so that an object is not given too little room: at a scale of 4, 4 cells take 1
  // layout cell and 5 take 2.
  int ToLayoutCells(int cells) const { return (cells + scale - 1) / scale; }

  LevelGenObjectLayer layer;
  LayerGenSpace& space;
  bool isBlock;
  bool growsFloor;  // the floor widens to make room for them
  int scale;        // final cells to a side of a present one
};

// A setting marked sameOrderWithPrev is shuffled in with the one before it.
void LevelGeneratorNew::TryGenObjectsAtTiming(LevelGenObjectTiming timing) {
  std::vector<const ObjectSetting*> group;
  for (const ObjectSetting& setting : ChapterOrSectionSetting()->genningSettings) {
    // Only settings of one layer can join, since a group works with the room of a single layer.
    const bool joins = setting.timing == timing && setting.sameOrderWithPrev && !group.empty() &&
                       group.back()->layer == setting.layer;
    // A setting with another timing also closes the group, so two settings that it separates are
    // not shuffled together. The exchange leaves the group empty for the next one.
    if (!joins && !group.empty()) GenObjects(std::exchange(group, {}));
    if (setting.timing == timing) group.push_back(&setting);
  }
  // The loop closes a group only when a later setting arrives, so the last one is still open here.
  if (!group.empty()) GenObjects(group);
}

// Rolls a count for each setting, puts one entry per object into a single list and shuffles it, so
// that settings compete for room in random order. `settings` must not be empty, as the first one
// gives the layer and the timing.
void LevelGeneratorNew::GenObjects(const std::vector<const ObjectSetting*>& settings) {
  std::vector<const ObjectSetting*> placements;
  struct {
    int exceedWall, maxOverlap;
    bool realExceedWall;
  } rules{.exceedWall = kNoLimit, .maxOverlap = kNoLimit, .realExceedWall = true};
  bool isBlock = false;
  for (const ObjectSetting* setting : settings) {
    const int count = RollCount(*setting, floorPointsList.size());
    if (count < 1) continue;
    placements.insert(placements.end(), count, setting);
    // Indexing creates the entry, so the type is present even if none of its objects finds a
    // place.
    entitiesByObjectType[setting->objectType];
    isBlock |= setting->isBlock;
    // The strictest rule holds for the whole group: limits of 3 and 1 over walls give 1. Settings
    // that rolled no object have no say.
    rules = {std::min(rules.exceedWall, setting->exceedWall), std::min(rules.maxOverlap, setting->overlapMax),
             rules.realExceedWall && setting->realExceedWall};
  }
  CommonFunctions::Shuffle(placements);

  const ObjectSetting& first = *settings.front();
  entitiesByObjectLayer[first.layer];
  if (rules.realExceedWall) LogInfo("hey");
  // Fetched even for a group with nothing to place: that may rebuild the layer's room.
  LayerGenSpace& space = Deref(GetLayerGenSpaceData(first.layer, rules.exceedWall, /*dontCreate=*/false,
                                                    rules.maxOverlap, rules.realExceedWall));
  if (space.IsEmpty() || placements.empty()) return;
  // At this timing one layout cell stands for several final ones, so sizes are divided by the
  // scale. The lower bound of 1 prevents a division by zero.
  const bool isCoarse = first.timing == LevelGenObjectTiming::AfterExpandFrame;
  const ObjectGroup group{.layer = first.layer,
                          .space = space,
                          .isBlock = isBlock,
                          .growsFloor = isCoarse && rules.exceedWall >= 1,
                          .scale = isCoarse ? std::max(basicSizeToExpand, 1) : 1};
  for (int i = 0; i < std::ssize(placements); ++i) GenGroupObject(group, *placements[i], i);
}

void LevelGeneratorNew::GenGroupObject(const ObjectGroup& group, const ObjectSetting& setting, int order) {
  const PrefabInfo prefab(RollTemplate(setting));
  if (!prefab.IsSet()) return;
  LogInfo("Genned Object {} {}", order, setting.name);
  // Needed for every object, as the one before may have lowered the room around it.
  group.space.SortList();
  // An early way out before anything is created. It rounds down and uses the smallest size, so it
  // lets doubtful cases through; the exact test follows once the size is known.
  if (!group.space.CheckHaveSpace((setting.spacing + setting.minSize) / group.scale)) return;

  // Its size may be random, so it is made before its place is known.
  RenderEntity& entity = Deref(GetEntity(
      ObjectsManager::Instance()->CreateObject(prefab, {}, {.setting = CreateObjectSetting::None})));
  Vec2 extent = CalcAndRecordPrefabSize(prefab);
  // Comes before the size is taken, because it may roll a new scale for the light.
  if (setting.objectType == LevelObjectType::DecorateLight) AddDecorateLight(entity, order);
  if (auto* decoration = dynamic_cast<DecorateBigEntity*>(&entity)) {
    decoration->RecalcSize();
    // The recorded size belongs to the template, while this decoration may have come out larger or
    // smaller.
    extent = decoration->pixelSize;
  }
  // Half the larger side, rounded up, plus the spacing. A side of 5 cells with a spacing of 2
  // needs 2 + 3 = 5, which is 2 layout cells at a scale of 4.
  const int need = group.ToLayoutCells(setting.spacing +
                                       (map->FloatDisToPointDisCell(std::max(extent.x, extent.y)) + 1) / 2);
  IntVector2 point;
  // An object without a place is removed before it is listed by type or layer, so a rebuilt room
  // won't count it.
  if (!group.space.CheckHaveSpace(need) || !group.space.TryGetRandomPointForSpace(need, point))
    return entity.DestroyThis(/*immediately=*/false);

  const Vec2 position = map->PointToCenterPosition(point);
  // The depth is 0 unless the lower bound is truly below the upper one.
  entity.MoveTo(ToVec3(position, setting.randomMinZ < setting.randomMaxZ
                                     ? Random::Range(setting.randomMinZ, setting.randomMaxZ)
                                     : 0));
  // In layout units: an extent of 8 at a scale of 4 reaches 1 to each side.
  const Vec2 half = extent / (2 * static_cast<float>(group.scale));
  const CellBox covered = map->CellsBetween(position - half, position + half);
  LogInfo("put object {} {}-{}", point.ToString(), covered.min.ToString(), covered.max.ToString());
  OccupyWithGroupObject(group, point, covered, setting.spacing);
  entitiesByObjectType[setting.objectType].emplace_back(&entity);
  // GetLayerGenSpaceData hands this list to Init, which is how a rebuilt room learns of the
  // objects already placed.
  entitiesByObjectLayer[group.layer].emplace_back(&entity);
  entity.UpdatePooling();
}

void LevelGeneratorNew::OccupyWithGroupObject(const ObjectGroup& group, IntVector2 point,
                                              const CellBox& covered, int spacing) {
  const int reach = group.ToLayoutCells(spacing);
  // Widened before the cells are marked, so that the search that follows can go as far as the
  // spacing asks.
  group.space.EnsureMaxDistance(reach);
  const std::deque<Graph2dNode> visited = group.space.AddUsedPointsSquare(covered.min, covered.max);
  if (group.layer == LevelGenObjectLayer::FloorObject && !map->tileFlags.empty()) {
    // `isBlock` belongs to the group: one blocking setting marks the cells of all objects shuffled
    // in with it.
    const TileFlag flags = group.isBlock ? TileFlag::AnyObj | TileFlag::StaticBlockObj : TileFlag::AnyObj;
    map->AddFlagToSquareFromCenter(point, covered.Size().x, covered.Size().y, flags);
  }
  for (const Graph2dNode& node : visited) {
    // The insertion tells whether the cell is new, which keeps the set and the list in step and
    // the list free of repeats.
    if (group.growsFloor && node.depth <= reach && floorPoints.insert(node.point).second)
      floorPointsList.push_back(node.point);
  }
  LogInfo("Add objs bfs result {} {}", visited.size(),
          visited.empty() ? std::string("None") : std::to_string(visited.back().depth));
}

// Asking with other rules than before may rebuild it, which forgets cells that were reserved without an
// object.
LayerGenSpace* LevelGeneratorNew::GetLayerGenSpaceData(LevelGenObjectLayer layer, int exceedWall,
                                                       bool dontCreate, int maxOverlap, bool realExceedWall) {
  if (LayerGenSpace* known = layerSpaceDict.Find(layer)) {
    // Room built for another wall allowance is of no use, so it is reset and built again below. A
    // higher overlap limit has the same effect through TryUpdateMaxOverlap.
    if (known->exceedWall != exceedWall) known->Reset();
  } else if (dontCreate) {
    return nullptr;
  } else {
    layerSpaceDict[layer].layer = layer;
  }
  LayerGenSpace& space = layerSpaceDict[layer];
  space.TryUpdateMaxOverlap(maxOverlap);
  if (space.IsInited) return &space;

  // Walls and floor have to be filled in before Init, which builds the room from them.
  if (outWallForFix.empty()) GetWallPointsEarly();
  if (floorPoints.empty()) TryResetFloorPointsSet();
  space.Init(*map, floorPoints, outWallForFix, entitiesByObjectLayer[layer], exceedWall, 0, maxOverlap,
             realExceedWall);
  return &space;
}

// Creates a sample only the first time an address is asked for. Size and blocking are stored
// together, so once this has run MeasuredBlocking has an answer.
Vec2 LevelGeneratorNew::CalcAndRecordPrefabSize(const AssetRef<Template>& prefab) {
  const std::string& key = prefab.Address();
  if (const Vec2* size = prefabSize.Find(key)) return *size;
  const PrefabMeasure measure = MeasureTemplate(PrefabInfo(prefab));
  prefabSize[key] = measure.size;
  prefabBlocking[key] = measure.isBlock;
  return measure.size;
}

Vec2 LevelGeneratorNew::CalcAndRecordPrefabSize(const PrefabInfo& prefab) {
  // A prefab with a loaded template is recorded under its address, any other under its resource
  // key. MeasuredBlocking makes the same choice, and the two must stay alike or it would look in
  // the wrong record.
  if (prefab.prefab && prefab.prefab.Get()) return CalcAndRecordPrefabSize(prefab.prefab);
  const std::string key = prefab.GetResStringKey();
  if (const Vec2* size = prefabStrSize.Find(key)) return *size;
  const PrefabMeasure measure = MeasureTemplate(prefab);
  prefabStrSize[key] = measure.size;
  prefabStrBlocking[key] = measure.isBlock;
  return measure.size;
}

bool LevelGeneratorNew::MeasuredBlocking(const PrefabInfo& prefab) const {
  const bool* isBlock = prefab.prefab && prefab.prefab.Get()
                            ? prefabBlocking.Find(prefab.prefab.Address())
                            : prefabStrBlocking.Find(prefab.GetResStringKey());
  // A prefab that was not measured before counts as not blocking.
  return isBlock && *isBlock;
}

LevelGeneratorNew::PrefabMeasure LevelGeneratorNew::MeasureTemplate(const PrefabInfo& prefab) {
  RenderObject* sample =
      ObjectsManager::Instance()->CreateObject(prefab, {}, {.setting = CreateObjectSetting::None});
  if (!sample) throw std::runtime_error("there is no template " + prefab.ToString());
  PrefabMeasure measure;
  measure.size = CalcAndRecordPrefabSize(*sample, measure.isBlock);
  // At once: the level may be saved before the frame that would end it, and a sample has an object id.
  sample->entity->DestroyThis(/*immediately=*/true);
  return measure;
}

Vec2 LevelGeneratorNew::CalcAndRecordPrefabSize(RenderObject& view, bool& isBlock) {
  isBlock = false;
  if (const auto* decoration = view.entity.As<DecorateBigEntity>()) {
    isBlock = decoration->IsBlock();
    return decoration->pixelSize;
  }
  // Starts as a single point and only grows, so an object with nothing solid keeps the size of a
  // point.
  Bounds box{view.GetTransform().Position2D()};
  const std::vector<DestroyableEntity*> parts = GetDestroyablesFromEntity(view.entity);
  // EncloseSolids also widens the box. It runs on the whole view only when there are no
  // destroyable parts; otherwise the loop below takes them one by one.
  isBlock = parts.empty() && EncloseSolids(view, box);
  for (DestroyableEntity* part : parts) {
    const auto& partView = Deref(dynamic_cast<DestroyableObject*>(part->EnsureMounted()));
    // A part without a collider still counts towards the size by its position.
    if (!partView.GetComponentInChildren<Collider>()) box.Encapsulate(part->Position2D());
    // EncloseSolids stands first so that the box grows for breakable parts too; only a solid part
    // that can't be destroyed makes the object blocking.
    isBlock |= EncloseSolids(partView, box) && partView.undestroyable;
  }
  return box.Size();
}

void LevelGeneratorNew::OnFixedStep() {
  constexpr int kTopObjectsStep = 5;
  // Compared for equality, so the call is made when the count reaches five and not on the steps
  // after it.
  if (++fixedCount == kTopObjectsStep) CreateTopObjects();
}

void LevelGeneratorNew::CreateTopObjects() {
  constexpr size_t kFewestBottoms = 5;
  if (bottomDestroyableObjects.size() < kFewestBottoms) return;
}

}  // namespace game
