// The hero's side of its skeleton: every animation starts here, and the sprite's callbacks come back here,
// each behind a catch so that one faulty event cannot stop the frame.
#include "engine/core/clock.h"
#include "game/ai/commander/ai_commander.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/events/hud_events.h"
#include "game/fx/audio/audio_manager.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_animation_events.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_skill_run.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Starts the hero's animations and turns the sprite's callbacks into changes of state.
// HookSpriteCallbacks binds the sprite to the hero, and each callback goes through Guarded into a
// `_Real` method. Completion is judged by the animation together with the hero's current state,
// since an animation can end after its state has changed. Loop bookkeeping is shared in
// `skillRun`: OnTryAnimationLoopByEvent_Real fills it and OnAnimationPlay_Real resets it when
// another animation starts. Auto attacks go on or stop by the loopState of the current attack
// record.
constexpr float kReadySkillSpeed = 1.5f;

// Catches std::exception only; what the body changed before it threw stays changed.
template <class Body>
void Guarded(const char* what, Body body) {
  try {
    body();
  } catch (const std::exception& error) {
    LogError("{}: {}", what, error.what());
  }
}

bool EndsWith(std::string_view text, std::string_view end) {
  // The length test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A graze only flashes: it plays nothing of its own and stops nothing. An action that ends under one must
// still give way to Idle, or its last frame stays up and holds the hero as if still acting, for good.
bool IsStaggered(const PlayerEntity& hero) {
  if (hero.IsDead() || hero.IsInStun() || hero.HaveEffect(EffectTypeNew::Uncontrollable)) return true;
  const EffectList* hurts = hero.FindEffectsByType(EffectTypeNew::Hurt);
  return hurts && std::ranges::any_of(*hurts, [](const Ref<EffectStatus>& hurt) {
           return hurt && hurt->data->subType != EffectSubType::HurtFlash;
         });
}

}  // namespace

ObjectSprite* PlayerEntity::SpriteController() const { return GetSpriteController().Get(); }

int PlayerEntity::PlayAnimation(ObjectAnimation animation, const PlayOptions& options) {
  PlayOptions played = options;
  if (animation == ObjectAnimation::Attack || animation == ObjectAnimation::AttackPre ||
      animation == ObjectAnimation::AttackAfterRoll) {
    if (GetPassiveController()) {
      EffectPower power;
      Effects().ProcessEffects(EffectTiming::PlayAttackAnimation, power.ratio, power.value);
      // The effects' ratio multiplies the speed the caller asked for, so 1.5 with a ratio of 2
      // plays at 3. Only the three attack animations are scaled; the others play with the options
      // as given.
      played.speed *= power.ratio;
    }
  }
  ObjectSprite* sprite = SpriteController();
  return sprite ? sprite->PlayAnimation(animation, played) : -1;
}

void PlayerEntity::PlayReviveAnimation() { PlayAnimation(ObjectAnimation::Revive); }

void PlayerEntity::PlayRandomHurtAnimation(float seconds, std::string_view basicAnimationName) {
  RoleEntity::PlayRandomHurtAnimation(seconds, basicAnimationName);
  // The hurt replaces whatever the hero was doing, so the effects' current action is put back to
  // None once the base class has played it.
  if (GetPassiveController()) Effects().SetCurrentAction(AttackActionType::None, 0);
}

void PlayerEntity::PlayAudio(AudioUseType useType, float volume, const Transform* playAtTransform) {
  // A given transform wins, then the mounted one; with neither, the sound plays at Position2D.
  const Transform* at = playAtTransform ? playAtTransform : mountedTransform.Get();
  AudioManager::PlayRandomSfx(useType, at ? Vec2(at->Position()) : Position2D(), volume, GetCharacterId());
}

void PlayerEntity::PlayAudioAtPosition(AudioUseType useType, Vec3 position, float volume) {
  AudioManager::PlayRandomSfx(useType, Vec2(position), volume, GetCharacterId());
}

