/*
 * Scatters the debris of a broken object and looks after it until it is cleared away. Break
 * creates the pieces, and FrameUpdate then moves and recolours them through Settle until all lie
 * still and the colour has faded. From then on `isDead` holds, and surplus pieces are marked by
 * ThinOut and faded out by FadeRemovedPieces. While the entity is mounted its pieces are live
 * entities in `pieceInfos`; unmounting turns them into records in `storesPieceInfo`, and mounting
 * turns these back. Shake moves the view only and leaves the pieces alone.
 */
#include "game/level/objects/scenery/broken_entity.h"

#include "engine/reflect/type.h"
#include "engine/render/material.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/map/map_data.h"
#include "game/level/objects/level_access.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kStoppedSpeed = 0.1f;
constexpr float kStill = 1e-10f;  // the squared speed of a stored piece that lies still
constexpr float kShakeInterval = 0.03f;
constexpr float kShakeStrength = 0.2f;
constexpr float kShortestDirection = 1e-5f;

int nextSortingOrder = 0;  // Newer debris lies on top.

// Without a map, no position counts as a trap.
bool IsOnTrap(Vec2 position) {
  const MapData* map = LevelAccess::Map();
  return map && map->trapPoints.contains(map->PositionToPoint(position));
}

Vec2 RandomDirection() { return Rotated({0, 1}, Random::Range(0.0f, 360.0f)); }

// From `first` on and around, the first index that is not ruled out; `first` when all are.
int FirstAllowed(int first, int count, FunctionRef<bool(int)> isRuledOut) {
  // From 2 of 3 this tries 2, 0 and 1. A count of 0 skips the loop, and with it the division by
  // zero.
  for (int step = 0; step < count; ++step) {
    if (!isRuledOut((first + step) % count)) return (first + step) % count;
  }
  return first;
}

// Chooses the pictures of one break's pieces: each kind's minimum first, then by weight. It counts into the
// breakable's own record of the break.
class PictureDraw {
 public:
  PictureDraw(const BrokenPieces& settings, std::vector<int>& counts, std::vector<std::vector<bool>>& exists)
      : settings(settings), counts(counts), exists(exists) {
    counts.assign(settings.randomPieces.size(), 0);
    exists.clear();
    for (const RandomPieceInfo& kind : settings.randomPieces) {
      // A kind's place in the list is its value and the sum of its limits its weight, so one with
      // a minimum of 1 and a maximum of 3 weighs 4.
      weights.emplace_back(static_cast<int>(weights.size()), kind.minNum + kind.maxNum);
      exists.emplace_back(kind.sprites.size(), false);
    }
  }

  // The pair is what ShowPicture expects: a kind and a sprite within it or, when no kinds are set
  // up, a sprite number and an unused 0.
  std::pair<int, int> Next() {
    if (settings.randomPieces.empty()) return {NumberedSprite(), 0};
    const int kindIndex = NextKind();
    const RandomPieceInfo& kind = settings.randomPieces[kindIndex];
    const int spriteCount = static_cast<int>(kind.sprites.size());
    int sprite = Random::Range(0, spriteCount);
    std::vector<bool>& used = exists[kindIndex];
    // Once every sprite of the kind has been used, the random choice stands and a picture repeats
    // after all.
    if (!kind.canDuplicate) sprite = FirstAllowed(sprite, spriteCount, [&](int i) { return used[i]; });
    ++counts[kindIndex];
    // A kind without sprites has an empty `used`, so the index must be checked before writing.
    if (sprite >= 0 && sprite < spriteCount) used[sprite] = true;
    return {kindIndex, sprite};
  }

 private:
  int NumberedSprite() const {
    if (!settings.spriteIds.empty()) return CommonFunctions::RandomElement(settings.spriteIds);
    return Random::Range(settings.spriteIdFrom, settings.spriteIdTo + 1);
  }

