#include "engine/physics/physics.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/roles/role/role_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"

namespace game {
namespace {

constexpr float kNearestRepelSquared = 0.333f;
// The push is turned 45 degrees clockwise, so that a crowd slides around itself; 0.707 stands for both the
// cosine and the sine of that turn.
constexpr float kRepelTurn = 0.707f;
constexpr int kMostBlockersTried = 5;
constexpr float kSteepestWall = 70;
constexpr size_t kWallResultSlots = 10;
constexpr float kArrivalTime = 0.1f;

constexpr float kOrbitAngle = 89.9f;
constexpr float kOnOrbitGap = 0.01f;
constexpr float kOnTangentGap = 0.001f;

// Where the monsters stood for their repulsion in a hook pass, read at its first query, and each one's
// neighbours. An entry is seen again after its monster's own hook, as the manager's near index sees it again.
// A monster that asks from where it was seen, while nothing has been seen elsewhere in the pass, takes its
// neighbours from its list: those that stood a little beyond the reach when the lists were made, measured
// again from where they stand now. The lists are kept from pass to pass until a monster has drifted far
// enough that one of them could miss a neighbour, or the set has changed. Any other query looks through cells
// of the reach. Either way a query passes over what stood out of reach when last seen, and asks the rest what
// a walk of the set would ask, in the same order, so the pushes come out to the bit.
class Crowd {
 public:
  static Crowd& Of() {
    static Crowd crowd;
    return crowd;
  }

  // Whether it could answer, in which case it has called `visit` for each slot in order.
  template <class Visit>
  bool ForEachNear(const ObjectsManager& manager, const RenderEntity& asking, Vec3 position, Visit visit) {
    const uint64_t pass = manager.HookPass();
    if (pass == 0) return false;
    const EntitySet& set = manager.ActiveObjectsOf(RenderObjectType::Enemy);
    if (builtPass != pass || builtSet != &set) Begin(set, pass);
    const uint32_t mine = stale ? kNoSlot : SlotOf(set, asking);
    if (mine != kNoSlot && state[mine] == kFiled && seen[mine] == position) {
      near.clear();
      for (uint32_t other : ListOf(mine)) {
        if (Within(seen[other], position)) near.push_back(other);
      }
      // Asked for together, the neighbours' fields come in together rather than one after another.
      for (uint32_t slot : near) {
        if (const RenderEntity* entity = set.At(slot)) {
          entity->PrefetchFields();
          entity->PrefetchView();
        }
      }
      for (uint32_t slot : near) visit(set.At(slot));
    } else {
      Scan(position, set, visit);
    }
    for (size_t slot = builtEnd; slot < set.SlotCount(); ++slot) visit(set.At(slot));
    return true;
  }

  // After the monster's own hook, as the index sees it again.
  void SeeAgain(const RenderEntity& entity) {
    const ObjectsManager* manager = ObjectsManager::Instance();
    if (builtPass == 0 || !manager || manager->HookPass() != builtPass) return;
    const uint32_t slot = SlotOf(*builtSet, entity);
    if (slot == kNoSlot || state[slot] == kEmpty) return;
    const bool wasFiled = state[slot] == kFiled;
    if (entity.IsLargeObject) {
      state[slot] = kLarge;
      stale = true;
    } else {
      const Vec3 now = entity.Position();
      if (now == seen[slot]) return;
      stale = true;
      const uint64_t wasCell = CellKey(seen[slot]);
      seen[slot] = now;
      if (wasFiled && CellKey(now) == wasCell) return;
      state[slot] = kStray;
    }
    if (wasFiled) strays.push_back(slot);
  }

 private:
  static constexpr float kRange = SpeedController::RepelStartDistance;
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  // A little wider than the reach, so that whatever is within it lies in the next cell at most.
  static constexpr float kCellSize = kRange * 1.125f;
  // The lists hold what stood this far apart; a monster may drift a third of the margin before they are made
  // again, so that two that come within the reach were within the lists' reach when they were made.
  static constexpr float kListReach = kRange + 0.3f;
  static constexpr float kDrift = 0.1f;
  static_assert(kListReach <= kCellSize);
  enum : uint8_t { kEmpty, kFiled, kLarge, kStray };  // a stray is checked by every query
  struct Cell {
    uint64_t key = 0;
    uint32_t begin = 0;
    uint32_t count = 0;
    bool used = false;
  };

