/*
 * Places and shapes shadows so that they fall away from a light or from the player. UnitShadow
 * deforms a quad, SkeletonUnitShadow shifts a skeleton and ItemShadow moves its own object, all
 * three relative to the run's unit light point; RotateShadow turns and stretches its object
 * relative to the hero instead. The first three are tied together by the static _shadowOfPlayer,
 * whose distance to the light sets how far the other units' shadows may reach, and without which
 * item shadows stand still.
 */
#include "game/level/objects/lights/unit_shadows.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/run_context.h"
#include "game/level/objects/level_access.h"
#include "game/player/player_entity.h"

namespace game {
namespace {

constexpr float kLongestAgainstPlayers = 1.5f;

// Shortens but never lengthens: (3, 4) limited to 2 becomes (1.2, 1.6), while a limit of 10 leaves
// it as it is.
Vec3 Limited(Vec3 vector, float length) { return Normalized(vector) * std::min(length, Length(vector)); }

// Dereferences _shadowOfPlayer, so callers test it first.
float PlayerToLight(const Transform& light) {
  return Distance(light.Position(), UnitShadow::_shadowOfPlayer->GetTransform().Position());
}

}  // namespace

ENGINE_DESCRIBE(UnitShadow) {
  type.Base<Component>();
  ENGINE_FIELDS(shadowMaterial, texture, width, height, offset, distanceRatio, alpha, isPlayer, maxDistance);
}

ENGINE_DESCRIBE(SkeletonUnitShadow) {
  type.Base<Component>();
  ENGINE_FIELDS(distanceRatio, maxDistanceRatio);
}

ENGINE_DESCRIBE(ItemShadow) {
  type.Base<Component>();
  ENGINE_FIELDS(distanceRatio, maxDistance, scaleRatio);
}

ENGINE_DESCRIBE(RotateShadow) {
  type.Base<Component>();
  ENGINE_FIELDS(maxDistance, scaleRatio, minDistance);
}

Ref<UnitShadow> UnitShadow::_shadowOfPlayer;

void UnitShadow::SetAsPlayerShadow() { _shadowOfPlayer = this; }

void UnitShadow::OnStart() {
  // The first player shadow to start takes the role; later ones leave it alone. A direct call to
  // SetAsPlayerShadow replaces the holder.
  if (isPlayer && !_shadowOfPlayer) SetAsPlayerShadow();
  if (!GetComponent<SortingGroup>()) Object().AddComponent<SortingGroup>().sortingLayer = "RoleShadow";
  InitMesh();
}

// May be called again: the components are set up once, while the quad is rebuilt from the current
// fields. Changes to size, offset or alpha therefore show only after ResetMesh.
void UnitShadow::InitMesh() {
  if (!shadowMesh) {
    shadowMesh = &Object().GetOrAddComponent<MeshFilter>();
    MeshRenderer& renderer = Object().GetOrAddComponent<MeshRenderer>();
    renderer.material = shadowMaterial;
    renderer.picture = texture;
  }
  // width and height count from the middle, so a width of 1 makes a quad 2 across.
  verticesObj = {offset + Vec3(-width, -height, 0), offset + Vec3(-width, height, 0),
                 offset + Vec3(width, height, 0), offset + Vec3(width, -height, 0)};
  Mesh& mesh = shadowMesh->EnsureMesh();
  mesh.name = "Shadow Mesh";
  mesh.vertices = verticesObj;
  mesh.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.triangles = {0, 1, 2, 0, 2, 3};
  mesh.colors.assign(verticesObj.size(), Color::White().WithAlpha(alpha));
  mesh.RecalculateBounds();
}

// The quad is enlarged about a point on the way to the light, which pushes it to the far side.
void UnitShadow::UpdateMesh() {
  const Transform* light = LevelAccess::UnitLightPoint();
  if (light == nullptr || !shadowMesh) return;
  // The player's own shadow uses maxDistance, as does every shadow while no player shadow exists.
  // This also keeps PlayerToLight from being called without one.
  const bool setsTheLength = !_shadowOfPlayer || (isPlayer && _shadowOfPlayer == this);
  const float longest = setsTheLength ? maxDistance : kLongestAgainstPlayers * PlayerToLight(*light);
  const Vec3 center = GetTransform().InverseTransformDirection(
      Limited(light->Position() - GetTransform().Position(), longest));
  // Starts from the undeformed corners, so repeated updates do not add up. With the centre 2
  // towards the light and a ratio of 1.5, a corner at 0 moves to 2 - 2 * 1.5 = -1, away from the
  // light.
  std::ranges::transform(verticesObj, shadowMesh->mesh->vertices.begin(),
                         [&](const Vec3& corner) { return center + (corner - center) * distanceRatio; });
}

void UnitShadow::ResetMesh() {
  InitMesh();
  UpdateMesh();
}

void SkeletonUnitShadow::OnStart() { skeleton = GetComponentInChildren<SkeletonAnimation>(); }

void SkeletonUnitShadow::UpdateShadow() {
  const Transform* light = LevelAccess::UnitLightPoint();
  if (light == nullptr || !skeleton) return;
  // Without a player shadow the limit is 0 and the skeleton is not displaced.
  const float longest = UnitShadow::_shadowOfPlayer ? PlayerToLight(*light) * maxDistanceRatio : 0;
  const Vec3 towardsLight = Limited(light->Position() - GetTransform().Position(), longest);
  // A ratio above 1 makes the factor negative and moves the skeleton away from the light: 1.5
  // shifts it by half the limited distance.
  skeleton->GetTransform().SetLocalPosition(
      GetTransform().InverseTransformDirection(towardsLight * (1 - distanceRatio)));
}

void ItemShadow::OnStart() { initScale = GetTransform().LocalScale(); }

void ItemShadow::OnFrame() {
  const Transform* light = LevelAccess::UnitLightPoint();
  if (light == nullptr || !UnitShadow::_shadowOfPlayer) return;
  Transform& transform = GetTransform();
  const Vec3 away = Limited((transform.Position() - light->Position()) * distanceRatio, maxDistance);
  transform.SetLocalPosition(transform.InverseTransformDirection(away));
  // Scaled from the initial size, since scaling the current one would compound every frame.
  transform.SetLocalScale(initScale * scaleRatio);
}

// Changes only the alpha of the tint already in the property block, starting from white if none
// was set.
void ItemShadow::SetAlpha(float alpha) {
  PropertyBlock& block = Deref(GetComponent<SpriteRenderer>()).properties;
  block.SetColor("_Color", block.GetColor("_Color", Color::White()).WithAlpha(alpha));
}

// OnFrame derives scale and alpha from these starting values, so its changes do not accumulate.
void RotateShadow::OnStart() {
  initScale = GetTransform().LocalScale();
  startAlpha = Deref(GetComponent<SpriteRenderer>()).color.a;
}

void RotateShadow::OnFrame() {
  const RunContext* run = RunContext::Current();
  const BattleEntity* player = run ? run->HeroEntity() : nullptr;
  if (player == nullptr) return;
  const Vec2 away = GetTransform().Position2D() - player->Position2D();
  // minDistance wins if the two limits conflict. With a minDistance of 0.5 fading begins below
  // 0.75, and a length of 0.625 gives half the starting alpha. From a minDistance of 1 upwards the
  // length is never below fadeFrom, so the division by their difference is not reached.
  const float length = std::max(minDistance, std::min(maxDistance, Length(away) * scaleRatio));
  // Close to the player the shadow fades out; farther off its colour is its own.
  if (const float fadeFrom = (minDistance + 1) / 2; length < fadeFrom)
    GetComponent<SpriteRenderer>()->color.a = startAlpha * (length - minDistance) / (fadeFrom - minDistance);
  // Only y is stretched, and the next step points that axis away from the player, so the shadow
  // lengthens in that direction.
  GetTransform().SetLocalScale(initScale * Vec3(1, length, 1));
  GetTransform().SetUp(away);
}

}  // namespace game
