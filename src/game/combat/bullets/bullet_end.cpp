// How a bullet ends: its explosion, its fade, and the fragments that it leaves.

#include "engine/particles/particle_system.h"
#include "game/combat/bullets/bullet_support.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/fx/beams/laser_beam_2d.h"
#include "game/fx/skill_effect_entity.h"

namespace game {

using namespace bullets;

namespace {

constexpr float kSplitFan = 120;         // degrees
constexpr float kSplitSpareTime = 0.5f;  // How long fragments spare whoever split the bullet.

}  // namespace

void BulletEntity::DestroyBullet(bool force) {
  if (IsTrash()) return;
  BeginEnding();
  const float fadeTime = GetPropertyFloat(Key::FadeOutTime);
  if (force || fadeTime <= 0) return Finish();
  BeginFade(fadeTime);
}

void BulletEntity::BeginEnding() {
  // It is let go of first, because a listener may well end it again.
  if (IsBattleActive()) Raise(std::exchange(OnEndBullet, nullptr), *this);
  if (!GetPropertyGameObject(Key::GameObjectTipPos) || HaveProperty(Key::DontDestroyRotate)) {
    speedController->StopMove(/*isSelfOnly=*/true, /*force=*/true);
  }
  GoState(BulletState::Destroying);
  StopLoopAudio();

  BulletStatusData& data = StatusData();
  if (OnStartDestroyBullet && !std::exchange(data.hasCalledDestroyed, true))
    data.hasExploded = OnStartDestroyBullet(*this);
  if (HaveStaticFlag(Flag::ShakeOnDestroy)) OnFightFeedback(ShakeNotice{ShakeNotice::Kind::L});
  if (HaveProperty(Key::GameObjectExplodePrefab) && !std::exchange(data.hasExploded, true)) Explode();
}

void BulletEntity::Explode() {
  RenderEntity* explosion =
      effects::Spawn(GetPropertyAssetReference(Key::GameObjectExplodePrefab), ToVec3(GetHitPoint()));
  if (!explosion || !explosion->IsMounted()) return;
  if (HaveStaticFlag(Flag::ExplodeAlign)) explosion->SetAngle(BearingOf(GetDirection()));
  if (team == Team::Player || team == Team::Enemy) JoinSide(*explosion->mountedSceneObject, team);
  auto* bullet = dynamic_cast<BulletEntity*>(explosion);
  if (!bullet) return;
  PassHandlersTo(*bullet);
  Raise(OnGenNewBullet, *this, *bullet);
  bullet->Go();
}

void BulletEntity::BeginFade(float seconds) {
  StatusData().currentFadeTime = seconds;
  if (!IsMounted()) return;
  if (Type() == BulletType::Laser) {
    if (View().laser) View().laser->DisablePrepare();
  } else if (ObjectSprite* sprite = GetSpriteController()) {
    sprite->FadeOut(seconds, /*isStrong=*/false, HaveStaticFlag(Flag::RealTime));
  }
}

void BulletEntity::FadeOutStep() {
  BulletStatusData& data = StatusData();
  const float fadeTime = GetPropertyFloat(Key::FadeOutTime);
  if (fadeTime <= 0 || hasFinished) return;
  if (data.currentFadeTime == fadeTime) {
    DropEffectPart();
    if (!HaveStaticFlag(Flag::DontStopParticle)) {
      for (ParticleSystem* system : GetViewComponentsInChildren<ParticleSystem>())
        system->StopEmitting(/*withChildren=*/false);
    }
    if (IsMounted() && View().line) {
      lineFadeGradient = lineGradient;
      lineFadeWidthMult = lineWidthMult;
    }
  }
  data.currentFadeTime -= Clock::DeltaTime();
  const bool stays = HaveStaticFlag(Flag::NotRealDestroy);
  if (data.currentFadeTime <= 0) {
    if (!stays) DestroyBullet(/*force=*/true);
  } else if (Type() == BulletType::Ray) {
    LineRenderer* line = IsMounted() ? View().line : nullptr;
    if (!line) return;
    const float left = data.currentFadeTime / fadeTime;
    for (size_t i = 0; i < lineFadeGradient.keys.size() && i < lineGradient.keys.size(); ++i)
      lineFadeGradient.keys[i].color.a = left * lineGradient.keys[i].color.a;
    line->SetColorGradient(lineFadeGradient);
    lineFadeWidthMult = lineWidthMult * left;
    line->widthMultiplier = lineFadeWidthMult;
  } else {
    if (!stays) SetPartsAlpha(data.currentFadeTime / fadeTime);
    if (data.isDestroyBySomething) SetAngle(Angle() + data.rotateSpeed * Clock::DeltaTime());
  }
}

void BulletEntity::Finish() {
  if (std::exchange(hasFinished, true)) return;
  UpdateHearing();
  Split();
  DropParts();
  for (const Ref<BulletEntity>& sub : std::vector(subBullets)) {
    if (!sub) continue;
    // It may fade for longer than this view is this bullet's.
    if (IsMounted() && sub->IsMounted()) sub->SetParent(Parent());
    sub->DestroyBullet();
  }
  DropEffectPart();
  if (!skillEffectEntity) {
    DestroyThis();
  } else {
    skillEffectEntity->StartDestroy();
    if (RigidBody* body = PhysicsBody()) body->SetVelocity(Vec2(0));
  }
  // A fading bullet keeps its warning to the end of the fade.
  CheckDestroyWarning();
}

// A fading bullet's hit area and view leave its contacts alone, so the physics need not find those that
// nobody else hears either, such as the walls that it lies in.
void BulletEntity::UpdateHearing(bool released) {
  if (!IsMounted()) return;
  const bool unheard = !released && State == BulletState::Destroying &&
                       (hasFinished || !HaveStaticFlag(Flag::AttackInDestroying));
  View().SetCollidersUnheard(unheard);
}

void BulletEntity::Split() {
  const int count = GetPropertyInt(Key::SplitNum);
  const AssetRef<Template> prefab = GetPropertyAssetReference(Key::GameObjectSplitPrefab);
  if (count <= 0 || !prefab.Get()) return;
  const std::vector<BattleEntity*> targets = FindSplitTargets(ViewOf(prefab), count);
  for (int i = 0; i < count; ++i) {
    RenderEntity* piece = effects::Spawn(prefab, Position());
    if (!piece) return;
    const float spread =
        count > 1 ? kSplitFan * (static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f) : 0;
    piece->SetAngle(lastHitObj ? Angle() + spread : static_cast<float>(Random::Range(0, 360)));
    // A fragment that is no bullet still strikes for this bullet's side.
    if (piece->IsMounted() && (team == Team::Player || team == Team::Enemy))
      JoinSide(*piece->mountedSceneObject, team);
    auto* fragment = dynamic_cast<BulletEntity*>(piece);
    if (!fragment) continue;
    if (i < std::ssize(targets)) {
      fragment->Init(
          {.position = Position(), .team = team, .target = targets[i], .caster = Caster, .fromBullet = this});
    }
    AttackArea::HitMemory* spared = fragment->GetLastHitEnemies();
    if (spared && lastHitObj) (*spared)[lastHitObj] = Clock::FixedTime() + kSplitSpareTime;
    PassHandlersTo(*fragment);
    fragment->Go();
  }
}

// Only fragments that strike or link to somebody need targets.
std::vector<BattleEntity*> BulletEntity::FindSplitTargets(const Bullet* fragment, int count) const {
  if (!fragment || (fragment->type != BulletType::Link && fragment->type != BulletType::Point)) return {};
  std::vector<BattleEntity*> targets =
      effects::EnemiesNear(*this, Position(), fragment->PropertyFloat().GetOr(Key::LimitDistance));
  std::erase(targets, lastHitObj.Get());
  return std::ssize(targets) > count ? CommonFunctions::RandomElements(targets, count) : targets;
}

void BulletEntity::DropParts() {
  if (!IsMounted()) return;
  for (SceneObject* part : GetPropertyGameObjects(Key::GameObjectDropWhileDestroy)) {
    if (!part) continue;
    part->GetTransform().SetParent(nullptr);
    Destroy(part);
    SetPoolObjectOnDestroy(false);  // The view is no longer whole.
  }
}

// Lets the part effect die away where it is.
void BulletEntity::DropEffectPart() {
  auto* effect = effectPart.As<SkillEffectEntity>();
  if (!effect || effect->IsTrash()) return;
  effect->RemoveFromParentEntity();
  effect->StartDestroy();
  if (effect->IsMounted() && IsMounted()) effect->SetParent(Parent());
  effectPart = nullptr;
}

}  // namespace game