  int NextKind() const {
    const int kindCount = static_cast<int>(counts.size());
    // Minimums are met in the order of the kinds: with minimums of 2 and 1, the first three pieces
    // are of kinds 0, 0 and 1. A break with fewer pieces than that leaves the later kinds short.
    for (int i = 0; i < kindCount; ++i) {
      if (counts[i] < settings.randomPieces[i].minNum) return i;
    }
    return FirstAllowed(CommonFunctions::RandomWeightElement(weights)->value, kindCount,
                        [&](int i) { return counts[i] > settings.randomPieces[i].maxNum; });
  }

  const BrokenPieces& settings;
  std::vector<int>& counts;
  std::vector<std::vector<bool>>& exists;
  std::vector<WeightInt> weights;
};

void ShowPicture(ObjectSprite& sprite, const BrokenPieces& settings, int index1, int index2) {
  const std::vector<RandomPieceInfo>& kinds = settings.randomPieces;
  if (kinds.empty()) return sprite.SetSprite(index1);
  // A save may name a picture that is no longer there.
  if (index1 < 0 || index1 >= std::ssize(kinds) || index2 < 0 || index2 >= std::ssize(kinds[index1].sprites))
    return;
  sprite.SetSprite(kinds[index1].sprites[index2]);
}

}  // namespace

ENGINE_DESCRIBE(RandomPieceInfo) { ENGINE_FIELDS(minNum, maxNum, canDuplicate, sprites); }

ENGINE_DESCRIBE(BrokenPiecesStatus::StorePieceInfo) {
  type.NamedKeys().ValueRecord();
  ENGINE_FIELDS(position, angle, speed, rotate, pieceSpriteIndex1, pieceSpriteIndex2);
}

ENGINE_DESCRIBE(BrokenPiecesStatus) {
  type.Base<RenderObjectStatus>().Tag("IRenderObjectStatus", 2);
  ENGINE_FIELD(scale).Key(4);
  ENGINE_FIELD(pieces).Key(5);
}

ENGINE_DESCRIBE(BrokenPieces) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(pieceTemplate, randomPieces, spriteIds, spriteIdFrom, spriteIdTo, pieceNumMin, pieceNumMax,
                posRadius, speedMax, rotateSpeedMax, timeMax, dontReduce, colorFadeDuration, appearColor,
                endColor);
}

ENGINE_DESCRIBE(BrokenEntity) { type.Base<RenderEntity>(); }

std::unique_ptr<RenderEntity> BrokenPieces::CreateEntity() { return std::make_unique<BrokenEntity>(); }

void BrokenEntity::Init(const RenderObjectStatus* loadingStatus) {
  RenderEntity::Init(loadingStatus);
  if (const auto* status = dynamic_cast<const BrokenPiecesStatus*>(loadingStatus)) {
    // Loaded debris skips the moving and colouring, and FrameUpdate goes straight to thinning it
    // out. Its pieces stay records until the entity is mounted.
    isDead = true;
    scale = status->scale;
    storesPieceInfo = status->pieces;
  } else {
    color = Color(0.5f, 0.5f, 0.5f, 0.5f);
    colorTime = 0;
    timeAfterDead = 0;
    isDead = false;
  }
}

std::shared_ptr<RenderObjectStatus> BrokenEntity::GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving) {
  const auto status = GivenOrNew<BrokenPiecesStatus>(saving);
  status->scale = scale;
  // Mounting empties the records, so while mounted the live pieces are the only source.
  status->pieces = IsMounted() ? StorePieces() : storesPieceInfo;
  return RenderEntity::GetSaveStatus(status);
}

void BrokenEntity::MountObj(RenderObject& view, bool applyStatus) {
  RenderEntity::MountObj(view, applyStatus);
  // The exchange empties the list as the pieces come to life, so that each exists either as a
  // record or as an entity, not as both.
  for (const StorePieceInfo& stored : std::exchange(storesPieceInfo, {}))
    AddPiece(stored, Settings().endColor);
}

