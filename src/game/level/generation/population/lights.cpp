// Decorative lights: their colours on every level, and their places on levels that were drawn by hand.

#include "engine/render/sprite_renderer.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/chapter_setting.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_session.h"
#include "game/fx/scenery/random_sprite.h"
#include "game/level/generation/painting/tile_painter.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/map/premade_map.h"
#include "game/level/objects/scenery/decorate_big_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Used when the level's settings have no DecorateLight entry; an entry that is present wins, even
// with a smaller number.
constexpr int kDefaultLightCount = 30;
// A light's place in its batch is added to this, so the light with order 3 is drawn at sorting
// order 103.
constexpr int kFirstLightOrder = 100;
constexpr int kLightWallAllowance = 5;  // cells by which a light may spill over a wall
// Once the wanted number of passes is done, GenLightsNotOverlap stops as soon as the roomiest cell
// has less room than this.
constexpr int kSpaceWorthALight = 5;
// Bounds the passes that look for leftover room: with 30 lights wanted, the loop ends after 1030
// passes at the latest.
constexpr int kMaxExtraLights = 1000;

constexpr float kStatueSpacing = 20;
constexpr float kStatueDepth = -2;
constexpr float kFireSpacing = 10;
constexpr float kFireDepth = -0.5f;

// Dark places get a light in one block of each four at a time, so that neighbouring blocks see each other's.
constexpr int kDarkBlockSize = 15;
// Two per axis makes four passes in all, which together visit every block once.
constexpr int kDarkPassesPerAxis = 2;
constexpr int kDarkDistance = 7;
// The light's cell is drawn from this many of the darkest cells in a block, so it is not simply
// the darkest one.
constexpr int kDarkestCandidates = 15;

// Answers at most `count` cells, often fewer: a pick that is too near a kept one is dropped and no
// other is drawn in its place. With a spacing of 10, picks at (0,0), (6,0) and (12,0) leave the
// first and the last.
CellList PickSpaced(const CellList& candidates, int count, float spacing) {
  CellList picked = CommonFunctions::RandomElements(candidates, count);
  // The loop below favours whichever cell comes first, so this order decides which of two close
  // picks survives: the one further left.
  std::ranges::stable_sort(picked, {}, &IntVector2::x);
  CellList kept;
  for (IntVector2 cell : picked) {
    if (std::ranges::none_of(kept,
                             [&](IntVector2 other) { return IntVector2::Distance(cell, other) < spacing; }))
      kept.push_back(cell);
  }
  return kept;
}

// Writes the steps over the floor from `sources` wherever they are fewer than before; answers the cells
// reached. `distanceOf` gives a cell's number to read and write.
template <class DistanceOf>
std::deque<Graph2dNode> LowerDistances(const MapData& map, const CellList& sources, DistanceOf distanceOf) {
  // The comparison is strict, so cells that already have an equal or smaller number are refused
  // and the search stays within the area that a new source improves.
  const auto isNearer = [&](const Graph2dNode& node) {
    return map.IsFloor(node.point) && node.depth < distanceOf(node.point);
  };
  std::deque<Graph2dNode> reached = map.Search(sources, {.checkNearNode = isNearer});
  // Written after the search is complete, so the test above compares with the old numbers
  // throughout.
  for (const Graph2dNode& node : reached) distanceOf(node.point) = node.depth;
  return reached;
}

}  // namespace

// Rolls a new colour and opacity within the chapter's limits. Used both for a new light and,
// through ResetLights, for those already standing.
void LevelGeneratorNew::RandomOneDecorateLight(const LightSetting& lightSetting, SpriteRenderer& renderer) {
  using CommonFunctions::RandomColorChannel;
  const Vec3 hsv{RandomColorChannel(lightSetting.subLightMinH, lightSetting.subLightMaxH),
                 RandomColorChannel(lightSetting.subLightMinS, lightSetting.subLightMaxS),
                 RandomColorChannel(lightSetting.subLightMinV, lightSetting.subLightMaxV)};
  renderer.color =
      Color::FromHsv(hsv, RandomColorChannel(lightSetting.subLightMinA, lightSetting.subLightMaxA));
  if (auto* random = renderer.GetComponent<RandomSprite>()) {
    // The limits have to be in place before ReRandom is called, or the new roll would not follow
    // this light setting.
    random->randomScaleMin = lightSetting.subLightMinSize;
    random->randomScaleMax = lightSetting.subLightMaxSize;
    random->ReRandom();
  }
}