void PlayerEntity::PlayAudioFollow(AudioUseType useType, float volume, Transform* followTransform) {
  Transform* at = followTransform ? followTransform : mountedTransform.Get();
  // Following needs a transform, so with neither one the sound is dropped, where PlayAudio would
  // still have a position to use.
  if (at) AudioManager::PlayRandomSfx(useType, *at, volume, GetCharacterId());
}

void PlayerEntity::WeaponOut() {
  isWeaponOut = true;
  if (skeletonSprite && CurrentWeaponSetting())
    skeletonSprite->animationPrefix = CurrentWeaponSetting()->animationPrefix;
  OnHudNotice(SkillButtonsNotice{});
}

void PlayerEntity::FakeWeaponOut() {
  if (usingSkillState) usingSkillState->IsUsable = false;
  // Both flags are set, so code that tests isWeaponOut alone sees a drawn weapon. Unlike
  // WeaponOut, this leaves the skeleton's animation prefix as it was.
  isWeaponOut = isFakeWeaponOut = true;
  OnHudNotice(SkillButtonsNotice{});
}

bool PlayerEntity::TryResumeAnimationLoopPause() {
  // The result tells whether a loop was running. The flag is cleared below, so a second call
  // changes nothing.
  if (!skillRun->isAnimationInLoop) return false;
  if (ObjectSprite* sprite = SpriteController()) sprite->ResumeAnimation("PauseReasonEventLoop");
  skillRun->isAnimationInLoop = false;
  return true;
}

// While game time stands still for a skill, its animation still runs.
void PlayerAnimationEvents::LateUpdateSkeleton() {
  if (hero._status != RoleState::Skill) return;
  const bool timeStop = hero.usingSkill && hero.usingSkill->HasFlag(SkillFlag::TimeStop);
  if (!hero.isSelectingSkillTarget && !timeStop) return;
  if (ObjectSprite* sprite = hero.SpriteController()) sprite->ManuallyUpdate(/*realTime=*/true);
}

// The lambdas hold a Ref and test it at each call instead of relying on a bare `this`, since the
// sprite can still report when the hero is gone.
void PlayerEntity::HookSpriteCallbacks(ObjectSprite& sprite) {
  sprite.OnAnimationComplete = [self = Ref(this)](ObjectAnimation animation, std::string_view name,
                                                  int track) {
    if (self) self->OnAnimationComplete(animation, name, track);
  };
  sprite.OnAnimationEvent = [self = Ref(this)](const AnimationEventInfo& event) {
    if (self) self->OnAnimationEvent(event);
  };
  sprite.OnAnimationPlay = [self = Ref(this)](const AnimationChange& change) {
    if (self) self->OnAnimationPlay(change);
  };
  sprite.OnTryAnimationLoopByEvent = [self = Ref(this)](ObjectAnimation animation, bool /*isFrameHold*/) {
    if (!self) return false;
    // Stays false when the handler throws, so a faulty event asks for no further pass instead of
    // looping on.
    bool repeat = false;
    Guarded("OnTryAnimationLoopByEvent",
            [&] { repeat = self->animationEvents->OnTryAnimationLoopByEvent_Real(animation); });
    return repeat;
  };
  sprite.OnAnimationLoopingComplete = [self = Ref(this)](ObjectAnimation animation, std::string_view name,
                                                         int track) {
    if (self) {
      Guarded("OnAnimationLoopingComplete",
              [&] { self->animationEvents->OnAnimationLoopingComplete_Real(animation, name, track); });
    }
  };
}

void PlayerEntity::OnAnimationEvent(const AnimationEventInfo& event) {
  // Events that arrive while the hero is unmounted are logged and dropped before any reaction
  // runs. OnAnimationComplete does the same, while OnAnimationPlay lets them through.
  if (!IsMounted()) {
    LogWarning("!IsMounted but OnAnimationEvent {} {}", DescribeEnum(event.animation).name, event.eventName);
    return;
  }
  Guarded("OnAnimationEvent", [&] { animationEvents->OnAnimationEvent_Real(event); });
}