// A shake still running would go on moving the view after the pool has taken it back.
void BrokenEntity::UnMountObj(bool saveData) {
  currentShaking.Stop();
  // This reads position and angle from the entities, so it must come before they are destroyed.
  storesPieceInfo = StorePieces();
  for (const PieceInfo& piece : std::exchange(pieceInfos, {})) {
    if (piece.entity) piece.entity->DestroyThis();
  }
  RenderEntity::UnMountObj(saveData);
}

std::vector<BrokenEntity::StorePieceInfo> BrokenEntity::StorePieces() const {
  std::vector<StorePieceInfo> stored;
  for (const PieceInfo& piece : pieceInfos) {
    // A piece that is already fading out is not recorded, and so does not come back at the next
    // mounting.
    if (piece.removing || !piece.entity) continue;
    stored.push_back({.position = piece.entity->Position2D(),
                      .angle = piece.entity->Angle(),
                      .speed = Vec2(piece.speed),
                      .rotate = piece.rotate,
                      .pieceSpriteIndex1 = piece.pieceSpriteIndex1,
                      .pieceSpriteIndex2 = piece.pieceSpriteIndex2});
  }
  return stored;
}

void BrokenEntity::AddPiece(const StorePieceInfo& state, Color addColor) {
  RenderObject& view = Deref(ObjectsManager::Instance()->CreateObject(
      Settings().pieceTemplate, ToVec3(state.position), {.subOfObj = this}));
  RenderEntity& piece = *view.entity;
  piece.DontSaveSelf = true;
  piece.SetLocalScale(Vec3(scale));
  piece.SetAngle(state.angle);
  ObjectSprite& sprite = *view.spriteController;
  ShowPicture(sprite, Settings(), state.pieceSpriteIndex1, state.pieceSpriteIndex2);
  // FadeRemovedPieces counts down the alpha of this colour, so a piece has to start out fully
  // opaque.
  sprite.SetColor(Color::White());
  sprite.SetSortingLayer("Broken", nextSortingOrder++);
  const std::shared_ptr<PropertyBlock> block = sprite.GetPropertyBlock();
  block->SetColor("_AddColor", addColor);
  sprite.SetPropertyBlock(*block);
  // A record with no speed starts out as ended, so Settle neither moves it nor waits for it.
  pieceInfos.push_back({.entity = &piece,
                        .pieceSpriteIndex1 = state.pieceSpriteIndex1,
                        .pieceSpriteIndex2 = state.pieceSpriteIndex2,
                        .speed = ToVec3(state.speed),
                        .rotate = state.rotate,
                        .ended = LengthSquared(state.speed) < kStill});
}

void BrokenEntity::Break() {
  const BrokenPieces& settings = Settings();
  PictureDraw pictures(settings, randomPiecesCounts, randomPiecesExists);
  // The upper bound is exclusive, hence the + 1.
  for (int left = Random::Range(settings.pieceNumMin, settings.pieceNumMax + 1); left > 0; --left) {
    StorePieceInfo piece{.position = Position2D() + Random::InsideUnitCircle() * settings.posRadius};
    // A piece that would land on a trap is dropped without a substitute. This happens before a
    // picture is drawn, so it does not use up any kind's minimum.
    if (IsOnTrap(piece.position)) continue;
    piece.angle = Random::Range(0.0f, 360.0f);
    std::tie(piece.pieceSpriteIndex1, piece.pieceSpriteIndex2) = pictures.Next();
    // The fastest start is the root of `speedMax`, so 16 allows speeds up to 4. The root also
    // favours the fast end: half the pieces start above 2.8.
    const float speed = std::sqrt(Random::Range(0.0f, settings.speedMax));
    const float spinSign = Random::Range(0, 100) >= 50 ? 1 : -1;
    piece.speed = RandomDirection() * speed;
    // Spin is proportional to speed. With a `speedMax` of 16 and a `rotateSpeedMax` of 360, a
    // piece at speed 2 turns at 180. The check on speed avoids dividing zero by zero when
    // `speedMax` is 0.
    piece.rotate = speed > 0 ? spinSign * speed * settings.rotateSpeedMax / std::sqrt(settings.speedMax) : 0;
    AddPiece(piece, settings.appearColor);
  }
  // The fastest possible piece takes `timeMax` to slow to zero, and slower ones take less. With
  // the numbers above and a `timeMax` of 2, speed falls by 2 a second and spin by 180, so the
  // piece at speed 2 would lose both in one second.
  speedReduce = std::sqrt(settings.speedMax) / settings.timeMax;
  rotateReduce = settings.rotateSpeedMax / settings.timeMax;
  color = settings.appearColor;
}

