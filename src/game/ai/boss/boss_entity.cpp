// A boss: an enemy that thinks in phases, plays its looks and passives from the start, shrugs off light
// knock-backs, and sheds potions as its health falls.

#include "game/ai/boss/boss_entity.h"

#include "engine/reflect/type.h"
#include "game/ai/boss/ai_commander_boss.h"
#include "game/ai/boss/boss.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/item_data.h"
#include "game/data/settings/attack_trails.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/effects/effect_status.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_session.h"
#include "game/foundation/types/effect_id.h"
#include "game/ui/run/hud/enemy_statuses.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kHugeDropAhead = 3;
constexpr float kHugeDropAngle = 60;
constexpr float kHugeDropPushMin = 0.5f;
constexpr float kHugeDropPush = 1500;
constexpr float kDropForceMult = 3;
// The cap stays under 1 because a lost share of 1 means no health left, and TakeDamage drops
// nothing from a dead boss. With 1 of 200 health left the share is 0.995, so a potion at 0.99 can
// still fall.
constexpr float kMaxThreshold = 0.99f;
constexpr int kSplitShareBelow = 50;  // in percent
constexpr auto kHeavyHurt = static_cast<EffectSubType>(101);

// Without a difficulty the ratio is 0, which makes DropsPotions false and turns the hurt drops
// off.
float HurtPotionRatio() {
  const RunSession& session = RunSession::Current();
  const DifficultySettings* difficulty = session.CurrentDifficulty();
  return difficulty ? difficulty->bossHurtPotionDropRatio : 0;
}

}  // namespace

ENGINE_DESCRIBE(Boss) {
  type.Base<Enemy>();
  ENGINE_FIELDS(aiCommanderBoss, defaultAnimations, passiveIds, introPanel);
}

ENGINE_DESCRIBE(BossEntity) { type.Base<EnemyEntity>(); }

std::unique_ptr<RenderEntity> Boss::CreateEntity() { return std::make_unique<BossEntity>(); }

// The trail assets sit inside the commander's phases, where the base has no part in listing them,
// so they are added here; phases without a trail are skipped.
std::vector<AssetRef<Template>> Boss::GetAssetReferences() const {
  std::vector<AssetRef<Template>> assets = Enemy::GetAssetReferences();
  if (!aiCommanderBoss) return assets;
  for (const BossPhaseSetting& setting : aiCommanderBoss->phases) {
    if (setting.attackTrailAsset) assets.push_back(setting.attackTrailAsset);
  }
  return assets;
}

BossEntity::BossEntity() { SetPoolLevel(PoolLevel::None); }

Boss& BossEntity::PrefabInstance() const { return static_cast<Boss&>(ObjOrPrefabInstance()); }

void BossEntity::Init(const RenderObjectStatus* loadingStatus) {
  // A boss that already has its commander keeps it, so a second Init does not throw away its phase
  // and other progress.
  if (!aiCommanderBoss) {
    const Boss* view = GetObjOrPrefabInstance<Boss>();
    if (view && view->aiCommanderBoss) {
      // Cloning keeps what this boss changes, such as its rollStep, out of the commander on the
      // view. Both pointers must name the same clone, and it is in place before the base Init
      // runs.
      aiCommanderBoss = view->aiCommanderBoss->Clone();
      aiCommander = aiCommanderBoss;
    }
  }
  EnemyEntity::Init(loadingStatus);
}

void BossEntity::MountObj(RenderObject& view, bool applyStatus) {
  // Set before the base mounts, so obj can already be read during that call. A view that is not a
  // Boss leaves it null.
  obj = dynamic_cast<Boss*>(&view);
  EnemyEntity::MountObj(view, applyStatus);
}

// The view goes back to its pool, so it is no longer this boss's to read.
void BossEntity::UnMountObj(bool saveData) {
  // The base goes first, so obj can still be read while it unmounts.
  EnemyEntity::UnMountObj(saveData);
  obj = nullptr;
}

void BossEntity::DestroyThis(bool immediately) { EnemyEntity::DestroyThis(immediately); }

void BossEntity::OnStart() {
  EnemyEntity::OnStart();
  if (const Ref<ObjectSprite> sprite = GetSpriteController()) {
    // Animations the sprite lacks are skipped. Without a sprite none are played, but the passives
    // below are still added.
    for (ObjectAnimation animation : defaultAnimations()) {
      if (sprite->HaveAnimation(animation))
        PlayAnimation(animation, {.loop = AnimationLoop::Loop, .speed = 1});
    }
  }
  for (int passive : passiveIds()) AddEffect(passive, {.level = 0});
}

void BossEntity::Die(SceneObject* attacker, DeadEffectType effectType) {
  if (IsDead()) return;
  EnemyEntity::Die(attacker, effectType);
}