void PlayerEntity::OnAnimationComplete(ObjectAnimation animation, std::string_view name, int track) {
  if (!IsMounted()) {
    LogWarning("!IsMounted but OnAnimationComplete {}", DescribeEnum(animation).name);
    return;
  }
  Guarded("OnAnimationComplete", [&] { animationEvents->OnAnimationComplete_Real(animation, name, track); });
}

void PlayerEntity::OnAnimationPlay(const AnimationChange& change) {
  Guarded("OnAnimationPlay", [&] { animationEvents->OnAnimationPlay_Real(change); });
}

void PlayerAnimationEvents::OnAnimationPlay_Real(const AnimationChange& change) {
  hero.RoleEntity::OnAnimationPlay(change);
  // The loop state belongs to one animation. Left set, this flag would make the next animation's
  // first loop event skip setting its own time limit.
  hero.skillRun->isAnimationInLoop = false;
  hero.skillRun->animationLoopMaxTime = 0;
  // Compared with the animation being left, so a change between two other animations does not
  // touch the defence.
  if (change.oldAnimation == hero.defendingAnimation) hero.defendingAnimation = ObjectAnimation::None;
}

void PlayerAnimationEvents::OnAnimationComplete_Real(ObjectAnimation animation, std::string_view name,
                                                     int track) {
  const bool inState = [&] {
    switch (animation) {
      case ObjectAnimation::Attack: return hero._status == RoleState::Attack;
      case ObjectAnimation::Skill: return hero._status == RoleState::Skill || hero._status == RoleState::Roll;
      default: return false;
    }
  }();
  bool checked = false;  // The rows after which the hurt and the upper skill are looked at.
  if (animation == ObjectAnimation::Attack && inState) {
    OnAttackAnimationComplete();
  } else if (animation == ObjectAnimation::Skill && hero._status == RoleState::Skill) {
    // A skill that keeps its last pose stays in its state; nothing further in this method ends it.
    if (!hero.usingSkill || hero.usingSkill->loop == AnimationLoop::Keep) return;
    if (name.find("Ready") != std::string_view::npos) {
      // Cutting the first "Ready" out of the name gives the follow-up: SkillReady01 leads to
      // Skill01. When the skeleton has no such animation, the skill ends below like one without a
      // ready phase.
      std::string next(name);
      next.erase(next.find("Ready"), std::string_view("Ready").size());
      if (hero.mountedSceneObject) hero.mountedSceneObject->name = next;
      if (hero.SpriteController() && hero.SpriteController()->HaveAnimation(next)) {
        hero.PlayAnimation(
            ObjectAnimation::Skill,
            {.loop = hero.usingSkill->loop, .name = next, .noMix = true, .speed = kReadySkillSpeed});
        return;
      }
    }
    // A transforming skill keeps its focus. For the others it ends before CheckSkillNext decides
    // what follows.
    if (!hero.usingSkill->HasAction(SkillActionFlag::Transform)) hero.SkillFocusEnd();
    hero.CheckSkillNext();
  } else if (animation == ObjectAnimation::Skill && hero._status == RoleState::Roll) {
    ObjectSprite* sprite = hero.SpriteController();
    const bool hasRoll01 = sprite && sprite->HaveAnimation("Roll01");
    // Only a name that ends in Roll leads on to an ending. Roll01 and RollEnd fail this test, so
    // their own completion goes to Idle. Where the skeleton has both endings, Roll01 wins.
    if (EndsWith(name, "Roll") && sprite && (sprite->HaveAnimation("RollEnd") || hasRoll01)) {
      if (hasRoll01) {
        hero.dodge->EndRollWithLevels();
      } else {
        hero.dodge->EnterRollPreEnd();
        hero.skillRun->animationLoopPassedTime = 0;
      }
    } else {
      hero.GotoIdle();
    }
  } else if (animation == ObjectAnimation::AttackAfterRoll && hero._status == RoleState::RollAttack) {
    hero.GotoIdle();
  } else if (hero._status == RoleState::SpecialAttack) {
    // This row does not ask which animation finished, so any completion ends a special attack. It
    // also stands above the AttackPre row, which is therefore not reached in this state.
    hero.GotoIdle();
    checked = true;
  } else if (animation == ObjectAnimation::Defend && hero._status == RoleState::Defend) {
    if (hero.usingDefendSkillState && hero.usingDefendSkillState->Data() &&
        hero.usingDefendSkillState->Data()->HasAction(SkillActionFlag::SpecialParry)) {
      // Only a special parry ends with its animation; any other defence stays in its state.
      hero.GotoIdle();
    }
  } else if (animation == ObjectAnimation::Parry && hero._status == RoleState::Parry) {
    hero.GotoIdle();
  } else if (animation == ObjectAnimation::ShiftOut && hero._status == RoleState::ShiftOut) {
    // The hero is hidden once the leaving animation has played out, and only if it is still in
    // ShiftOut: one that has come back in the meantime must stay visible.
    hero.Hide(ShowPart::All);
  } else if (animation == ObjectAnimation::WeaponBack && hero._status == RoleState::WeaponBack) {
    hero.GotoIdle();
  } else if (animation == ObjectAnimation::ShiftBack && hero._status == RoleState::Idle) {
    // The state is already Idle while ShiftBack plays, so only the animation has to change.
    hero.PlayAnimation(ObjectAnimation::Idle);
  } else if (animation == ObjectAnimation::AttackPre) {
    hero.OnAttackPreComplete();
  } else if (animation == ObjectAnimation::Revive && hero._status == RoleState::Revive) {
    hero.GotoIdle();
  } else {
    if (animation != ObjectAnimation::Idle && hero._status == RoleState::Idle && !IsStaggered(hero)) {
      hero.PlayAnimation(ObjectAnimation::Idle);
    }
    checked = true;
  }
  if (!checked) return;
  if (animation == ObjectAnimation::Hurt) {
    // RoleEntity is given the name without the weapon's prefix: with the prefix Bow, BowHurt01 is
    // passed on as Hurt01.
    std::string bare(name);
    const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
    if (weapon && !weapon->animationPrefix.empty() && bare.starts_with(weapon->animationPrefix)) {
      bare.erase(0, weapon->animationPrefix.size());
    }
    hero.RoleEntity::OnAnimationComplete(animation, bare, track);
  } else if (animation == ObjectAnimation::SkillUp) {
    hero.usingUpperSkillState = nullptr;
    // Only the track that finished is cleared; the animation under the upper skill plays on.
    if (ObjectSprite* sprite = hero.SpriteController()) sprite->ClearAnimation(track);
  }
}