void BrokenEntity::FrameUpdate() {
  // Has to come first, because the steps below use each piece's entity without checking it.
  std::erase_if(pieceInfos, [](const PieceInfo& piece) { return !piece.entity || piece.entity->IsTrash(); });
  if (!isDead) return Settle();
  if (Settings().dontReduce) return;
  ThinOut();
  FadeRemovedPieces();
}

void BrokenEntity::Settle() {
  const BrokenPieces& settings = Settings();
  // Both conditions are taken before this frame's work, so the debris turns dead only in a frame
  // that began with the colour finished and everything still. With no pieces at all, only the
  // colour is waited for.
  const bool isColoring = colorTime <= settings.colorFadeDuration;
  const bool wasStill = std::ranges::all_of(pieceInfos, &PieceInfo::ended);
  if (isColoring) {
    colorTime += Clock::DeltaTime();
    // The last colouring frame can overshoot the duration; the cap makes it land exactly on
    // `endColor`.
    const float t = std::min(colorTime / settings.colorFadeDuration, 1.0f);
    color = settings.appearColor * (1 - t) + settings.endColor * t;
    for (const PieceInfo& piece : pieceInfos) {
      if (const Ref<ObjectSprite> sprite = piece.entity->GetSpriteController()) {
        const std::shared_ptr<PropertyBlock> block = sprite->GetPropertyBlock();
        block->SetColor("_AddColor", color);
        sprite->SetPropertyBlock(*block);
      }
    }
  }
  for (PieceInfo& piece : pieceInfos) {
    if (!piece.ended) MovePiece(piece);
  }
  isDead = !isColoring && wasStill;
}

void BrokenEntity::MovePiece(PieceInfo& piece) const {
  const float seconds = Clock::DeltaTime();
  RenderEntity& entity = *piece.entity;
  entity.MoveTo(entity.Position2D() + Vec2(piece.speed) * seconds);
  entity.SetAngle(entity.Angle() + piece.rotate * seconds);
  const float speed = Length(piece.speed) - speedReduce * seconds;
  // Ending above zero also means that Normalized below only ever gets a vector with a real length.
  piece.ended = !(speed > kStoppedSpeed);
  piece.speed = piece.ended ? Vec3(0) : Normalized(piece.speed) * speed;
  piece.rotate = MoveTowards(piece.rotate, 0, rotateReduce * seconds);
  // Traps are checked only where a piece comes to rest, so it may slide across one. The mark takes
  // effect once the debris is dead and FadeRemovedPieces runs.
  if (piece.ended && IsOnTrap(entity.Position2D())) {
    piece.removing = true;
    LogInfo("Remove Pieces[{}] on Trap", entity.id);
  }
}

void BrokenEntity::ThinOut() {
  timeAfterDead += Clock::DeltaTime();
  if (timeAfterDead <= TimeToClear) return;
  timeAfterDead = 0;
  int heaps = 0;
  for ([[maybe_unused]] const RenderEntity* heap : ObjectsManager::Instance()->GetObjectsNearExactly(
           RenderObjectType::BrokenPiece, Position(), ClearCheckRange)) {
    ++heaps;
  }
  // The more debris lies around, the less each heap keeps. With a `pieceNumMax` of 10, a count of
  // 2 leaves 5 pieces and a count of 3 leaves 4. The 2.0 keeps the division from dropping the
  // fraction before it is rounded up.
  const int keep = CeilToInt(2.0 * Settings().pieceNumMax / (heaps + 2));
  if (keep >= std::ssize(pieceInfos)) return;
  // Without this, an earlier removal could go on marking pieces beside the new one.
  removingRoutine.Stop();
  removingRoutine = StartRoutine(RemoveDownTo(keep));
}

