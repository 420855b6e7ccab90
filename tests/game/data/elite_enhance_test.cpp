// Turning a monster into an elite by its elite row.
#include "game/combat/attack_setting.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using EliteEnhancing = engine::EngineTest;

TEST_F(EliteEnhancing, AnAttackIndexOutsideTheElitesListAddsNothing) {
  ObjectsManager::TryCreateInstance();
  RenderObject* view =
      ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101", Vec3(0));
  EnemyEntity& enemy = Deref(Deref(view).entity.As<EnemyEntity>());
  Step(2);
  // The enemy outlives this test's local rows, so its packaged record is kept here and put back
  // right after Enhance.
  const MonsterData* packaged = enemy.monsterData;
  MonsterData monster;
  MonsterEliteData elite;
  // The setting list below has one entry, so only index 0 is valid; -1 and 1 fall off either end
  // and must be skipped. The enemy therefore gains exactly one attack, and it is the listed object
  // itself, not a copy.
  elite.attacksArray = {-1, 0, 1};
  monster.eliteData = &elite;
  enemy.monsterData = &monster;
  EliteEnhanceSetting setting;
  setting.attackSettingList = {std::make_shared<AttackSetting>()};
  const size_t before = enemy.attackSettings.size();

  setting.Enhance(enemy, {.isLoadGame = true});
  enemy.monsterData = packaged;
  EXPECT_TRUE(enemy.IsElite());
  ASSERT_EQ(enemy.attackSettings.size(), before + 1);
  EXPECT_EQ(enemy.attackSettings.back(), setting.attackSettingList[0]);
}

}  // namespace
}  // namespace game