  uint32_t SlotOf(const EntitySet& set, const RenderEntity& entity) const {
    const size_t slot = set.SlotOf(entity);
    return slot < builtEnd ? static_cast<uint32_t>(slot) : kNoSlot;
  }

  static bool Within(Vec3 seenAt, Vec3 position, float range = kRange) {
    return !(LengthSquared(seenAt - position) > Square(range));
  }

  // For a monster that is not where it was seen, or when something is seen elsewhere than when the pass
  // began.
  template <class Visit>
  void Scan(Vec3 position, const EntitySet& set, Visit visit) {
    FileCells();
    near.clear();
    const float range = kRange;
    const auto take = [&](uint32_t slot) {
      if (Within(seen[slot], position)) near.push_back(slot);
    };
    const int left = CellOf(position.x - range), right = CellOf(position.x + range);
    const int bottom = CellOf(position.y - range), top = CellOf(position.y + range);
    for (int x = left; x <= right; ++x) {
      for (int y = bottom; y <= top; ++y) {
        const Cell* cell = Find(Key(x, y));
        if (!cell) continue;
        for (uint32_t i = cell->begin; i < cell->begin + cell->count; ++i) {
          if (state[order[i]] == kFiled) take(order[i]);
        }
      }
    }
    for (uint32_t slot : strays) {
      if (state[slot] == kLarge) near.push_back(slot);
      if (state[slot] == kStray) take(slot);
    }
    // A few at most: sorted in place, as they come nearly in order.
    for (size_t i = 1; i < near.size(); ++i) {
      for (size_t j = i; j > 0 && near[j - 1] > near[j]; --j) std::swap(near[j - 1], near[j]);
    }
    for (uint32_t slot : near) visit(set.At(slot));
  }

  static int CellOf(float coordinate) { return FloorToInt(coordinate / kCellSize); }
  static uint64_t Key(int x, int y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  }
  static uint64_t CellKey(Vec3 position) { return Key(CellOf(position.x), CellOf(position.y)); }
  size_t Home(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (cells.size() - 1);
  }
  const Cell* Find(uint64_t key) const {
    for (size_t at = Home(key);; at = (at + 1) & (cells.size() - 1)) {
      if (!cells[at].used) return nullptr;
      if (cells[at].key == key) return &cells[at];
    }
  }
  Cell& FindOrAdd(uint64_t key) {
    for (size_t at = Home(key);; at = (at + 1) & (cells.size() - 1)) {
      Cell& cell = cells[at];
      if (!cell.used) {
        cell = {.key = key, .used = true};
        usedCells.push_back(static_cast<uint32_t>(at));
        return cell;
      }
      if (cell.key == key) return cell;
    }
  }

  // Reads where each stands, and makes the lists again if they could miss a neighbour.
  void Begin(const EntitySet& set, uint64_t pass) {
    builtPass = pass;
    builtSet = &set;
    builtEnd = static_cast<uint32_t>(set.SlotCount());
    filed = false;
    seen.resize(builtEnd);
    state.assign(builtEnd, kEmpty);
    strays.clear();
    bool drifted = listsSet != &set || listsEnd != builtEnd;
    for (uint32_t slot = 0; slot < builtEnd; ++slot) {
      const RenderEntity* entity = set.At(slot);
      if (!entity) {
        drifted = drifted || listState[slot] != kEmpty;
        continue;
      }
      if (entity->IsLargeObject) {
        state[slot] = kLarge;
        strays.push_back(slot);
        continue;
      }
      state[slot] = kFiled;
      seen[slot] = entity->Position();
      drifted = drifted || listState[slot] != kFiled || !Within(seen[slot], anchor[slot], kDrift);
    }
    stale = !strays.empty();
    if (!stale && drifted) MakeLists();
  }

