#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/scene/template.h"
#include "game/roles/views/role_controller.h"
#include "support/engine_test.h"

namespace game {
namespace {

using RoleBraking = EngineTest;

// The speed controller does all the braking of a role, with the drags its template names: a role without them
// slides for ever after a knock or a recoil.
TEST_F(RoleBraking, EveryRoleBrakesAfterAPushWithoutStoppingDead) {
  int roles = 0;
  for (const AssetEntry& entry : Assets::All()) {
    const auto* prefab = dynamic_cast<const Template*>(Assets::LoadAny(entry.address));
    const auto* role = prefab ? prefab->Root().GetComponent<RoleController>() : nullptr;
    if (!role) continue;
    SCOPED_TRACE(entry.address);
    ++roles;
    const auto drag = [&](ObjectPropertyKey key) {
      const auto found = std::ranges::find(role->numberProperties, key, &RoleNumberProperty::key);
      return found == role->numberProperties.end() ? 0 : found->value / 100.f;
    };
    for (const ObjectPropertyKey key :
         {ObjectPropertyKey::DragMax, ObjectPropertyKey::DragInRecover, ObjectPropertyKey::DragInSlide}) {
      EXPECT_GT(drag(key), 0) << EnumText(key);
      EXPECT_LT(drag(key), 1 / Clock::FixedStep()) << EnumText(key) << " would stop it dead in one step";
    }
  }
  EXPECT_GT(roles, 20) << "the heroes' body and every monster";
}

}  // namespace
}  // namespace game