void BossEntity::ShowHpUI() {
  EnemyEntity::ShowHpUI();
  const RunContext* run = RunContext::Current();
  // This comes after the base call, so that the health part is off at the end whatever the base
  // did with it. Outside a boss level the base's display stands.
  if (run && run->BossLevel() && statusUi) {
    statusUi->SetHpEnable(false);
  }
}

int BossEntity::CheckHurtFreeze(int damage, const DamageInfo& hit) {
  // A level of 0 from the commander, or no commander, leaves the hurt to the base rules. Any other
  // level replaces them: the effect is added here from the hit's freeze time, and the damage plays
  // no part.
  const int level = aiCommanderBoss ? aiCommanderBoss->CheckHurtFreeze() : 0;
  if (level == 0) return EnemyEntity::CheckHurtFreeze(damage, hit);
  AddHurtEffect({.timeHurt = hit.freezeTime,
                 .power = 1,
                 .isDefend = hit.isDefend,
                 .level = level,
                 .isDying = Hp() < 1,
                 .attacker = hit.attacker});
  return level;
}

// Only a heavy hurt moves a boss.
void BossEntity::BeenKnockBack(SceneObject* attacker, const KnockBack& knock) {
  for (const Ref<EffectStatus>& hurt : CopyEffectsByType(EffectTypeNew::Hurt)) {
    // The comparison is strict: subtype 101 leaves the boss where it is, 102 lets the push
    // through. Returning at the first match keeps two such hurts from pushing it twice for one
    // knock.
    if (hurt && hurt->data && static_cast<int>(hurt->data->subType) > static_cast<int>(kHeavyHurt)) {
      EnemyEntity::BeenKnockBack(attacker, knock);
      return;
    }
  }
}

void BossEntity::ShowHurtFlash(int /*damage*/, const DamageInfo& /*hit*/) {
  AddEffect(EffectId::BossHurtFlash, {.level = 0});
}

EffectStatus* BossEntity::AddEffect(const EffectDataNew* effect, const EffectAdding& adding) {
  // The commander in use may refuse an effect, and the caller then gets null, so the result must
  // be checked before use.
  if (usingAiCommander && !usingAiCommander->OnCheckAddingEffect(effect)) return nullptr;
  return EnemyEntity::AddEffect(effect, adding);
}

DamageResult BossEntity::TakeDamage(int& damage, const DamageInfo& hit) {
  const DamageResult result = EnemyEntity::TakeDamage(damage, hit);
  // Checked after the base has taken the damage, so the lost share includes this hit. A killing
  // hit sheds nothing here.
  if (!IsDead()) TryDropHurtingPotion();
  return result;
}

bool BossEntity::DropsPotions() const {
  return HurtPotionRatio() > 0 && (HaveProperty(ObjectPropertyKey::BossHurtDropHpPotion) ||
                                   HaveProperty(ObjectPropertyKey::BossHurtDropMpPotion));
}

// At most one potion a hit, the next whose share of lost health has been reached.
void BossEntity::TryDropHurtingPotion() {
  if (!DropsPotions()) return;
  TryInitHurtDropList();
  // The index reaches the list's size once all have dropped, and an empty list stops here at once.
  // The HpMax test guards the division below.
  if (hurtDropIndex >= std::ssize(*hurtDropList) || HpMax() <= 0) return;
  const float lost = 1 - static_cast<float>(Hp()) / static_cast<float>(HpMax());
  const HurtDrop drop = (*hurtDropList)[hurtDropIndex];
  // The list ascends, so if the next potion is not due, none after it is. With 300 of 1000 health
  // left the share is 0.7: a potion at 0.65 falls, one at 0.75 waits.
  if (drop.threshold > lost) return;
  Vec3 point = Position();
  Vec2 push{};
  // A huge boss throws the potion from 3 ahead of its centre, up to 60 degrees to either side,
  // with a random 0.5 to 1 of the full push, 750 to 1500 for a unit Up(). Others pass a zero push.
  if (HaveStaticFlag(ObjectStaticFlag::Huge)) {
    point += ToVec3(Up() * kHugeDropAhead);
    const Vec2 turned = Rotated(Up(), Random::Range(-kHugeDropAngle, kHugeDropAngle));
    push = turned * Random::Range(kHugeDropPushMin, 1.0f) * kHugeDropPush;
  }
  // A drop point set on the boss replaces the position only; the push worked out above still
  // applies.
  if (const SceneObject* at = GetPropertyGameObject(ObjectPropertyKey::GoHurtDropPotionPos)) {
    point = at->GetTransform().Position();
  }
  GameFunctions::DropOneItem(
      point, drop.item,
      {.spread = true, .forceMult = kDropForceMult, .specificForce = push, .showFlash = false});
  // The index only moves forward, so health regained and lost again does not drop the same potion
  // twice.
  ++hurtDropIndex;
}

