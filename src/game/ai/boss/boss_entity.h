#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/ai/boss/boss.h"
#include "game/foundation/types/item_types.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {

class AiCommanderBoss;
struct ItemData;

// An enemy with phases, which the camera keeps in view. It shrugs off all but heavy knock-backs, and sheds
// potions as it loses health.
class BossEntity final : public EnemyEntity {
  ENGINE_CLASS(BossEntity)

 public:
  BossEntity();

  Boss& PrefabInstance() const;
  // What its view starts it with.
  const std::vector<ObjectAnimation>& defaultAnimations() const { return PrefabInstance().defaultAnimations; }
  const std::vector<int>& passiveIds() const { return PrefabInstance().passiveIds; }
  // Takes over about half of the potions that `from` has still to drop.
  void SetSplitFrom(BossEntity& from);

  void Init(const RenderObjectStatus* loadingStatus) override;
  void OnStart() override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void UnMountObj(bool saveData) override;
  void DestroyThis(bool immediately = false) override;
  DamageResult TakeDamage(int& damage, const DamageInfo& hit) override;
  void ShowHurtFlash(int damage, const DamageInfo& hit) override;
  void Die(SceneObject* attacker, DeadEffectType effectType = DeadEffectType::Normal) override;
  using EnemyEntity::AddEffect;
  EffectStatus* AddEffect(const EffectDataNew* effect, const EffectAdding& adding = {.level = 0}) override;
  int UnstuckingPosRecordNum() const override { return 64; }
  void BeenKnockBack(SceneObject* attacker, const KnockBack& knock = {}) override;
  int CheckHurtFreeze(int damage, const DamageInfo& hit) override;
  const SkeletonAttackTrailFrames* GetCurrentAniTrailData(int num) const override;
  void ShowHpUI() override;

  Ref<Boss> obj;                                     // the mounted view as a boss's, or null
  std::shared_ptr<AiCommanderBoss> aiCommanderBoss;  // the same as aiCommander
  bool ShouldBeFocus = true;
  bool ShouldBeFocusCenter = false;  // the camera looks at it alone

 private:
  struct HurtDrop {
    float threshold = 0;  // the share of its health lost
    std::shared_ptr<ItemData> item;
  };

  bool DropsPotions() const;
  void TryDropHurtingPotion();
  void TryInitHurtDropList();
  void AddHurtPotionsToList(int totalAmount, Usage usage);

  std::optional<std::vector<HurtDrop>> hurtDropList;  // by threshold
  ptrdiff_t hurtDropIndex = 0;                        // how many of the list have dropped
};

}  // namespace game