// Also called by GenGroupObject for placed objects of the DecorateLight type. The view is mounted
// first because the sprite to be coloured belongs to it. Only the id is kept, and
// MountedLightSprites looks the object up again when it is needed.
void LevelGeneratorNew::AddDecorateLight(RenderEntity& light, int order) {
  SpriteRenderer& renderer = Deref(Deref(light.EnsureMounted()).GetComponentInChildren<SpriteRenderer>());
  RandomOneDecorateLight(GameFunctions::GetLightSetting(), renderer);
  renderer.sortingOrder = kFirstLightOrder + order;
  decorateLights.push_back(light.id);
}

// The main light is loaded even for a premade map that wants no random lights. After that, one of
// the two floor generators and then GenWallLights collect the cells they light in `lightPoints`,
// and LightDarkAreas measures darkness from those cells, so it has to come last.
void LevelGeneratorNew::DecorateWithLights(const CellList& floorCells) {
  LoadMainLight();
  if (premadeMap && !premadeMap->genRandomLight) return;
  const CellSet floorSet(floorCells.begin(), floorCells.end());
  const LevelSettingElement* count = FindSetting(LevelSettingID::DecorateLight);
  const int lightCnt = count ? count->GetInt() : kDefaultLightCount;
  CellSet lightPoints;
  chapterSetting->lightDontOverlap ? GenLightsNotOverlap(lightCnt, floorSet, lightPoints)
                                   : GenLightsOld(lightCnt, floorSet, lightPoints);
  GenWallLights(floorSet, lightPoints);

  // Lights that don't overlap are already added until little room is left, so the search for dark
  // areas follows only the other generator.
  if (chapterSetting->lightDontOverlap || RunSession::Current().IsSpeicalLevel(SpecialLevelType::TestDrops))
    return;
  // This step places destroyable objects and not mere decoration, so a premade map must also allow
  // random objects.
  if (!premadeMap || premadeMap->genRandomObjs) LightDarkAreas(floorCells, lightPoints);
}

// The chapter's next light, or the one before when it has none of its own.
void LevelGeneratorNew::PickFloorLight(PrefabInfo& prefab) const {
  if (const WeightPrefab* picked = CommonFunctions::RandomWeightElement(chapterSetting->decorateLightObjects))
    prefab = PrefabInfo(picked->prefab);
}

RenderEntity* LevelGeneratorNew::GenFloorLight(const PrefabInfo& prefab, const Vec2& position, int order) {
  RenderEntity* light = GetEntity(ObjectsManager::Instance()->CreateObject(
      prefab, ToVec3(position), {.setting = CreateObjectSetting::None}));
  AddDecorateLight(Deref(light), order);
  return light;
}

// Takes the cells of the entity's world rectangle and keeps those in `floorCells`; what spills
// over walls is not counted as lit.
CellList LevelGeneratorNew::FloorUnder(RenderEntity& entity, const CellSet& floorCells) const {
  const Rect range = entity.GetWorldRange();
  CellList cells;
  for (IntVector2 cell : map->CellsBetween(range.Min(), range.Max())) {
    if (floorCells.contains(cell)) cells.push_back(cell);
  }
  return cells;
}

// Each light goes to a random floor cell with no regard to the others, so they may overlap. An
// empty floor list ends the loop before a cell is drawn from it.
void LevelGeneratorNew::GenLightsOld(int lightCnt, const CellSet& floorCells, CellSet& lightPoints) {
  PrefabInfo prefab(ResType::MapLight, "LightDefault");
  for (int i = 0; i < lightCnt && !floorPointsList.empty(); ++i) {
    PickFloorLight(prefab);
    RenderEntity& light = *GenFloorLight(
        prefab, map->PointToCenterPosition(CommonFunctions::RandomElement(floorPointsList)), i);
    for (IntVector2 cell : FloorUnder(light, floorCells)) lightPoints.insert(cell);
    ObjectsManager::Instance()->CheckShouldStoreEntity(light);
  }
}

