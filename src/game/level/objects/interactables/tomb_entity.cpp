/*
 * Runs a tomb that the player can open for an enemy, treasure or nothing. Init fixes whether it
 * can be opened, and MountObj shows that through the choice of cover. TryInteract leads to Open,
 * which starts the animation. The contents are rolled only when the animation raises its event, so
 * Open has to store the opener's position for that later step. OnStart must have measured the
 * spawn rectangle before an enemy is released.
 */
#include "game/level/objects/interactables/tomb_entity.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/data_manager.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/managers.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/level_access.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

constexpr int kPlacingTries = 20;
constexpr float kOpenerClearance = 1;

// Counter-clockwise from the lower left corner of a rectangle centred on the origin.
Vec2 PointOnBorder(Vec2 size, float along) {
  // With size (4, 2), a distance of 5 leaves 1 after the bottom edge and gives (2, 0) on the right
  // edge, while 11 gives (-2, 0) on the left one. The distance is expected to lie between 0 and
  // the perimeter.
  const Vec2 half = size / 2.0f;
  if (along < size.x) return {along - half.x, -half.y};
  if ((along -= size.x) < size.y) return {half.x, along - half.y};
  if ((along -= size.y) < size.x) return {half.x - along, half.y};
  return {-half.x, half.y - (along - size.x)};
}

}  // namespace

ENGINE_DESCRIBE(Tomb) {
  type.Base<BubbleObject>();
  ENGINE_FIELDS(rateCanOpen, rateEnemy, rateTreasure, coverRenderer, coverSprites, noOpenCoverSprites,
                enemyIds);
}

ENGINE_DESCRIBE(TombEntity) { type.Base<BubbleEntity>(); }

std::unique_ptr<RenderEntity> Tomb::CreateEntity() { return std::make_unique<TombEntity>(); }

void TombEntity::Init(const RenderObjectStatus* loadingStatus) {
  BubbleEntity::Init(loadingStatus);
  // Both flags are set together, so a tomb created without a saved status is closed to interaction
  // and gets a cover from noOpenCoverSprites.
  canOpen = CanInteract = loadingStatus && CanInteract;
}

void TombEntity::MountObj(RenderObject& view, bool applyStatus) {
  BubbleEntity::MountObj(view, applyStatus);
  const auto& tomb = dynamic_cast<const Tomb&>(view);
  tomb.coverRenderer->sprite =
      CommonFunctions::RandomElement(canOpen ? tomb.coverSprites : tomb.noOpenCoverSprites);
  bubbleEnable = CanInteract;
}

void TombEntity::OnStart() {
  BubbleEntity::OnStart();
  const auto* box = GetViewComponentInChildren<BoxCollider>();
  const MapData* map = LevelAccess::Map();
  if (box == nullptr || map == nullptr) return;
  // One tile is added on each side, so the border runs around the tomb's collider and not through
  // it.
  genWidth = box->Size().x + map->tileSize.x * 2;
  genHeight = box->Size().y + map->tileSize.y * 2;
}

bool TombEntity::TryInteract(PlayerEntity& player) {
  if (isOpened) return false;
  Open(player.Position());
  return true;
}

void TombEntity::Open(Vec3 position) {
  isOpened = true;
  openPos = position;
  SetEnable(false);
  Animator& animator = Deref(GetViewComponent<Animator>());
  animator.onEvent.Subscribe(this, [this](const TimedEvent& event) {
    if (event.name == "OnAnimationEventOpen") OnAnimationEventOpen();
  });
  animator.SetTrigger("Open");
}

void TombEntity::OnAnimationEventOpen() {
  const Tomb& tomb = Deref(obj.As<Tomb>());
  // Scaling the roll by rateCanOpen makes the other two rates shares of it. With rates 0.5, 0.2
  // and 0.1 the roll stays below 0.5, which gives an enemy in 40% of openings, treasure in 20% and
  // nothing in the rest.
  const float roll = Random::Value() * tomb.rateCanOpen;
  if (roll < tomb.rateEnemy) {
    ReleaseEnemy();
  } else if (roll < tomb.rateEnemy + tomb.rateTreasure) {
    GameFunctions::DropRandomItemGroup(openPos, DataManager::DropIdTreasureBox.front());
  }
}

void TombEntity::ReleaseEnemy() const {
  // Points within kOpenerClearance of the opener are drawn again. If all tries land there, no
  // enemy appears.
  for (int attempt = 0; attempt < kPlacingTries; ++attempt) {
    const Vec2 point =
        Position2D() + PointOnBorder({genWidth, genHeight}, Random::Range(0.0f, 2 * (genWidth + genHeight)));
    if (Distance(point, Vec2(openPos)) <= kOpenerClearance) continue;
    Managers::Instance()->levelGenNew->GenOneEnemy(ToVec3(point), {}, /*isGhost=*/false, /*isTrigger=*/false,
                                                   /*showGenningFX=*/true);
    return;
  }
}

}  // namespace game