  // Files the slots that stand where the pass began by their cells, in slot order, so that each cell's run
  // comes out sorted.
  void FileCells() {
    if (std::exchange(filed, true)) return;
    size_t room = 16;
    while (room < 2 * static_cast<size_t>(builtEnd)) room *= 2;
    for (uint32_t at : usedCells) cells[at].used = false;
    usedCells.clear();
    if (cells.size() < room) cells.assign(room, {});
    keyOfSlot.resize(builtEnd);
    order.resize(builtEnd);
    for (uint32_t slot = 0; slot < builtEnd; ++slot) {
      if (state[slot] != kFiled) continue;
      keyOfSlot[slot] = CellKey(seen[slot]);
      ++FindOrAdd(keyOfSlot[slot]).count;
    }
    uint32_t begin = 0;
    for (uint32_t at : usedCells) {
      cells[at].begin = begin;
      begin += std::exchange(cells[at].count, 0);
    }
    for (uint32_t slot = 0; slot < builtEnd; ++slot) {
      if (state[slot] != kFiled) continue;
      Cell& cell = FindOrAdd(keyOfSlot[slot]);
      order[cell.begin + cell.count++] = slot;
    }
  }

  // Each monster's neighbours within the lists' reach, in slot order and itself among them, end to end in
  // one array: the measure is the same from either side of a pair, so each pair is measured once.
  void MakeLists() {
    FileCells();
    listsSet = builtSet;
    listsEnd = builtEnd;
    listState = state;
    anchor = seen;
    pairs.clear();
    listBegin.assign(builtEnd + 1, 0);
    for (uint32_t slot = 0; slot < builtEnd; ++slot) {
      if (state[slot] != kFiled) continue;
      ++listBegin[slot + 1];  // itself
      const size_t higher = pairs.size();
      const int x = CellOf(seen[slot].x), y = CellOf(seen[slot].y);
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          const Cell* cell = Find(Key(x + dx, y + dy));
          if (!cell) continue;
          for (uint32_t i = cell->begin; i < cell->begin + cell->count; ++i) {
            const uint32_t other = order[i];
            if (other <= slot || !Within(seen[other], seen[slot], kListReach)) continue;
            pairs.push_back(other);
            ++listBegin[slot + 1];
            ++listBegin[other + 1];
          }
        }
      }
      for (size_t i = higher + 1; i < pairs.size(); ++i) {
        for (size_t j = i; j > higher && pairs[j - 1] > pairs[j]; --j) std::swap(pairs[j - 1], pairs[j]);
      }
      pairs.push_back(kNoSlot);  // the end of this slot's higher neighbours
    }
    for (uint32_t slot = 0; slot < builtEnd; ++slot) listBegin[slot + 1] += listBegin[slot];
    lists.resize(listBegin[builtEnd]);
    listEnd.assign(listBegin.begin(), listBegin.end() - 1);
    // Those below a slot come first, in order, as each is filed before the slot's own turn.
    size_t at = 0;
    for (uint32_t slot = 0; slot < builtEnd; ++slot) {
      if (state[slot] != kFiled) continue;
      lists[listEnd[slot]++] = slot;
      for (; pairs[at] != kNoSlot; ++at) {
        lists[listEnd[slot]++] = pairs[at];
        lists[listEnd[pairs[at]]++] = slot;
      }
      ++at;
    }
  }
  std::span<const uint32_t> ListOf(uint32_t slot) const {
    return std::span(lists).subspan(listBegin[slot], listBegin[slot + 1] - listBegin[slot]);
  }

  uint64_t builtPass = 0;
  const EntitySet* builtSet = nullptr;
  uint32_t builtEnd = 0;
  std::vector<Vec3> seen;
  std::vector<uint8_t> state;
  bool stale = true;  // something was seen elsewhere, or is large: the lists are not asked in this pass
  bool filed = false;
  std::vector<uint64_t> keyOfSlot;
  std::vector<uint32_t> order;  // slots by cell, each cell's in slot order
  std::vector<Cell> cells;      // open addressing, a power of two
  std::vector<uint32_t> usedCells;
  std::vector<uint32_t> strays;
  std::vector<uint32_t> near;
  // The lists, and the set, slots and places they were made for.
  const EntitySet* listsSet = nullptr;
  uint32_t listsEnd = 0;
  std::vector<uint8_t> listState;
  std::vector<Vec3> anchor;
  std::vector<uint32_t> listBegin;  // by slot, and one past the last
  std::vector<uint32_t> listEnd;    // while they are made
  std::vector<uint32_t> lists;
  std::vector<uint32_t> pairs;  // each slot's higher neighbours, then kNoSlot
};

