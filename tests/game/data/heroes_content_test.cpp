#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_asset.h"
#include "engine/assets/assets.h"
#include "engine/scene/template.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;
// A description's placeholder that names no number is only warned of, and leaves a gap or a 0 on screen.
class Heroes : public EngineTest {
 protected:
  void SetUp() override {
    FailOnWarning("Cant translate");
    EngineTest::SetUp();
  }
  // Runs the check on the texts that a player reads in each language, not on the tables' own drafts.
  static void InEachLanguage(engine::FunctionRef<void()> check) {
    for (const Language* language : {Language::En(), Language::Sc()}) {
      SCOPED_TRACE(language->shortKey);
      ASSERT_TRUE(MultiLanguage::Instance()->SetLanguage(language));
      check();
    }
  }
};

const engine::SkeletonData* SkeletonOf(const CharacterData& hero) {
  const auto* body = Assets::Load<Template>(fmt::format("Role/{}.prefab", hero.fileSkeleton));
  if (!body) return nullptr;
  const auto* animation = body->Root().GetComponent<SkeletonAnimation>();
  return animation && animation->skeletonAsset.IsSet() ? &animation->skeletonAsset.Get()->Data() : nullptr;
}

// What the game plays for a hero is named in the tables; a name that the skeleton lacks only shows in a run,
// as a hero who stands still.
TEST_F(Heroes, EveryMoveThatTheTablesNameIsInTheHerosSkeleton) {
  const DataManager& data = DataManager::Instance();
  ASSERT_GE(data.characterDataList.size(), 4u);
  EXPECT_TRUE(data.GetCharacterData(1));
  EXPECT_TRUE(Assets::Exists("Role/Player.prefab"));
  for (const CharacterData* hero : data.characterDataList) {
    SCOPED_TRACE(hero->file);
    const engine::SkeletonData* skeleton = SkeletonOf(*hero);
    ASSERT_TRUE(skeleton);
    EXPECT_TRUE(Assets::Exists(fmt::format("Sprites2/Face/{}Face.png", hero->file)));
    for (std::string_view name : {"Idle", "Walk", "Hurt", "Die"})
      EXPECT_TRUE(skeleton->FindAnimation(name)) << name;
    const auto expectSkill = [&](int id, std::string_view role) {
      const SkillDataNew* skill = data.GetSkill(id);
      ASSERT_TRUE(skill) << role << " " << id;
      if (!skill->animation.empty())
        EXPECT_TRUE(skeleton->FindAnimation(skill->animation)) << skill->animation;
    };
    expectSkill(hero->shiftInSkill, "assist");
    ASSERT_FALSE(hero->weaponArray.empty());
    for (const WeightInt& weapon : hero->weaponArray) {
      const OneWeaponTypeSetting* setting =
          data.GetWeaponTypeSetting(static_cast<WeaponType>(weapon.value), hero->id);
      ASSERT_TRUE(setting) << weapon.value;
      expectSkill(setting->rollSkillId, "roll");
      expectSkill(setting->skillWeapon, "weapon skill");
      expectSkill(setting->skillUltra, "ultra");
      expectSkill(setting->specialSkillId, "special");
      EXPECT_EQ(data.GetSkill(setting->skillUltra)->GetFloat(SkillParameter::MpConsume), 70);
      for (const WeaponComboSetting* step : setting->GetFullCombos()) {
        if (step->type == WeaponComboType::None) continue;
        EXPECT_TRUE(skeleton->FindAnimation(step->GetAttackAnimationName()))
            << step->GetAttackAnimationName();
        if (step->havePreAnimation)
          EXPECT_TRUE(skeleton->FindAnimation(step->GetPreAnimationName())) << step->GetPreAnimationName();
        if (step->skillId) expectSkill(step->skillId, "combo step");
      }
    }
  }
}

// A run starts with the roll, the ultra and the special of the hero, and weapons roll their skill from the
// hero's pool.
TEST_F(Heroes, EachHeroStartsWithItsOwnSkillsAndHasAWeaponSkillToRoll) {
  const DataManager& data = DataManager::Instance();
  for (const CharacterData* hero : data.characterDataList) {
    SCOPED_TRACE(hero->file);
    std::set<PowerUpType> starting;
    for (const PowerUpData* powerUp : data.powerUpList)
      if (powerUp->init > 0 && powerUp->disable < 1 && powerUp->IsForCharacter(hero->id))
        starting.insert(powerUp->type);
    EXPECT_EQ(starting,
              (std::set{PowerUpType::RollSkill, PowerUpType::UltraSkill, PowerUpType::CharcterSpecialSkill}));
    for (const WeightInt& weapon : hero->weaponArray) {
      const auto pool = data.powerUpSkillForCharacter.find({hero->id, static_cast<WeaponType>(weapon.value)});
      ASSERT_NE(pool, data.powerUpSkillForCharacter.end());
      EXPECT_FALSE(pool->second.empty());
    }
  }
}

// Descriptions are written with placeholders for the real numbers; one that names no parameter stays on
// screen.
TEST_F(Heroes, SkillsCastTheirOwnTemplatesAndTheirDescriptionsShowTheirNumbers) {
  const DataManager& data = DataManager::Instance();
  for (const CharacterData* hero : data.characterDataList) {
    for (const SkillDataNew* skill : data.skillList) {
      if (skill->character != hero->id || skill->isInner) continue;
      SCOPED_TRACE(skill->id);
      // Without a template of its own a cast skill would shoot the weapon's bullet instead.
      if (skill->HasAction(SkillActionFlag::Summon))
        EXPECT_TRUE(Assets::Exists(fmt::format("Role/{}.prefab", skill->prefab))) << skill->prefab;
      else if (skill->HasAction(SkillActionFlag::Cast))
        EXPECT_TRUE(Assets::Exists(fmt::format("SkillEffect/{}.prefab", skill->prefab))) << skill->prefab;
      InEachLanguage([&] {
        const std::string text = skill->GetDesc(100, 1, {.noColor = true});
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        const float share = skill->GetFloat(SkillParameter::DamageAttackMult, 1);
        if (share > 0)
          EXPECT_NE(text.find(fmt::format("{}%", RoundToInt(share * 100))), std::string::npos) << text;
      });
    }
  }
}

// A power-up on offer names every number it speaks of, both when it is new and when it would raise a level
// that the hero holds: an empty value leaves a gap in the sentence on the card.
TEST_F(Heroes, EveryPowerUpOnOfferNamesItsNumbers) {
  int offers = 0;
  InEachLanguage([&] {
    for (const PowerUpData* powerUp : DataManager::Instance().powerUpList) {
      if (!powerUp->IsSkill() && !powerUp->IsPassive() && !powerUp->IsEnhance()) continue;
      SCOPED_TRACE(powerUp->id);
      for (const auto [from, to] : {std::pair(0, 1), std::pair(1, 2)}) {
        const std::string text = powerUp->GetDesc(100, to, from);
        if (text.empty()) continue;
        ++offers;
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
        EXPECT_EQ(text.find("></color>"), std::string::npos) << text;
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
      }
    }
  });
  EXPECT_GE(offers, 40);
}

}  // namespace
}  // namespace game
