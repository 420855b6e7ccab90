// What level objects keep asking of the run. Each answer is safe outside a run, and before its level is
// built.
#pragma once

#include "game/prelude.h"

namespace game {

class MapData;
class MapPathController;
class PlayerEntity;
class RenderObject;

namespace LevelAccess {

MapData* Map();
// The run controller's path controller, whose grid rays meet the walls.
MapPathController* Path();
// Stands still while the game is paused.
float LevelTime();
// Where units cast their shadows from.
Transform* UnitLightPoint();

// The hero that a collider belongs to, when the collider counts as the player's.
PlayerEntity* PlayerOf(const Component& collider);
// One of the templates under "OtherEffect/".
RenderObject* CreateEffect(std::string name, Vec3 position);

}  // namespace LevelAccess

}  // namespace game