// The oldest first, one a second.
Routine BrokenEntity::RemoveDownTo(int keep) {
  // Counted afresh after every wait, since pieces may have vanished or been unmounted meanwhile.
  // As the count is above zero here, the search below is sure to find a piece.
  while (std::ranges::count(pieceInfos, false, &PieceInfo::removing) > std::max(keep, 0)) {
    std::ranges::find(pieceInfos, false, &PieceInfo::removing)->removing = true;
    co_await Seconds(1);
  }
}

void BrokenEntity::FadeRemovedPieces() {
  for (const PieceInfo& piece : pieceInfos) {
    if (!piece.removing) continue;
    const Ref<ObjectSprite> sprite = piece.entity->GetSpriteController();
    const float alpha = sprite ? sprite->GetColor().a - Clock::DeltaTime() : 0;
    // A destroyed piece keeps its place in the list until FrameUpdate erases it in a later frame,
    // so this loop is not disturbed. A piece without a sprite goes at once; an opaque one takes
    // about a second.
    alpha > 0 ? sprite->SetColor(sprite->GetColor().WithAlpha(alpha)) : piece.entity->DestroyThis();
  }
}

void BrokenEntity::Shake(Vec2 direction, float time, int count, bool isRealTime) {
  currentShaking.Stop();
  if (IsMounted()) currentShaking = StartRoutine(ShakeRoutine(direction, time, count, isRealTime));
}

Routine BrokenEntity::ShakeRoutine(Vec2 direction, float time, int count, bool isRealTime) {
  float interval = kShakeInterval;
  if (direction == Vec2(0)) {
    direction = RandomDirection();
  } else {
    // A tiny direction that is not exactly zero becomes no movement at all, because its length is
    // too small to divide by. Exactly zero asks for a random direction instead.
    direction = Length(direction) < kShortestDirection ? Vec2(0) : Normalized(direction);
  }
  if (count >= 1) {
    if (time != 0) {
      interval = time / count;
    } else {
      // Stopping half an interval early gives the right number of steps despite small timing
      // errors. For 3 steps of 0.03 the time is 0.075, so steps fall at 0, 0.03 and 0.06, and the
      // wait after the third ends the loop.
      time = interval * count - interval * 0.5f;
    }
  }
  const float total = time;
  int step = 0;
  const Ref<Transform> view = &Deref(OwnView()).GetTransform();
  const Vec3 remembered = view->Position();
  const auto now = [isRealTime] { return isRealTime ? Clock::UnscaledTime() : LevelAccess::LevelTime(); };
  float last = now();
  while (time > 0) {
    // Falls from 0.2 at the start towards 0.1 at the end, with 0.15 halfway.
    const float strength = kShakeStrength * (time / total * 0.5f + 0.5f);
    const float sign = step % 2 == 0 ? 1 : -1;
    // Read anew at each step, so that a view with a parent shakes around wherever the parent has
    // moved to.
    const Vec3 base = view->Parent() ? view->Parent()->Position() : remembered;
    view->SetPosition(base + ToVec3(direction * (strength * sign)));
    ++step;
    const float at = now();
    // Takes off the time that really passed, since a wait can last longer than the interval.
    time -= at - last;
    last = at;
    if (isRealTime) {
      co_await RealSeconds(interval);
    } else {
      co_await Seconds(interval);
    }
  }
  // Removes the last offset: a view with a parent returns to the parent's origin, a free one to
  // where it started.
  if (view->Parent()) {
    view->SetLocalPosition(Vec3(0));
  } else {
    view->SetPosition(remembered);
  }
}

}  // namespace game