// The decisions of an attack's end: loop again, end a loop, or let the state end.
void PlayerAnimationEvents::OnAttackAnimationComplete() {
  AttackRecord record = hero.GetCurrentAttackStatus();
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  if (record && hero.CanWeaponAutoAttack()) {
    if (record->loopState == AttackActionLoopState::Loop) {
      hero.EndLoopAttack(false, true);
      return;
    }
    // A single attack has reached its end. An empty magazine stops it with the no-bullets notice,
    // a combo that can auto attack turns into a loop, and anything else falls through to the
    // ordinary end of the state.
    if (record->loopState == AttackActionLoopState::None) {
      if (hero.IsBulletsEmpty()) {
        hero.EndLoopAttack(true, true);
        return;
      }
      if (hero.CanComboAutoAttack()) {
        hero.StartLoopAttack();
        return;
      }
    }
  } else if (record && weapon && weapon->isKeepAttack) {
    // Reached by keep-attack weapons that cannot auto attack; their attack is closed without the
    // no-bullets notice.
    hero.EndLoopAttack(false, true);
    return;
  }
  // Marks the state as ending without leaving it. The returns above skip this, because
  // EndLoopAttack and StartLoopAttack take over there.
  hero.isCurrentStateEnding = true;
  if (hero.aiCommander) hero.aiCommander->OnAttackAnimationEnd();
}