// Tries that many, and goes on while any floor is far from a light.
void LevelGeneratorNew::GenLightsNotOverlap(int lightCnt, const CellSet& floorCells, CellSet& lightPoints) {
  // The list holds pointers into this grid. A number lowered through the grid is therefore seen by
  // the next sort, and the grid must not be replaced or resized while the list is in use.
  Grid<PointSpace> spaces = map->NewGrid<PointSpace>();
  std::vector<PointSpace*> spaceList;
  for (const Graph2dNode& node : map->SearchFloor(outWallForFix)) {
    if (!floorCells.contains(node.point)) continue;
    // Only the distance from walls gets the allowance. A cell 2 steps from a wall starts with 7
    // and can hold a light 14 cells across, while a cell 2 steps from a lit one is later lowered
    // to plain 2.
    spaces[node.point] = {.point = node.point, .space = node.depth + kLightWallAllowance};
    spaceList.push_back(&spaces[node.point]);
  }

  PrefabInfo prefab(ResType::MapLight, "LightDefault");
  for (int i = 0; i < lightCnt + kMaxExtraLights && !spaceList.empty(); ++i) {
    PickFloorLight(prefab);  // before the lights are counted, so also on the pass that finds no more room
    // Sorted again on each pass, since the last light lowered some numbers; both `largest` and the
    // binary search below rely on the descending order.
    std::ranges::stable_sort(spaceList, std::greater(), &PointSpace::space);
    const int largest = spaceList.front()->space;
    LogInfo("Genned Light {} {}", i, largest);
    // The first `lightCnt` passes run whatever the room. A pass whose light turns out too big
    // counts as one of them, so fewer lights than wanted may stand in the end.
    if (i >= lightCnt && largest < kSpaceWorthALight) break;
    // Made without a place, because its size is known only once it exists and the size decides
    // where it can go.
    auto& light = Deref(dynamic_cast<DecorateBigEntity*>(GenFloorLight(prefab, {}, i)));
    light.RecalcSize();
    const int need = light.MaxSide / 2;
    // The light fits nowhere, but the loop goes on, as a later pass may pick a smaller one. This
    // test also guarantees that the search below finds at least the first entry.
    if (largest < need) {
      LogInfo("DestroyThis {} {}", light.MaxSide, largest);
      light.DestroyThis();
      continue;
    }
    LogInfo("put light {} {}", light.MaxSide, largest);
    // The cells go from the roomiest down: the last one with room enough, and any before it.
    const int last = CommonFunctions::BinarySearchLastMatch(
        spaceList, need, [](const PointSpace* entry, int wanted) { return entry->space < wanted ? 1 : 0; });
    light.MoveTo(map->PointToCenterPosition(spaceList[Random::Range(0, last + 1)]->point));
    const CellList lit = FloorUnder(light, floorCells);
    lightPoints.insert(lit.begin(), lit.end());
    // Cells near the new light now count their steps to its lit floor, which keeps the next lights
    // away from it.
    const std::deque<Graph2dNode> reached =
        LowerDistances(*map, lit, [&](IntVector2 cell) -> int& { return spaces[cell].space; });
    // The deepest cell may be read only if something was reached, since back() on an empty deque
    // is undefined.
    LogInfo("Add light bfs result {} {}", reached.size(),
            reached.empty() ? std::string("None") : std::to_string(reached.back().depth));
    light.UpdatePooling();
  }
}