// The same as a walk of TeammatesNear, for a visit that changes nothing.
template <class Visit>
void ForEachTeammateNear(const RoleEntity& role, Vec2 position, float range, Visit visit) {
  const BattleObjectsSelector teammates{.fromTeam = role.team, .getTeammates = true};
  const ObjectsManager& manager = *ObjectsManager::Instance();
  const NearObjectsSelector near{ToVec3(position), range, PoolVarient::None};
  const auto select = [&](RenderEntity* other) {
    if (near.WhetherSelect(other) && teammates.WhetherSelect(other)) visit(*other);
  };
  if (range == SpeedController::RepelStartDistance &&
      Crowd::Of().ForEachNear(manager, role, ToVec3(position), select))
    return;
  manager.ForEachNearExactly(RenderObjectType::Enemy, ToVec3(position), range, PoolVarient::None,
                             [&](RenderEntity& other) {
                               if (teammates.WhetherSelect(&other)) visit(other);
                             });
}

NearBattleObjects TeammatesNear(const RoleEntity& role, Vec2 position, float range) {
  return ObjectsManager::Instance()
      ->GetObjectsNearExactly(RenderObjectType::Enemy, ToVec3(position), range, PoolVarient::None)
      .SelectEntity(BattleObjectsSelector{.fromTeam = role.team, .getTeammates = true});
}

}  // namespace

Vec2 SpeedController::CalcVtoTargetPos(Vec2 currentV, Vec2 targetPos) {
  const DebugSettings& debug = DebugSettings::Instance();
  const float maxSpeed = GetMaxMoveSpeed();
  const Vec2 wanted = Normalized(targetPos - BodyPosition());
  const Vec2 heading = Approximately(currentV, Vec2(0)) ? RestingHeading() : Normalized(currentV);

  // The more it heads the wrong way, the harder it brakes.
  const float turnDrag = debug.overrideMoveDrag
                             ? debug.moveDrag
                             : GetPropertyFloat(ObjectPropertyKey::TurnDragRate, DefaultMoveDrag);
  const float keep =
      Clamp01(1 - fixedDeltaTime * Square(std::min(1 - Dot(wanted, heading), 1.f)) * turnDrag / 4);
  if (HaveProperty(ObjectPropertyKey::SmoothTurn)) {
    const float most = fixedDeltaTime * GetTurnSpeed();
    return Rotated(heading, Clamp(SignedAngle(heading, wanted), -most, most)) * maxSpeed * Square(keep);
  }
  const float rate = debug.overrideTurnAccleraton
                         ? debug.turnAcceleration
                         : GetPropertyFloat(ObjectPropertyKey::TurnAccRate, DefaultTurnAcceleration);
  return ClampLength(currentV * keep + wanted * (maxSpeed * rate * fixedDeltaTime), maxSpeed);
}

Vec2 SpeedController::CalcVtoFollowPos(Vec2 currentV, Vec2 targetPos) {
  if (!HaveTurnSpeed() || Approximately(currentV, Vec2(0))) return currentV;
  const float maxSpeed = GetMaxMoveSpeed();
  const float orbitSpeed = followSpeed < 0 ? maxSpeed : followSpeed;
  const float speed = Length(currentV);
  const Vec2 heading = currentV / speed;
  const Vec2 toCenter = targetPos - BodyPosition();
  const float bearing = SignedAngle(heading, toCenter);
  const float side = Sign(bearing);

  // Turning cannot bring it onto the orbit while one circle lies within the other.
  const float turningRadius = speed / (GetTurnSpeed() * kDegToRad);
  if (Distance(toCenter, Perpendicular(heading) * side * turningRadius) <
      std::abs(followDistance - turningRadius)) {
    return heading * orbitSpeed;
  }

  const float passing = std::abs(Cross(heading, toCenter));
  const float gap = std::abs(passing - followDistance);
  const bool abeamOrBehind = std::abs(bearing) >= kOrbitAngle;
  if (abeamOrBehind && std::abs(bearing) <= 180 - kOrbitAngle && gap < kOnOrbitGap) {
    turnDelta = side * followRotate * fixedDeltaTime;
    return Rotated(heading, turnDelta / 2) * orbitSpeed;
  }
  if (abeamOrBehind || gap >= kOnTangentGap) {
    float turn = GetTurnSpeed() * fixedDeltaTime;
    if (Length(toCenter) >= followDistance) {
      const float tangent = std::asin(followDistance / Length(toCenter)) * kRadToDeg;
      turn = std::min(turn, std::abs(side * tangent - bearing));
    }
    turnDelta = abeamOrBehind || passing >= followDistance ? side * turn : -side * turn;
    return Rotated(heading, turnDelta / 2) * GetMinSpeedToMove();
  }

  // On the tangent: full speed, until it is time to match the orbit's.
  const float matchTime = speed == followSpeed ? 0 : std::abs(speed - followSpeed) / GetAcceleration();
  const float ahead = Dot(heading, toCenter);
  const bool arriving = ahead <= matchTime * (speed + followSpeed) / 2 ||
                        ahead <= matchTime * (maxSpeed + followSpeed) / 2 ||
                        ahead < maxSpeed * fixedDeltaTime;
  return heading * (arriving ? orbitSpeed : maxSpeed);
}