void PlayerAnimationEvents::OnAnimationLoopingComplete_Real(ObjectAnimation animation,
                                                            std::string_view /*name*/, int /*track*/) {
  if (animation != ObjectAnimation::Attack || hero._status != RoleState::Attack) return;
  AttackRecord record = hero.GetCurrentAttackStatus();
  // Only a pass of a running loop is handled, so an attack whose loop is already being ended is
  // not started again.
  if (!record || record->loopState != AttackActionLoopState::Loop) return;
  if (hero.IsBulletsEmpty()) {
    hero.EndLoopAttack(true, true);
  } else if (!hero.CanComboAutoAttack()) {
    hero.EndLoopAttack(false, true);
  } else {
    // Each pass is an attack of its own, so its first event may turn the hero towards the target
    // again.
    hero.attackState->isAttackFaced = false;
    AttackRecord next = hero.StartNewAttackId(AttackActionType::LightAttack, PlayerEntity::SkillNumAttack,
                                              hero.currentUsingCombo);
    // The new record has to be marked too: its loopState starts as None, and the next pass would
    // return at the check above.
    next->loopState = AttackActionLoopState::Loop;
  }
}

bool PlayerAnimationEvents::OnTryAnimationLoopByEvent_Real(ObjectAnimation animation) {
  // The first loop event of an animation sets the limits. Later passes leave them alone until
  // OnAnimationPlay_Real clears the flag.
  if (!hero.skillRun->isAnimationInLoop) {
    if (hero._status == RoleState::Skill) {
      hero.skillRun->animationLoopMaxTime =
          hero.usingSkillState ? hero.usingSkillState->GetFloat(SkillParameter::DurationLoop) : 0;
      hero.skillRun->animationLoopPassedTime = 0;
    }
    hero.skillRun->isAnimationInLoop = true;
  }
  bool repeat = true;
  if (animation == ObjectAnimation::Skill && hero.usingSkill && hero.usingSkillState) {
    if (hero.usingSkill->HasParam(SkillParameter::CountLoop)) {
      // Raised before the test: starting from zero, a CountLoop of 3 repeats at 1 and 2 and
      // refuses at 3, so the looped part plays three times.
      ++hero.skillRun->loopCount;
      repeat = hero.skillRun->loopCount < hero.usingSkillState->GetInt(SkillParameter::CountLoop);
    }
    // `repeat` is not consulted here, so the pass that ends the loop starts its repeat cast as
    // well.
    if (hero.Effects().HaveEffect(EffectTypeNew::SkillRepeat) &&
        hero.usingSkill->HasParam(SkillParameter::RepeatCastOnLoop)) {
      hero.ammo->StartSkillRepeatCast(
          hero.SkillRepeatCastCoroutine(hero.usingSkillState->GetInt(SkillParameter::RepeatCastOnLoop)));
    }
    if (hero.usingSkill->HasAction(SkillActionFlag::SpecialRoll)) {
      // A positive extra time from the dodge replaces the limit set above and restarts its count.
      // Without extra time the loop is refused and the roll moves on.
      if (hero.dodge->RollAnimationLongAddTime() > 0) {
        hero.skillRun->animationLoopMaxTime = hero.dodge->RollAnimationLongAddTime();
        hero.skillRun->animationLoopPassedTime = 0;
        hero.skillRun->isAnimationInLoop = true;
        hero.dodge->SetRollAnimationLooping(true);
        LogInfo("isRollAnimationLooping {}", hero.dodge->IsRollAnimationLooping());
        LogInfo("animationLoopMaxTime {}", hero.skillRun->animationLoopMaxTime);
      } else {
        repeat = false;
      }
    }
  }
  if (hero._status == RoleState::Attack) {
    // An empty magazine stops the loop before a new attack id is taken for a shot that could not
    // be made.
    if (hero.IsBulletsEmpty()) {
      hero.ShowFailMessageML(MLKey::game_battle_noArrow);
      if (ObjectSprite* sprite = hero.SpriteController()) sprite->BreakLoop(0);
      return false;
    }
    hero.StartNewAttackId(AttackActionType::LightAttack, PlayerEntity::SkillNumAttack,
                          hero.currentUsingCombo);
  }
  if (!repeat) {
    // The sprite is told to break its loop in addition to getting false back.
    if (ObjectSprite* sprite = hero.SpriteController()) sprite->BreakLoop(0);
  }
  return repeat;
}

}  // namespace game