// Statues and fires stand in the corners of rooms.
void LevelGeneratorNew::GenWallLights(const CellSet& floorCells, CellSet& lightPoints) {
  // The setting is read only after a check that it exists; a level without it gets none.
  const auto countOf = [this](LevelSettingID id) {
    return HaveLevelBasicSetting(id) ? Setting(id).GetInt() : 0;
  };
  const int statues = countOf(LevelSettingID::WallStatue);
  const int fires = countOf(LevelSettingID::WallLight);
  // A copy, so that dropping cells leaves `outWallForFix` whole for its other users.
  CellList corners = outWallForFix;
  std::erase_if(corners, [this](IntVector2 cell) {
    // A cell with no recorded shape is given WallC, which is neither of the two accepted shapes,
    // and so drops out.
    const TileType shape = edgeType.GetOr(cell, TileType::WallC);
    return (shape != TileType::WallTLIn && shape != TileType::WallTLInTop) || map->HasFlagAnyObj(cell);
  });
  const auto place = [this](const char* name, IntVector2 cell, float depth, int rotate) {
    // The flag is what keeps a later fire off this cell.
    map->AddFlagAnyObj(cell);
    ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, name,
                                             ToVec3(map->PointToCenterPosition(cell), depth),
                                             {.rotation = RotationZ(Near4PointAngleFromUp[rotate])});
  };

  for (IntVector2 cell : PickSpaced(corners, statues, kStatueSpacing)) {
    const Vec2 at = map->PointToCenterPosition(cell);
    LogInfo("WallStatue ({:.2f}, {:.2f}) {}", at.x, at.y, cell.ToString());
    place("WallStatue", cell, kStatueDepth, edgeRotate.GetOr(cell));
  }
  // Drawn from the same corners as the statues, which were filtered before any statue stood. The
  // flag therefore has to be checked again, and a fire whose cell is taken is given up.
  for (IntVector2 cell : PickSpaced(corners, fires, kFireSpacing)) {
    if (map->HasFlagAnyObj(cell)) continue;
    place("WallFire", cell, kFireDepth, 0);
    // A fire stands on a wall cell, so the floor among its eight neighbours is what counts as lit.
    // Statues add nothing here.
    for (IntVector2 step : Near8PointAdd) {
      if (floorCells.contains(cell + step)) lightPoints.insert(cell + step);
    }
  }
}

// Floor that no light can be walked to from counts as lit.
void LevelGeneratorNew::LightDarkAreas(const CellList& floorCells, const CellSet& lightPoints) {
  Grid<int> disToLight = map->NewGrid<int>();
  CellList sources(lightPoints.begin(), lightPoints.end());
  for (int pass = 0; pass < kDarkPassesPerAxis * kDarkPassesPerAxis; ++pass) {
    LogInfo("Iteration {} from points {}", pass, sources.size());
    // The first pass must write its distances without comparing: the grid still holds zeros, and
    // no step count is below zero, so LowerDistances would change nothing.
    if (pass == 0) {
      for (const Graph2dNode& node : map->SearchFloor(sources)) disToLight[node.point] = node.depth;
    } else {
      LowerDistances(*map, sources, [&](IntVector2 cell) -> int& { return disToLight[cell]; });
    }
    // The next pass spreads only from the lights just placed, as the older ones are already in
    // `disToLight`.
    sources = FillLightObjInDark(floorCells, disToLight, pass, kDarkPassesPerAxis);
  }
}

// Answers the cells that it has lit.
CellList LevelGeneratorNew::FillLightObjInDark(const CellList& floorCells, const Grid<int>& disToLight,
                                               int gridIteration, int gridIterationPerDimension) {
  // The extra block takes the remainder: a map 40 cells wide has blocks for 0-14, 15-29 and 30-39.
  // When the size divides evenly, the last block stays empty and is skipped.
  const IntVector2 blocks = map->size / kDarkBlockSize + IntVector2{1, 1};
  expandingSplitW = blocks.x;
  expandingSplitH = blocks.y;
  expandingSplitSize = {kDarkBlockSize, kDarkBlockSize};
  Grid<CellList> darkByBlock(blocks.x, blocks.y);
  for (IntVector2 cell : floorCells) {
    // Cells too close to a light, already taken by an object or barred to obstacles are no
    // candidates.
    if (disToLight[cell] < kDarkDistance ||
        map->HasAnyInCombineFlag(cell, TileFlag::AnyObj | TileFlag::DontGenObstacle))
      continue;
    darkByBlock[cell / kDarkBlockSize].push_back(cell);
  }

  CellList lit;
  const int step = gridIterationPerDimension;
  // Pass 0 starts at block (0,0), pass 1 at (1,0), pass 2 at (0,1) and pass 3 at (1,1), each
  // moving on by two. `disToLight` does not change during a pass, but a whole block of 15 cells
  // lies between any two that are handled together.
  for (int x = gridIteration % step; x < blocks.x; x += step) {
    for (int y = gridIteration / step; y < blocks.y; y += step) {
      CellList& cells = darkByBlock(x, y);
      if (cells.empty()) continue;
      std::ranges::stable_sort(cells, std::greater(), [&](IntVector2 cell) { return disToLight[cell]; });
      // With 40 dark cells the last index offered is 14; with 6 it is 5.
      lit.push_back(CommonFunctions::RandomElement(
          cells, 0, std::min(static_cast<int>(cells.size()), kDarkestCandidates) - 1));
      CreateLightObjAtPoint(lit.back());
    }
  }
  return lit;
}

