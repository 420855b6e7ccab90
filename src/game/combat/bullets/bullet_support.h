#pragma once

// What the source files of BulletEntity share. Nothing else includes it.

#include "engine/physics/physics.h"
#include "game/combat/bearing.h"
#include "game/combat/bullets/bullet.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/combat/bullets/bullet_speed_controller.h"
#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/fx/audio/audio_manager.h"
#include "game/world/sprite/object_sprite.h"

namespace game::bullets {

using Key = BulletPropertyKey;
using Flag = BulletStaticFlag;

// Gives an object the layer and the tag of that side's bullets.
void JoinSide(SceneObject& object, Team team);

// Null when the template is missing, or is no bullet.
BulletEntity* Spawn(const PrefabInfo& prefab, Vec3 position);
const Bullet* ViewOf(const AssetRef<Template>& prefab);

// A point at a random bearing, and at a random distance between the two.
Vec2 RandomPointAround(Vec2 center, float nearest, float furthest);

// A copy is called, because the receiver may replace the callback.
template <class Callback, class... Args>
void Raise(Callback callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace game::bullets
