// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/effects/passive_controller.h"
#include "game/input/input_cmd.h"
#include "game/player/player_entity.h"

namespace game {

using engine::Unwritten;
auto PlayerEntity::TryRestRoomHeal(game::NPCEntity&) -> bool { Unwritten("PlayerEntity::TryRestRoomHeal"); }
auto PlayerEntity::CastSkillReadyBulletCoroutine(std::shared_ptr<game::SkillState>, float, bool, int)
    -> Routine {
  Unwritten("PlayerEntity::CastSkillReadyBulletCoroutine");
}
auto PlayerEntity::ShootThrowedWeaponCoroutine(engine::Ref<game::BulletEntity>, int, float) -> Routine {
  Unwritten("PlayerEntity::ShootThrowedWeaponCoroutine");
}
auto PlayerEntity::SkillCreateBullet(std::shared_ptr<game::SkillState> const&, float) -> void {
  Unwritten("PlayerEntity::SkillCreateBullet");
}
auto PlayerEntity::SkillRepeatCastCoroutine(int) -> Routine {
  Unwritten("PlayerEntity::SkillRepeatCastCoroutine");
}
auto PlayerEntity::TestWeapon() -> void { Unwritten("PlayerEntity::TestWeapon"); }
auto PlayerEntity::SkillRepeatCastBullet() -> void { Unwritten("PlayerEntity::SkillRepeatCastBullet"); }

}  // namespace game
