// The bullets that a bullet makes in flight: those that sit on its marked points, and those that it strews.

#include "game/combat/bullets/bullet_support.h"

namespace game {

using namespace bullets;

namespace {

constexpr float kShortestFreeStrike = 0.5f;  // Of its reach.

// False also for a missing template or one without an attack area on its root.
bool DealsDamageOf(const AssetRef<Template>& prefab, DamageType type) {
  auto* area = prefab.Get() ? prefab->Root().GetComponent<AttackArea>() : nullptr;
  return area && area->GetDamageType() == type;
}

}  // namespace

void BulletEntity::CheckSubBullets() {
  const bool always = HaveStaticFlag(Flag::SubBulletAlwaysGen);
  for (size_t i = 0; i < subBullets.size(); ++i) {
    // A living sub-bullet keeps its slot occupied, unless the flag lets new ones come regardless.
    if (subBullets[i] && !subBullets[i]->IsTrash() && !always) continue;
    // The wait runs from the end of the slot's last sub-bullet, or from its making under the flag.
    // With a wait of 2, one that ended at 10 is replaced from 12 on.
    if (effects::LevelTime() < subBulletDieTime[i] + GetPropertyFloat(Key::SubBulletGenTime)) continue;
    if (BulletEntity* sub = GenSubBullet(i)) sub->Go();
  }
  if (HaveProperty(Key::SubBulletGenCount)) CheckTimedSubBullets();
}

// Fills one slot and prepares the sub-bullet, but leaves Go to the caller. Null means that nothing
// was made and the slot is unchanged, so the next check tries again.
BulletEntity* BulletEntity::GenSubBullet(size_t slot) {
  const auto templates = GetPropertyAssetReferences(Key::GameObjectSubBulletPrefab);
  const SceneObject* point = GetPropertyGameObjects(Key::GameObjectSubBulletPos)[slot];
  if (templates.empty() || !point || !IsMounted()) return nullptr;
  Transform& anchor = point->GetTransform();
  BulletEntity* sub = Spawn(templates[subBulletPrefabIndex], anchor.Position());
  // Moves on before the result is tested, so a template that fails to spawn does not hold up the
  // others. Three templates are used in the order 0, 1, 2, 0.
  subBulletPrefabIndex = (subBulletPrefabIndex + 1) % templates.size();
  if (!sub) return nullptr;

  const bool always = HaveStaticFlag(Flag::SubBulletAlwaysGen);
  const bool linksToCaster = sub->Type() == BulletType::Link && sub->HitType() == BulletHitType::Normal &&
                             HaveStaticFlag(Flag::FollowCaster);
  if (!always && !linksToCaster) sub->SetParent(&anchor);
  subBullets[slot] = sub;
  // Under the flag the next wait starts now; otherwise OnSubBulletEnd writes the time when this
  // one ends.
  subBulletDieTime[slot] = always ? effects::LevelTime() : 0;
  Adopt(*sub);

  BulletSetup setup{
      .position = anchor.Position(),
      .angles = HaveProperty(Key::SubBulletAlignTrans) ? ToEuler(anchor.Rotation()) : EulerAngles(),
      .team = team};
  if (sub->HitType() == BulletHitType::TargetImmediate) {
    const float reach = sub->GetPropertyFloat(Key::LimitDistance);
    const std::vector<BattleEntity*> enemies = effects::EnemiesNear(*this, setup.position, reach);
    if (enemies.empty()) {
      // With nobody in reach it strikes a random spot instead: for a reach of 8, between 4 and 8
      // units from the anchor.
      setup.targetPos = ToVec3(RandomPointAround(anchor.Position2D(), kShortestFreeStrike * reach, reach));
    } else {
      setup.target = enemies.front();
    }
  } else {
    setup.caster = Caster;
    setup.target = linksToCaster ? Caster : Target;
  }
  sub->Init(setup);
  return sub;
}

// There are count + 1 of them: one at the delay, and one at the end of each step of the span.
void BulletEntity::CheckTimedSubBullets() {
  const float flyTime = StatusData().flyTime;
  // A negative time marks the first check, so the template is drawn once and then shared by the
  // sub-bullets of the span.
  if (lastCheckSubBulletTime < 0) ChooseTimedTemplate();
  lastCheckSubBulletTime = flyTime;
  const float elapsed = flyTime - GetPropertyFloat(Key::SubBulletGenDelay);
  if (elapsed < 0) return;
  const float span = GetPropertyFloat(Key::SubBulletGenTime);
  const int count = GetPropertyInt(Key::SubBulletGenCount);
  // With a span of 3 and a count of 3 a step lasts 1, so 2.5 after the delay the index due is 2.
  // The cap at count ends the series however long the flight goes on.
  const int due = std::min(TruncateToInt(elapsed / (span / static_cast<float>(count))), count);
  // Makes up for steps that a long frame skipped: going from index 0 to 2 makes two sub-bullets at
  // once.
  for (int i = std::exchange(lastSubBulletIndex, due); i < due; ++i) GenSubBulletByTime();
}

void BulletEntity::ChooseTimedTemplate() {
  const auto templates = GetPropertyAssetReferences(Key::GameObjectSubBulletPrefab);
  if (templates.empty()) return;
  subBulletPrefabIndex = Random::Range(0, static_cast<int>(templates.size()));
  if (OverrideDamageType == DamageType::None) return;
  // Searches onwards from the random pick, so a pick that already deals the wanted damage stays.
  // From 2 of 4 the order is 2, 3, 0, 1; when none fits, the random pick stands.
  for (size_t step = 0; step < templates.size(); ++step) {
    const size_t index = (subBulletPrefabIndex + step) % templates.size();
    if (!DealsDamageOf(templates[index], OverrideDamageType)) continue;
    subBulletPrefabIndex = index;
    return;
  }
}

BulletEntity* BulletEntity::GenSubBulletByTime() {
  const auto templates = GetPropertyAssetReferences(Key::GameObjectSubBulletPrefab);
  if (templates.empty()) return nullptr;
  const Vec2 direction = FromBearing(Random::Range(0.0f, 360.0f));
  // The square root spreads the points evenly over the disc. For a radius of 4, a quarter of the
  // draws from 0 to 16 fall below 4 and land within 2, which is a quarter of the area.
  const float distance = std::sqrt(Random::Range(0.0f, Square(GetPropertyFloat(Key::SubBulletGenRadius))));
  BulletEntity* sub = Spawn(templates[subBulletPrefabIndex], Position() + ToVec3(direction * distance));
  if (!sub) return nullptr;
  Adopt(*sub);
  sub->Go();
  return sub;
}

// Its hits count as this bullet's, even after this one has ended.
void BulletEntity::Adopt(BulletEntity& sub) {
  sub.SetTeam(team);
  // The reference is tested at each call because the sub-bullet can outlive its parent; without a
  // parent the hit passes.
  sub.OnHitCollider = [parent = Ref(this)](AttackArea* area, BulletEntity& bullet, Collider& collider) {
    return parent ? parent->OnSubBulletHitCollider(area, bullet, collider) : DamageResult::Pass;
  };
  sub.OnEndBullet = [parent = Ref(this)](BulletEntity& ended) {
    if (parent) parent->OnSubBulletEnd(ended);
  };
}

DamageResult BulletEntity::OnSubBulletHitCollider(AttackArea* area, BulletEntity&, Collider& collider) {
  return CallOnAndAfterHitCollider(area, collider);
}

void BulletEntity::OnSubBulletEnd(const BulletEntity& sub) {
  for (size_t i = 0; i < subBullets.size(); ++i) {
    // Timed sub-bullets are in no slot, so their end changes nothing here. The same goes for one
    // whose slot has since been given to a newer one.
    if (subBullets[i] != &sub) continue;
    subBullets[i] = nullptr;
    subBulletDieTime[i] = effects::LevelTime();
  }
}

}  // namespace game
