/*
 * Sorts a palette's tiles into lookup tables, so that map building can ask for a random tile by
 * type, by size or as a group. Init must run before any lookup and again after typeTypeList
 * changes, as it fills the tables from that list. AddEntry splits each type's tiles into single
 * ones and groups, AddTile files the single ones by size, and MatchUpperTiles pairs wall tiles
 * with their upper versions. The queries only read these tables and answer null, an empty list or
 * a default where nothing fits. Fixed tables describe how wall shapes follow from one another by
 * rotation.
 */
#include "game/level/objects/map/palette_tiles_setting.h"

#include "engine/reflect/type.h"
#include "engine/render/tile_map.h"
#include "game/foundation/helpers/random_picks.h"

namespace game {
namespace {

// Stands in for a weight that is missing or 0, so such tiles can still be picked.
constexpr int kDefaultWeight = 100;
constexpr IntVector2 kOneCell{1, 1};

template <class Map>
const typename Map::mapped_type* Lookup(const Map& map, const typename Map::key_type& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

template <class Map>
typename Map::mapped_type LookupOr(const Map& map, const Tile* tile, typename Map::mapped_type fallback) {
  const auto* found = Lookup(map, tile);
  return found ? *found : fallback;
}

const Tile* PickByWeight(const std::vector<WeightT<const Tile*>>& tiles) {
  const auto* picked = CommonFunctions::RandomWeightElement(tiles);
  return picked ? picked->value : nullptr;
}

const Sprite* SpriteOf(const Tile* tile) { return tile ? tile->sprite.Get() : nullptr; }

}  // namespace

// clang-format off
const std::array<std::array<int, 9>, 21> PaletteTilesSetting::TileAdjacent{{
    {1, 1, 1,  1, 1, 1,  1, 1, 1},  // Base
    {2, 0, 2,  0, 1, 1,  2, 1, 2},  // TL
    {2, 0, 2,  1, 1, 1,  2, 1, 2},  // T
    {2, 0, 2,  1, 1, 0,  2, 1, 2},  // TR
    {2, 1, 2,  0, 1, 1,  2, 1, 2},  // L
    {2, 1, 2,  1, 1, 0,  2, 1, 2},  // R
    {2, 1, 2,  0, 1, 1,  2, 0, 2},  // BL
    {2, 1, 2,  1, 1, 1,  2, 0, 2},  // B
    {2, 1, 2,  1, 1, 0,  2, 0, 2},  // BR
    {2, 0, 2,  1, 1, 1,  2, 0, 2},  // LR
    {2, 0, 2,  0, 1, 1,  2, 0, 2},  // L3
    {2, 0, 2,  1, 1, 0,  2, 0, 2},  // R3
    {2, 1, 2,  0, 1, 0,  2, 1, 2},  // TB
    {2, 0, 2,  0, 1, 0,  2, 1, 2},  // T3
    {2, 1, 2,  0, 1, 0,  2, 0, 2},  // B3
    {2, 0, 2,  0, 1, 0,  2, 0, 2},  // Alone
    {0, 1, 2,  1, 1, 1,  2, 1, 2},  // TLIn
    {2, 1, 0,  1, 1, 1,  2, 1, 2},  // TRIn
    {2, 1, 2,  1, 1, 1,  0, 1, 2},  // BLIn
    {2, 1, 2,  1, 1, 1,  2, 1, 0},  // BRIn
    {2, 2, 2,  2, 1, 2,  2, 2, 2},  // Fallback
}};
// clang-format on

const OrderedMap<TileType, TileEdge> PaletteTilesSetting::TileEdgeDict{
    {TileType::WallC, TileEdge::Base},    {TileType::WallTL, TileEdge::TL},
    {TileType::WallT, TileEdge::T},       {TileType::WallLR, TileEdge::LR},
    {TileType::WallL3, TileEdge::L3},     {TileType::Wall4, TileEdge::Alone},
    {TileType::WallTLIn, TileEdge::TLIn}, {TileType::SkirtTL, TileEdge::TL},
    {TileType::SkirtT, TileEdge::T},      {TileType::SkirtTLIn, TileEdge::TLIn}};

// Shapes that are made by turning another one, with the number of clockwise quarter turns. T is
// open at the top, so one turn gives R, two give B and three give L. Shapes that are not keys here
// have no source to be turned from.
const OrderedMap<TileEdge, TileRotate> PaletteTilesSetting::TileRotateFrom = [] {
  using enum TileEdge;
  return OrderedMap<TileEdge, TileRotate>{
      {R, {T, 1}},   {B, {T, 2}},       {L, {T, 3}},       {TR, {TL, 1}},     {BR, {TL, 2}},
      {BL, {TL, 3}}, {TRIn, {TLIn, 1}}, {BRIn, {TLIn, 2}}, {BLIn, {TLIn, 3}}, {TB, {LR, 1}},
      {T3, {L3, 1}}, {R3, {L3, 2}},     {B3, {L3, 3}}};
}();

// The same table read the other way: T leads to R by 1, B by 2 and L by 3. It is built from
// TileRotateFrom, so it must stay below it, since globals in one source file are initialised in
// order.
const OrderedMap<TileEdge, std::vector<TileRotate>> PaletteTilesSetting::TileRotateTo = [] {
  OrderedMap<TileEdge, std::vector<TileRotate>> turned;
  for (const auto& [shape, from] : TileRotateFrom) turned[from.tileEdge].push_back({shape, from.rotate});
  return turned;
}();

ENGINE_DESCRIBE(PaletteTilesSetting::TileTypeList) { ENGINE_FIELDS(tileType, useWeight, tileIds, weights); }

ENGINE_DESCRIBE(PaletteTilesSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(basicSize, typeTypeList);
}

void PaletteTilesSetting::Init() {
  // Everything is cleared first, so that Init can run again without doubling the tiles.
  tileIdToType.clear();
  tileTypeToId.clear();
  tileTypeToWeightId.clear();
  tileTypeToGroup.clear();
  tileSizeDict.clear();
  tileToSize.clear();
  tileUpReplaces.clear();
  tileDownRecovers.clear();
  // Entries are put in order of type, which decides the type of a tile listed more than once.
  // Being stable, the sort keeps entries of equal type in their given order.
  std::ranges::stable_sort(typeTypeList, {}, &TileTypeList::tileType);
  for (const TileTypeList& entry : typeTypeList) AddEntry(entry);
  // Comes last because it reads the sizes that AddEntry has filed.
  MatchUpperTiles();
}

void PaletteTilesSetting::AddEntry(const TileTypeList& entry) {
  tileTypeToId[entry.tileType] = {};
  if (entry.useWeight) tileTypeToWeightId[entry.tileType] = {};
  TileList* group = nullptr;
  for (size_t i = 0; i < entry.tileIds.size(); ++i) {
    const Tile* tile = entry.tileIds[i].Get();
    // An empty slot starts a new group, and the tiles after it belong to that group. The list A,
    // B, empty, C, D, empty, E gives the single tiles A and B and the groups C, D and E alone.
    if (tile == nullptr) {
      group = &tileTypeToGroup[entry.tileType].emplace_back();
      continue;
    }
    // Does not overwrite, so a tile listed under several types keeps the first of them in sorted
    // order.
    tileIdToType.try_emplace(tile, entry.tileType);
    if (group) {
      group->push_back(tile);
    } else {
      // Weights share the index of tileIds, so empty slots count too. Missing entries give 0 and
      // then the default.
      const int weight = entry.useWeight && i < entry.weights.size() ? entry.weights[i] : 0;
      AddTile(entry, *tile, weight == 0 ? kDefaultWeight : weight);
    }
  }
}

// A tile without a sprite, such as a bare collision block, counts as one cell.
void PaletteTilesSetting::AddTile(const TileTypeList& entry, const Tile& tile, int weight) {
  const Sprite* sprite = SpriteOf(&tile);
  const Vec2 pixels = sprite ? sprite->pixelSize : basicSize;
  IntVector2 size = kOneCell;
  if (basicSize.x > 0 && basicSize.y > 0) {
    // Part cells are cut off: with a basic size of 16, a sprite 40 pixels wide counts as 2 cells.
    // Without a usable basic size each tile counts as one cell.
    size = {TruncateToInt(pixels.x / basicSize.x), TruncateToInt(pixels.y / basicSize.y)};
  }
  // Filed by size whether or not the type uses weights; without them each tile has the same
  // default and the same chance.
  tileSizeDict[entry.tileType][size].emplace_back(&tile, weight);
  tileToSize[&tile] = size;
  // Only tiles of exactly the basic size go on to the plain lists, so a pick by type alone cannot
  // return a larger one. With a basic width of 0, all of them do.
  if (basicSize.x != 0 && !Approximately(pixels, basicSize)) return;
  tileTypeToId[entry.tileType].push_back(&tile);
  if (entry.useWeight) tileTypeToWeightId[entry.tileType].emplace_back(&tile, weight);
}

void PaletteTilesSetting::MatchUpperTiles() {
  const auto* sizes = Lookup(tileSizeDict, TileType::WallUpReplaces);
  if (sizes == nullptr) return;
  std::map<std::string, const Tile*> upperBySpriteName;
  for (const auto& [size, tiles] : *sizes) {
    for (const auto& upper : tiles) {
      // Tiles are matched by sprite name. If two upper tiles share a name, the later one is used.
      if (const Sprite* sprite = SpriteOf(upper.value)) upperBySpriteName[sprite->name] = upper.value;
    }
  }
  for (const TileTypeList& entry : typeTypeList) {
    if (entry.tileType == TileType::WallUpReplaces) continue;
    for (const AssetRef<Tile>& tile : entry.tileIds) {
      const Sprite* sprite = SpriteOf(tile.Get());
      const Tile* const* upper = sprite ? Lookup(upperBySpriteName, sprite->name) : nullptr;
      if (upper == nullptr) continue;
      tileUpReplaces[tile.Get()] = *upper;
      // Several lower tiles may share one upper tile; the way back then leads to the last of them.
      tileDownRecovers[*upper] = tile.Get();
    }
  }
}

const OrderedMap<TilesSetting::TileType, TileType> PaletteTilesSetting::TileTypeConvert = [] {
  using Old = TilesSetting::TileType;
  OrderedMap<Old, TileType> convert;
  for (const auto [old, now] : std::initializer_list<std::pair<Old, TileType>>{
           {Old::Floor, TileType::Floor},
           {Old::Floor1Side0, TileType::Floor1Side0},
           {Old::Floor1Side1, TileType::Floor1Side1},
           {Old::Floor1Side2, TileType::Floor1Side2},
           {Old::Floor1In, TileType::Floor1In},
           {Old::FloorToTriggerRoom, TileType::FloorToTriggerRoom},
           {Old::WallC, TileType::WallC},
           {Old::WallT, TileType::WallT},
           {Old::WallTL, TileType::WallTL},
           {Old::WallTLIn, TileType::WallTLIn},
           {Old::WallDoor, TileType::WallDoor},
           {Old::WallL3, TileType::WallL3},
           {Old::WallLR, TileType::WallLR},
           {Old::Wall4, TileType::Wall4}}) {
    convert[old] = now;
  }
  return convert;
}();

const Tile* PaletteTilesSetting::Convert(TilesSetting::TileType old) const {
  const TileType* now = TileTypeConvert.Find(old);
  // Null for a type without a counterpart. The pick is random, so two calls may give different
  // tiles.
  return now ? GetRandomTileId(*now) : nullptr;
}

const Tile* PaletteTilesSetting::GetRandomTileId(TileType tileType) const {
  // A type marked for weights is picked from its weighted list alone; the plain list is not tried
  // after it.
  if (const WeightTiles* weighted = Lookup(tileTypeToWeightId, tileType)) return PickByWeight(*weighted);
  const TileList* tiles = GetTileIds(tileType);
  return tiles ? CommonFunctions::RandomElement(*tiles) : nullptr;
}

const Tile* PaletteTilesSetting::GetRandomTileId(TileType tileType, IntVector2 size) const {
  const auto* sizes = Lookup(tileSizeDict, tileType);
  // The size must match exactly; no nearby size is tried.
  const WeightTiles* tiles = sizes ? sizes->Find(size) : nullptr;
  return tiles ? PickByWeight(*tiles) : nullptr;
}

PaletteTilesSetting::TileList PaletteTilesSetting::GetRandomTileGroup(TileType tileType) const {
  const auto* groups = Lookup(tileTypeToGroup, tileType);
  // The group is returned whole, with its tiles in listed order, or empty if the type has none.
  return groups ? CommonFunctions::RandomElement(*groups) : TileList();
}

const PaletteTilesSetting::TileList* PaletteTilesSetting::GetTileIds(TileType tileType) const {
  const TileList* tiles = Lookup(tileTypeToId, tileType);
  // Init makes a list for each entry, even one without plain tiles, so an empty list is treated as
  // no list.
  return tiles && !tiles->empty() ? tiles : nullptr;
}

TileType PaletteTilesSetting::GetTileType(const Tile* tile) const {
  // Null is an ordinary empty cell and passes silently, while an unknown tile is logged.
  if (tile == nullptr) return TileType::Undefined;
  if (const TileType* tileType = Lookup(tileIdToType, tile)) return *tileType;
  LogWarning("undefined tileId {}", tile->name);
  return TileType::Undefined;
}

std::vector<IntVector2> PaletteTilesSetting::GetTileAllSizes(TileType tileType) const {
  std::vector<IntVector2> all;
  if (const auto* sizes = Lookup(tileSizeDict, tileType)) {
    // Covers the single tiles of each size, including those kept out of the plain lists, but not
    // the tiles of groups.
    for (const auto& [size, tiles] : *sizes) all.push_back(size);
  }
  return all;
}

std::vector<IntVector2> PaletteTilesSetting::GetTileBigSizes(TileType tileType) const {
  std::vector<IntVector2> sizes = GetTileAllSizes(tileType);
  // Drops 1 by 1 only, so a long tile of 2 by 1 still counts as big.
  std::erase(sizes, kOneCell);
  return sizes;
}

// Tiles that occur only in groups have no recorded size and get the default value, as unknown ones
// do.
IntVector2 PaletteTilesSetting::GetTileSize(const Tile* tile) const { return LookupOr(tileToSize, tile, {}); }

const Tile* PaletteTilesSetting::TryConvertToUpTile(const Tile* tile) const {
  // A tile without an upper version comes back unchanged, so callers can pass any tile through.
  return LookupOr(tileUpReplaces, tile, tile);
}

const Tile* PaletteTilesSetting::TryRecoverToDownTile(const Tile* tile) const {
  return LookupOr(tileDownRecovers, tile, tile);
}

}  // namespace game