// The reference is empty when the chapter's list yields nothing, and CreateLightObjAtPoint then
// places nothing.
AssetRef<Template> LevelGeneratorNew::GetRandomDestroyableLightPrefab() const {
  const WeightPrefab* picked =
      CommonFunctions::RandomWeightElement(chapterSetting->destroyablePrefabsWithLight);
  return picked ? picked->prefab : AssetRef<Template>();
}

void LevelGeneratorNew::CreateLightObjAtPoint(IntVector2 point) {
  const AssetRef<Template> prefab = GetRandomDestroyableLightPrefab();
  if (!prefab) return;
  // Measuring comes first because it also records whether the prefab blocks; without that record
  // MeasuredBlocking would answer false.
  const IntVector2 cells = CellsOf(CalcAndRecordPrefabSize(prefab));
  GenSomething(point, cells.x, cells.y, /*rotate=*/false, nullptr, prefab,
               MeasuredBlocking(PrefabInfo(prefab)));
}

// Lights whose object is no longer active, or that have no sprite to show, are passed over, so ids
// of vanished lights may stay in `decorateLights`.
std::vector<SpriteRenderer*> LevelGeneratorNew::MountedLightSprites() const {
  std::vector<SpriteRenderer*> sprites;
  for (int id : decorateLights) {
    const RenderEntity* light = ObjectsManager::Instance()->GetActiveObject(id);
    if (auto* sprite = light ? light->GetViewComponentInChildren<SpriteRenderer>() : nullptr)
      sprites.push_back(sprite);
  }
  return sprites;
}

// Keeps each light's present look and only pulls what lies outside the current limits back to the
// nearest one, where ResetLights rolls everything anew.
void LevelGeneratorNew::ClampDecorateLights() {
  using CommonFunctions::ClampColorChannel;
  const LightSetting& setting = GameFunctions::GetLightSetting();
  for (SpriteRenderer* sprite : MountedLightSprites()) {
    const Vec3 hsv = sprite->color.ToHsv();
    sprite->color =
        Color::FromHsv({ClampColorChannel(hsv.x, setting.subLightMinH, setting.subLightMaxH),
                        ClampColorChannel(hsv.y, setting.subLightMinS, setting.subLightMaxS),
                        ClampColorChannel(hsv.z, setting.subLightMinV, setting.subLightMaxV)},
                       ClampColorChannel(sprite->color.a, setting.subLightMinA, setting.subLightMaxA));
    Transform& transform = sprite->GetTransform();
    // The x scale alone is read and then used for all axes, so a light that was stretched becomes
    // uniform.
    transform.SetLocalScale(
        Vec3(Clamp(transform.LocalScale().x, setting.subLightMinSize, setting.subLightMaxSize)));
  }
}

void LevelGeneratorNew::ResetLights() {
  for (SpriteRenderer* sprite : MountedLightSprites())
    RandomOneDecorateLight(GameFunctions::GetLightSetting(), *sprite);
  LoadMainLight();
  const RunContext* run = RunContext::Current();
  PlayerEntity* player = run ? run->Hero() : nullptr;
  // Without a run or a hero the work ends here, and the enemies' lights are not refreshed either.
  if (!player) return;
  player->CheckPlayerLight();
  for (EnemyEntity* enemy :
       GameFunctions::GetObjectsNearExactly<EnemyEntity>(RenderObjectType::Enemy, {}, 0, Team::Undefined)) {
    enemy->CheckEnemyLight();
  }
}

}  // namespace game
