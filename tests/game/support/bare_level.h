// What the tests that build a level by hand share: the level's controller with only its clock running, and a
// hero put on its view as the level puts one.
#pragma once

#include <memory>
#include <utility>

#include "game/data/records/player_role_data.h"
#include "game/flow/game_controller.h"
#include "game/player/player_entity.h"
#include "game/player/views/player.h"

namespace game {

// The level's controller without its loading: the test builds the map, the roles and the phase it needs, and
// only the level's clock runs. A test that needs more of a level's frame derives and adds it.
class ClockLevel : public GameController {
 protected:
  void OnCreate() override { SingletonComponent<GameController>::OnCreate(); }
  void OnStart() override {}
  void OnDestroy() override { SingletonComponent<GameController>::OnDestroy(); }
  void OnFrame() override { LevelTime += Clock::DeltaTime(); }
};

// Gives the hero its record and its view, with its statuses made, before anything starts it.
inline void MountHero(PlayerEntity& hero, Player& view, std::shared_ptr<PlayerRoleData> record) {
  hero.data = std::move(record);
  hero.RenderEntity::obj = &view;
  hero.InitStatusData();
  hero.MountObj(view, /*applyStatus=*/false);
}

}  // namespace game