void SpeedController::AfterOwnStep(const RenderEntity& owner) { Crowd::Of().SeeAgain(owner); }

Vec2 SpeedController::AvoidCollideByRepulsion() {
  if (!EnableAvoidEnemyCollide || !role) return {0, 0};
  const DebugSettings& debug = DebugSettings::Instance();
  const float coefficient = debug.overrideRepelCoefficient ? debug.repelCoefficient : RepelCoefficient;
  const float keep = debug.overrideRepelSpeedDragRatio ? debug.repelSpeedDragRatio : RepelSpeedDragRatio;

  const Vec2 position = BodyPosition();
  Vec2 force{0};
  ForEachTeammateNear(*role, position, RepelStartDistance, [&](const RenderEntity& other) {
    const Vec2 delta = position - other.Position2D();
    const float squared = std::max(LengthSquared(delta), kNearestRepelSquared);
    const Vec2 away = delta / std::sqrt(squared);
    force += Vec2(kRepelTurn * (away.x + away.y), kRepelTurn * (away.y - away.x)) * (coefficient / squared);
  });
  repelSpeed = force * fixedDeltaTime + repelSpeed * keep;
  return repelSpeed;
}

Vec2 SpeedController::AvoidCollide(Vec2 velocity, float seconds, bool checkWall) {
  if (!avoidEnemyCollide || !role || Approximately(velocity, Vec2(0))) return velocity;
  const Vec2 position = BodyPosition();
  if (avoidingToMidPosSet && Distance(position, avoidingToMidPos) <= GetMaxMoveSpeed() * kArrivalTime) {
    avoidingToMidPosSet = false;
    velocity = CalcVtoTargetPos(velocity, avoidingToMidPos);
  }
  const Vec2 movement = velocity * seconds;
  Vec2 ray = movement;
  if (avoidingToMidPosSet) {
    ray = avoidingToMidPos - position;
  } else if (selfTargetMode == SetSpeedTargetMode::Pos) {
    ray = ClampLength(selfTargetPosition - position, Length(movement));
  }
  LookAhead(ray, movement, checkWall);
  return avoidingToMidPosSet ? CalcVtoTargetPos(velocity, avoidingToMidPos) : velocity;
}

