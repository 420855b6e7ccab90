// Bodies still to be written: each throws when called.
#include "engine/core/unwritten.h"
#include "engine/reflect/type.h"
#include "game/effects/passive_controller.h"
#include "game/input/input_cmd.h"
#include "game/player/player_entity.h"

namespace game {

using engine::Unwritten;
auto PlayerEntity::CheckPickEquipment(game::ItemEntity&, std::function<void(int, bool, bool)>,
                                      std::optional<game::PriceInfo>, bool) -> bool {
  Unwritten("PlayerEntity::CheckPickEquipment");
}
auto PlayerEntity::RealPickEquipment(game::ItemEntity&, int) -> void {
  Unwritten("PlayerEntity::RealPickEquipment");
}
auto PlayerEntity::TryRestRoomHeal(game::NPCEntity&) -> bool { Unwritten("PlayerEntity::TryRestRoomHeal"); }
auto PlayerEntity::DropCurrentWeapon() -> void { Unwritten("PlayerEntity::DropCurrentWeapon"); }
auto PlayerEntity::EndListenToInteractCmd() -> void { Unwritten("PlayerEntity::EndListenToInteractCmd"); }
auto PlayerEntity::PickEquipToSlot(ItemEntity&, int, bool) -> void {
  Unwritten("PlayerEntity::PickEquipToSlot");
}
auto PlayerEntity::CastSkillReadyBulletCoroutine(std::shared_ptr<game::SkillState>, float, bool, int)
    -> Routine {
  Unwritten("PlayerEntity::CastSkillReadyBulletCoroutine");
}
auto PlayerEntity::CheckInteractWithObject() -> void { Unwritten("PlayerEntity::CheckInteractWithObject"); }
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