void BossEntity::TryInitHurtDropList() {
  // An empty list still counts as made, so the potions are rolled once at most. A split copy's
  // list, filled by SetSplitFrom, is likewise left alone.
  if (hurtDropList) return;
  hurtDropList.emplace();
  hurtDropIndex = 0;
  if (const auto hp = TryGetPropertyInt(ObjectPropertyKey::BossHurtDropHpPotion)) {
    AddHurtPotionsToList(*hp, Usage::RecoverHp);
  }
  if (const auto mp = TryGetPropertyInt(ObjectPropertyKey::BossHurtDropMpPotion)) {
    AddHurtPotionsToList(*mp, Usage::RecoverMp);
  }
  // The two kinds were added one after the other and their thresholds overlap, while
  // TryDropHurtingPotion reads by index and needs them ascending.
  std::ranges::stable_sort(*hurtDropList, {}, &HurtDrop::threshold);
}

// A potion worth nothing, or none made at all, ends the list: the amount would never be used up.
void BossEntity::AddHurtPotionsToList(int totalAmount, Usage usage) {
  // For a total of 100 the draw lies between 50 and 100. A draw of 80 at a ratio of 0.5 gives an
  // amount of 40, and potions worth 15 bring it to 25, 10 and -5: three potions, the last
  // overshooting.
  const int drawn = Random::Range(TruncateToInt(static_cast<float>(totalAmount) * 0.5f), totalAmount);
  int amount = TruncateToInt(HurtPotionRatio() * static_cast<float>(drawn));
  std::vector<std::shared_ptr<ItemData>> potions;
  while (amount > 0) {
    std::shared_ptr<ItemData> potion =
        DataManager::Instance().GenRandomItem(ItemType::Potion, usage, ItemSource::Enemy, 0);
    if (!potion || potion->value1 <= 0) break;
    amount -= potion->value1;
    potions.push_back(std::move(potion));
  }
  // Spreads the potions over the whole health bar. Three give a step of 0.25 and ranges of 0 to
  // 0.5, 0.25 to 0.75 and 0.5 to 1, the last capped at 0.99.
  const float step = 1.0f / static_cast<float>(potions.size() + 1);
  for (size_t index = 0; index < potions.size(); ++index) {
    const float from = step * static_cast<float>(index);
    const float threshold =
        std::clamp(Random::Range(from, step * static_cast<float>(index + 2)), 0.0f, kMaxThreshold);
    hurtDropList->push_back({threshold, std::move(potions[index])});
  }
}

void BossEntity::SetSplitFrom(BossEntity& from) {
  if (!DropsPotions()) return;
  hurtDropList.emplace();
  hurtDropIndex = 0;
  // The other boss may not have been hurt yet, so its list is made now; otherwise there would be
  // nothing to share.
  from.TryInitHurtDropList();
  std::vector<HurtDrop>& theirs = *from.hurtDropList;
  // Potions already dropped lie before the index and stay put, so the other boss's index remains
  // right. The rest are moved, not copied, and keep their order, so neither list needs sorting
  // again.
  for (auto drop = theirs.begin() + std::min(from.hurtDropIndex, std::ssize(theirs)); drop != theirs.end();) {
    if (Random::Range(0, 100) < kSplitShareBelow) {
      hurtDropList->push_back(std::move(*drop));
      drop = theirs.erase(drop);
    } else {
      ++drop;
    }
  }
}

// A boss that carries a weapon finds its trails under the weapon's up animation as well as its own.
const SkeletonAttackTrailFrames* BossEntity::GetCurrentAniTrailData(int num) const {
  if (DebugSettings::Instance().disablePreAttackTrail || !attackTrailsData) return nullptr;
  const OneWeaponTypeSetting* weapon = aiCommanderBoss ? aiCommanderBoss->currentWeaponSetting : nullptr;
  if (!weapon || weapon->animationUp.empty()) return EnemyEntity::GetCurrentAniTrailData(num);
  const Ref<ObjectSprite> sprite = GetSpriteController();
  // A prefix "Sword", an up animation "Up" and a current animation "Run" make "$SwordUp$Run". On
  // this path the base lookup is not used, so a name or num that is not listed gives null.
  const std::string wanted = "$" + weapon->animationPrefix + weapon->animationUp + "$" +
                             (sprite ? sprite->GetCurrentAnimationName() : "");
  const auto& list = attackTrailsData->list;
  const auto animation = std::ranges::find(list, wanted, &SkeletonAttackTrailsInAnimation::animationName);
  if (animation == list.end()) return nullptr;
  const auto trail = std::ranges::find(animation->trails, num, &SkeletonAttackTrailFrames::num);
  return trail == animation->trails.end() ? nullptr : &*trail;
}

}  // namespace game
