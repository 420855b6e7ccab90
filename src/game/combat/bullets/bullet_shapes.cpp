// The bullets that do not fly: links, rays, lasers and instant strikes.

#include "engine/particles/particle_system.h"
#include "game/combat/bullets/bullet_support.h"
#include "game/foundation/collection_extension.h"
#include "game/fx/beams/laser_beam_2d.h"
#include "game/fx/beams/particle_stretch_line.h"

namespace game {

using namespace bullets;

namespace {

// Keeps the scale off 0. StretchLink multiplies the present scale, so a link shrunk to nothing
// could not grow again.
constexpr float kShortestLink = 0.001f;
// With a reach of 10, a link without a target ends at a random point 3 to 10 away.
constexpr float kShortestFreeLink = 0.3f;  // Of its reach.
constexpr float kLinkWidthShare = 0.7f;    // Of its length.
constexpr float kNarrowestLink = 1;
constexpr float kWidestLink = 5;
constexpr float kRayOvershoot = 0.2f;

std::vector<CastHit> Sweep(Vec2 from, float radius, Vec2 direction, float distance, LayerMask layers) {
  std::vector<CastHit> hits;
  Physics::CircleCastAll(from, radius, direction, distance, layers, hits);
  return hits;
}

}  // namespace

// Scales and turns the template so that its joint1 lies on `from` and its joint2 on the target point.
void BulletEntity::StretchLink(Vec2 from) {
  const Transform* joint1 = IsMounted() ? mountedTransform->Find("joint1") : nullptr;
  const Transform* joint2 = IsMounted() ? mountedTransform->Find("joint2") : nullptr;
  if (!joint1 || !joint2) return LogError("The link bullet {} needs the children joint1 and joint2", Name());
  const float reach = GetPropertyFloat(Key::LimitDistance);
  const Vec2 to = Target || StatusData().hasFixedTargetPos
                      ? Vec2(StatusData().targetPos)
                      : RandomPointAround(from, kShortestFreeLink * reach, reach);
  // Measured as the template stands now, before it is scaled and turned.
  const Vec2 span = joint2->Position2D() - joint1->Position2D();
  const float length = std::max(Distance(from, to), kShortestLink);

  if (const SceneObject* sized = GetPropertyGameObject(Key::GameObjectLinkSizeParticle)) {
    auto* particles = sized->GetComponent<ParticleSystem>();
    // The particles take the size themselves and the template is not scaled. A length of 4 gives a
    // width of 2.8, a length of 10 is held at 5, and a length of 1 is raised to 1.
    if (particles) particles->aspect = {Clamp(length * kLinkWidthShare, kNarrowestLink, kWidestLink), length};
  } else if (Length(span) > 0) {
    // Relative to the present scale: joints 2 apart and a length of 6 make it three times as
    // large, and a repeated call with the same points changes nothing.
    SetLocalScale(LocalScale() * (length / Length(span)));
  }
  mountedTransform->Rotate(SignedAngle(span, to - from));
  // Has to come last, since scaling and turning have moved joint1. Its position is therefore read
  // afresh.
  MoveTo(Position2D() + from - joint1->Position2D());

  auto* box = HitType() == BulletHitType::Normal ? GetViewComponentInChildren<BoxCollider>() : nullptr;
  if (!box) return;
  // The size is in local units, so the scale is divided out: a length of 6 at scale 3 gives 2. The
  // offset of half that, 1, makes the box begin at the origin.
  box->SetSize({box->Size().x, length / LossyScale().y});
  box->SetOffset({box->Offset().x, box->Size().y / 2});
}

// A ray does its whole work in one call: it walks along the hits, draws its line and ends. Going
// on past a victim is the task of the clone from FlyOnTo.
void BulletEntity::CheckRayCast() {
  rayStart = Position2D();
  const Vec2 direction = GetDirection();
  const float reach = GetPropertyFloat(Key::LimitDistance);
  std::vector<CastHit> hits;
  Physics::RaycastAll(rayStart, direction, reach, Physics::LayerCollisionMask(Layer()), hits);
  // A test with side effects: it moves the ray and deals the hit. none_of stops at the first true,
  // so nothing behind the stopping hit is touched.
  const auto stopsAt = [&](const CastHit& hit) {
    const auto* entity = FindEntityInParent<BattleEntity>(hit.collider);
    // An earlier hit in this loop may have removed the collider. Visited enemies are skipped
    // because a clone starts at the victim it has just left.
    if (hit.collider->IsExpired() || (entity && HasVisited(*entity))) return false;
    rayEnd = hit.point;
    // Moved before the hit is dealt, so the handlers find the ray where it struck.
    MoveTo(ToVec3(rayEnd));
    return HitCollider(hit.collider) != DamageResult::Pass;
  };
  if (std::ranges::none_of(hits, stopsAt)) {
    // From the last hit that it passed, or from where it set out.
    rayEnd = Position2D() + direction * reach;
    MoveTo(ToVec3(rayEnd));
  }

  StatusData().hasHitPosition = true;
  StatusData().hitPosition = rayEnd;
  SetLine(rayStart, rayEnd, 1);
  DestroyBullet();
}

void BulletEntity::SetLine(Vec2 start, Vec2 end, float fade) {
  if (!IsMounted()) return;
  if (View().line) {
    // The overshoot is a share of the ray's length: a ray of 10 is drawn 2 beyond its end. The
    // fade matters for the particle line alone.
    View().line->positions = {ToVec3(end + kRayOvershoot * (end - start)), ToVec3(end), ToVec3(start)};
  } else if (auto* particles = GetViewComponent<ParticleStretchLine>()) {
    particles->SetLine(start, end, fade);
  }
}

void BulletEntity::CheckLaser() {
  const LaserBeam2d* laser = View().laser;
  if (!IsBattleActive() || !laser) return;
  const LayerMask layers = Layers::Mask({team == Team::Player ? "EnemyTrigger" : "PlayerTrigger", "Object"});
  // The former colliders are set aside so that Touch can be told which ones are new and which were
  // in the beam at the last check.
  const std::vector<Ref<Collider>> before = std::exchange(lastRayHits, {});
  for (const CastHit& hit : Sweep(Position2D(), laser->Width() / 2, Up(), laser->Length(), layers)) {
    // Fetched anew in each round, since a touch may cost the bullet its view.
    AttackArea* area = GetAttackArea();
    if (!area || hit.collider->IsExpired()) continue;
    lastRayHits.emplace_back(hit.collider);
    area->Touch(*hit.collider, !CommonFunctions::ArrayContains(before, hit.collider));
  }
}

// Strikes without flying. It bypasses HitCollider, so no hit is counted and the bullet neither
// goes through nor chains. Without a handler nothing is struck, but the bullet ends all the same.
void BulletEntity::HitTargetAtOnce() {
  if (OnHitCollider) {
    if (Collider* hurtArea = Target ? Target->GetHurtArea() : nullptr)
      CallOnAndAfterHitCollider(GetAttackArea(), *hurtArea);
    // A link with this width also strikes the objects between itself and the target point.
    const std::optional<float> width = TryGetPropertyFloat(Key::LinkHitObjectsWidth);
    if (width && Type() == BulletType::Link) {
      const Vec3 way = StatusData().targetPos - Position();
      for (const CastHit& hit :
           Sweep(Position2D(), *width, Normalized(Vec2(way)), Length(way), Layers::Mask({"Object"}))) {
        // An earlier strike in this loop may have removed the collider.
        if (!hit.collider->IsExpired()) CallOnAndAfterHitCollider(GetAttackArea(), *hit.collider);
      }
    }
  }
  DestroyBullet();
}

Vec3 BulletEntity::GetNearestHurtPos(Vec3 from) {
  if (!IsMounted()) return Position();
  if (const SceneObject* end = GetPropertyGameObject(Key::GameObjectLineEndPoint)) {
    const Vec2 along = Normalized(end->GetTransform().Position2D() - Position2D());
    // The foot of the perpendicular on the bullet's line: for a line from (0, 0) towards (10, 0),
    // a point at (4, 3) gives (4, 0).
    return ToVec3(Position2D() + along * Dot(Vec2(from) - Position2D(), along));
  }
  const SceneObject* center = GetPropertyGameObject(Key::GameObjectRealCenter);
  return center ? center->GetTransform().Position() : BattleEntity::GetNearestHurtPos(from);
}

}  // namespace game
