/*
 * Floods the map breadth first from a root cell and keeps, for each cell reached, its step count
 * and the next cell back. CalcDistance finds the root's field or draws one from the pool, and
 * floods it unless it already holds an answer for this time. CheckShortestInfo puts stale fields
 * back into the pool, after which the same object may serve another root, so no pointer to a field
 * may be held across it.
 */
#include "game/level/generation/path/distance_fields.h"

namespace game {

const ShortestInfo::Entry* ShortestInfo::Find(IntVector2 cell) const {
  // Entries are not wiped between floods; one counts only while its number matches the field's
  // latest flood.
  return entries.Contains(cell.x, cell.y) && entries[cell].sequence == sequence ? &entries[cell] : nullptr;
}

int ShortestInfo::GetShortest(IntVector2 cell) const {
  const Entry* entry = Find(cell);
  return entry ? entry->shortest : -1;
}

std::optional<IntVector2> ShortestInfo::GetShortestPath(IntVector2 cell) const {
  const Entry* entry = Find(cell);
  return entry && cell != root ? std::optional(entry->shortestPath) : std::nullopt;
}

const ShortestInfo* DistanceFields::CalcDistance(IntVector2 root, const FloodLimits& limits, float now) {
  if (!map.IsValidPoint(root)) return nullptr;
  ShortestInfo& field = FieldFor(root);
  if (field.lastUpdateTime == now && !limits.force) return &field;
  Flood(field, limits);
  // Without a time, a forced result cannot pass for a cached one: the next call for this root
  // floods again.
  field.lastUpdateTime = limits.force ? std::nullopt : std::optional(now);
  return &field;
}

ShortestInfo& DistanceFields::FieldFor(IntVector2 root) {
  for (const auto& field : shortestInfos) {
    if (field->root == root) return *field;
  }
  if (pooledShortestInfo.empty()) {
    pooledShortestInfo.push_back(std::make_unique<ShortestInfo>());
    pooledShortestInfo.back()->entries = map.NewGrid<ShortestInfo::Entry>();
  }
  ShortestInfo& field = *shortestInfos.emplace_back(std::move(pooledShortestInfo.back()));
  pooledShortestInfo.pop_back();
  // `sequence` is left to run on, so that the former root's entries go out of date when Flood
  // raises it.
  field.root = root;
  field.lastUpdateTime.reset();
  return field;
}

// Walls and occupied cells get a distance but lead nowhere. So do cells beside a wall, unless the way has
// hugged the wall all along: walkers keep to the open.
void DistanceFields::Flood(ShortestInfo& field, const FloodLimits& limits) {
  const auto enter = [&](IntVector2 cell) {
    CalcDistanceQueue.push_back(cell);
    if (limits.saveVisited) limits.saveVisited->push_back(cell);
  };
  ++field.sequence;
  CalcDistanceQueue.clear();
  field.entries[field.root] = {field.sequence, 0, field.root, map.HasFlagWallOrNear(field.root)};
  enter(field.root);

  for (size_t next = 0; next < CalcDistanceQueue.size(); ++next) {
    const IntVector2 cell = CalcDistanceQueue[next];
    const ShortestInfo::Entry here = field.entries[cell];
    // With a limit of 3, cells three steps away are recorded but not expanded.
    if (limits.max >= 1 && here.shortest >= limits.max) continue;

    using Steps = std::span<const IntVector2>;
    // Only the root steps diagonally, and such a step counts as one.
    for (IntVector2 step : next == 0 ? Steps(Near8PointAdd) : Steps(Near4PointAdd)) {
      const IntVector2 near = cell + step;
      // Cells are taken in order of distance, so the first arrival is the shortest and is not
      // overwritten.
      if (!map.IsValidPoint(near) || field.Find(near)) continue;
      if (limits.validPoints && !limits.validPoints->contains(near)) continue;
      const bool isNearWall = map.HasFlag(near, TileFlag::NearWall);
      field.entries[near] = {field.sequence, here.shortest + 1, cell, here.hugsWall && isNearWall};
      const bool isBlocked = map.HasFlagWall(near) || (limits.checkEnemy && enemyAtPoint[near] > 0);
      if (!isBlocked && (!isNearWall || here.hugsWall)) enter(near);
    }
  }
}

void DistanceFields::CheckShortestInfo(float now) {
  if (++disposePooledShortestInfoFrameCount >= DisposePooledShortestInfoInternal) {
    // With a recent peak of 3 fields in use, 8 spares drop to 7, and 7 stay.
    if (pooledShortestInfo.size() > recentUsedShortestInfoCount + ExtraPooledShortestInfoCount)
      pooledShortestInfo.pop_back();
    recentUsedShortestInfoCount = 0;
    disposePooledShortestInfoFrameCount = 0;
  } else {
    recentUsedShortestInfoCount = std::max(recentUsedShortestInfoCount, shortestInfos.size());
  }

  for (auto& field : shortestInfos) {
    if (field->lastUpdateTime != now) pooledShortestInfo.push_back(std::move(field));
  }
  std::erase(shortestInfos, nullptr);
}

}  // namespace game