// Deflects the ray to either side in turn until it is free, and makes its end the detour point.
void SpeedController::LookAhead(Vec2 ray, Vec2 movement, bool checkWall) {
  const Vec2 position = BodyPosition();
  PoolListHandle<RoleEntity*> candidates;
  Vec2 checkRay{0};
  int passesLeft = 0;
  const auto lookAlong = [&](Vec2 way) {
    const float range = std::min(Length(way) + 2 * role->Size(), MaxAvoidCollideDistance);
    checkRay = Normalized(way) * range;
    candidates->clear();
    candidates.AddRange(TeammatesNear(*role, position, range).CastEntity<RoleEntity>());
    passesLeft = std::min<int>(candidates->size(), kMostBlockersTried);
  };
  lookAlong(ray);
  if (passesLeft == 0) return;

  std::array<MoveCollideInfo, 2> blockerOnSide;
  blockerOnSide.fill({checkRay, position + checkRay});
  std::optional<MoveCollideInfo> lastBlocker;
  bool mayRestart = avoidingToMidPosSet;
  int side = -1;
  while (const auto blocker = CheckIsCollidingInMovement(checkRay, candidates.List(), checkWall)) {
    if (std::exchange(mayRestart, false)) {
      lookAlong(movement);
      continue;
    }
    lastBlocker = blockerOnSide[side > 0] = *blocker;
    side = -side;
    checkRay = AvoidCollideInMovement(blocker->checkRay, side, blockerOnSide[side > 0]);
    if (selfTargetMode == SetSpeedTargetMode::Pos && blocker->collideWithRole &&
        Distance(position, selfTargetPosition) <= role->Size() + blocker->collideWithRole->Size()) {
      FinishTarget();
      break;
    }
    if (--passesLeft <= 0) break;
  }
  if (!lastBlocker) return;
  float length = std::min(Length(ray), Length(checkRay));
  if (lastBlocker->collideWithWall) length = std::min(Length(ray), Distance(position, lastBlocker->position));
  avoidingToMidPos = position + Normalized(checkRay) * length;
  avoidingToMidPosSet = true;
  avoidingToMidSetTime = LevelTime();
}

std::optional<MoveCollideInfo> SpeedController::CheckIsCollidingInMovement(
    Vec2 movement, std::span<RoleEntity* const> nearObjs, bool checkWall) const {
  const Vec2 position = BodyPosition();
  const float size = role->Size();
  const int height = role->GetPropertyInt(ObjectPropertyKey::Float);
  RoleEntity* nearest = nullptr;
  float nearestGap = kInfinity;
  for (RoleEntity* other : nearObjs) {
    if (role == other || other->GetPropertyInt(ObjectPropertyKey::Float) != height) continue;
    const Vec2 to = other->Position2D() - position;
    const bool inTheWay =
        Dot(movement, to) >= 0 && std::abs(Cross(movement, to)) < (size + other->Size()) * Length(movement);
    if (!inTheWay || Length(to) - other->Size() >= nearestGap) continue;
    nearest = other;
    nearestGap = Length(to) - other->Size();
  }
  if (nearest) return MoveCollideInfo{movement, nearest->Position2D(), nearest};
  if (!checkWall) return std::nullopt;

  static const QueryFilter CollideWallFilter(Layers::Mask({"Wall"}), /*triggers=*/false);
  PoolListHandle<CastHit> raycastWallResults;
  Physics::CircleCastAll(position, size, movement, Length(movement), CollideWallFilter,
                         raycastWallResults.List());
  if (raycastWallResults->empty()) return std::nullopt;
  // The nearest contact that faces the movement, of the first few.
  Vec2 wall = position + movement;
  float limit = Length(movement) + size;
  const size_t slots = std::min(raycastWallResults->size(), kWallResultSlots);
  for (const CastHit& hit : std::span(raycastWallResults->data(), slots)) {
    const Vec2 toContact = hit.point - hit.centroid;
    const bool facing = toContact == Vec2(0) || Angle(toContact, movement) <= kSteepestWall;
    if (facing && hit.distance <= limit) {
      wall = hit.centroid;
      limit = hit.distance;
    }
  }
  return MoveCollideInfo{.checkRay = movement, .position = wall, .collideWithWall = true};
}

Vec2 SpeedController::AvoidCollideInMovement(Vec2 movement, int side, const MoveCollideInfo& blocker) const {
  const Vec2 to = blocker.position - BodyPosition();
  const float distance = Length(to);
  const float sizes = role->Size() + (blocker.collideWithRole ? blocker.collideWithRole : role.Get())->Size();
  const float deflection =
      distance < sizes + AvoidCollideMakeSpaceHalf
          ? 90
          : 2 * std::asin((sizes / 2 + AvoidCollideMakeSpaceHalf) / distance) * kRadToDeg;
  const float bearing = SignedAngle(movement, to);
  const Vec2 deflected = Rotated(movement, -Sign(bearing) * (deflection * side - std::abs(bearing)));

  const bool followsBlocker = blocker.collideWithRole &&
                              distance - sizes < GetMaxMoveSpeed() * kArrivalTime &&
                              Dot(deflected, blocker.collideWithRole->GetWillingVelocity()) > 0;
  return followsBlocker ? Vec2(0) : deflected;
}

}  // namespace game
