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
#include "game/flow/game_controller.h"
#include "game/fx/audio/audio_manager.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_skill_run.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr float kReadySkillSpeed = 1.5f;

template <class Body>
void Guarded(const char* what, Body body) {
  try {
    body();
  } catch (const std::exception& error) {
    LogError("{}: {}", what, error.what());
  }
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A graze only flashes: it plays nothing of its own and stops nothing. An action that ends under one must
// still give way to Idle, or its last frame stays up and holds the hero as if still acting, for good.
bool IsStaggered(const PlayerEntity& hero) {
  if (hero.IsDead() || hero.IsInStun() || hero.HaveEffect(EffectTypeNew::Uncontrollable)) return true;
  return std::ranges::any_of(hero.FindEffectsByType(EffectTypeNew::Hurt), [](const Ref<EffectStatus>& hurt) {
    return hurt->data->subType != EffectSubType::HurtFlash;
  });
}

}  // namespace

ObjectSprite* PlayerEntity::SpriteController() const { return GetSpriteController().Get(); }

int PlayerEntity::PlayAnimation(ObjectAnimation animation, const PlayOptions& options) {
  PlayOptions played = options;
  if (animation == ObjectAnimation::Attack || animation == ObjectAnimation::AttackPre ||
      animation == ObjectAnimation::AttackAfterRoll) {
    if (GetPassiveController())
      played.speed *= Effects().ProcessEffects(EffectTiming::PlayAttackAnimation).ratio;
  }
  ObjectSprite* sprite = SpriteController();
  return sprite ? sprite->PlayAnimation(animation, played) : -1;
}

void PlayerEntity::PlayReviveAnimation() { PlayAnimation(ObjectAnimation::Revive); }

void PlayerEntity::PlayRandomHurtAnimation(float seconds, std::string_view basicAnimationName) {
  RoleEntity::PlayRandomHurtAnimation(seconds, basicAnimationName);
  if (GetPassiveController()) Effects().SetCurrentAction(AttackActionType::None, 0);
}

void PlayerEntity::PlayAudio(AudioUseType useType, float volume, const Transform* playAtTransform) {
  const Transform* at = playAtTransform ? playAtTransform : mountedTransform.Get();
  AudioManager::PlayRandomSfx(useType, at ? Vec2(at->Position()) : Position2D(), volume, GetCharacterId());
}

void PlayerEntity::PlayAudioAtPosition(AudioUseType useType, Vec3 position, float volume) {
  AudioManager::PlayRandomSfx(useType, Vec2(position), volume, GetCharacterId());
}

void PlayerEntity::PlayAudioFollow(AudioUseType useType, float volume, Transform* followTransform) {
  Transform* at = followTransform ? followTransform : mountedTransform.Get();
  if (at) AudioManager::PlayRandomSfx(useType, *at, volume, GetCharacterId());
}

void PlayerEntity::WeaponOut() {
  isWeaponOut = true;
  if (skeletonSprite && CurrentWeaponSetting())
    skeletonSprite->animationPrefix = CurrentWeaponSetting()->animationPrefix;
  if (GameController* controller = GameController::Instance()) controller->UpdateSkillButtons();
}

void PlayerEntity::FakeWeaponOut() {
  if (usingSkillState) usingSkillState->IsUsable = false;
  isWeaponOut = isFakeWeaponOut = true;
  if (GameController* controller = GameController::Instance()) controller->UpdateSkillButtons();
}

bool PlayerEntity::TryResumeAnimationLoopPause() {
  if (!skillRun->isAnimationInLoop) return false;
  if (ObjectSprite* sprite = SpriteController()) sprite->ResumeAnimation("PauseReasonEventLoop");
  skillRun->isAnimationInLoop = false;
  return true;
}

// While game time stands still for a skill, its animation still runs.
void PlayerEntity::LateUpdateSkeleton() {
  if (_status != RoleState::Skill) return;
  const bool timeStop = usingSkill && usingSkill->HasFlag(SkillFlag::TimeStop);
  if (!isSelectingSkillTarget && !timeStop) return;
  if (ObjectSprite* sprite = SpriteController()) sprite->ManuallyUpdate(/*realTime=*/true);
}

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
    bool repeat = false;
    Guarded("OnTryAnimationLoopByEvent", [&] { repeat = self->OnTryAnimationLoopByEvent_Real(animation); });
    return repeat;
  };
  sprite.OnAnimationLoopingComplete = [self = Ref(this)](ObjectAnimation animation, std::string_view name,
                                                         int track) {
    if (self) {
      Guarded("OnAnimationLoopingComplete",
              [&] { self->OnAnimationLoopingComplete_Real(animation, name, track); });
    }
  };
}

void PlayerEntity::OnAnimationEvent(const AnimationEventInfo& event) {
  if (!IsMounted()) {
    LogWarning("!IsMounted but OnAnimationEvent {} {}", DescribeEnum(event.animation).name, event.name);
    return;
  }
  Guarded("OnAnimationEvent", [&] { OnAnimationEvent_Real(event); });
}

void PlayerEntity::OnAnimationComplete(ObjectAnimation animation, std::string_view name, int track) {
  if (!IsMounted()) {
    LogWarning("!IsMounted but OnAnimationComplete {}", DescribeEnum(animation).name);
    return;
  }
  Guarded("OnAnimationComplete", [&] { OnAnimationComplete_Real(animation, name, track); });
}

void PlayerEntity::OnAnimationPlay(const AnimationChange& change) {
  Guarded("OnAnimationPlay", [&] { OnAnimationPlay_Real(change); });
}

void PlayerEntity::OnAnimationPlay_Real(const AnimationChange& change) {
  RoleEntity::OnAnimationPlay(change);
  skillRun->isAnimationInLoop = false;
  skillRun->animationLoopMaxTime = 0;
  if (change.oldAnimation == defendingAnimation) defendingAnimation = ObjectAnimation::None;
}

void PlayerEntity::OnAnimationComplete_Real(ObjectAnimation animation, std::string_view name, int track) {
  const bool inState = [&] {
    switch (animation) {
      case ObjectAnimation::Attack: return _status == RoleState::Attack;
      case ObjectAnimation::Skill: return _status == RoleState::Skill || _status == RoleState::Roll;
      default: return false;
    }
  }();
  bool checked = false;  // The rows after which the hurt and the upper skill are looked at.
  if (animation == ObjectAnimation::Attack && inState) {
    OnAttackAnimationComplete();
  } else if (animation == ObjectAnimation::Skill && _status == RoleState::Skill) {
    if (!usingSkill || usingSkill->loop == AnimationLoop::Keep) return;
    if (name.find("Ready") != std::string_view::npos) {
      std::string next(name);
      next.erase(next.find("Ready"), std::string_view("Ready").size());
      if (mountedSceneObject) mountedSceneObject->name = next;
      if (SpriteController() && SpriteController()->HaveAnimation(next)) {
        PlayAnimation(ObjectAnimation::Skill,
                      {.loop = usingSkill->loop, .name = next, .noMix = true, .speed = kReadySkillSpeed});
        return;
      }
    }
    if (!usingSkill->HasAction(SkillActionFlag::Transform)) SkillFocusEnd();
    CheckSkillNext();
  } else if (animation == ObjectAnimation::Skill && _status == RoleState::Roll) {
    ObjectSprite* sprite = SpriteController();
    const bool hasRoll01 = sprite && sprite->HaveAnimation("Roll01");
    if (EndsWith(name, "Roll") && sprite && (sprite->HaveAnimation("RollEnd") || hasRoll01)) {
      if (hasRoll01) {
        dodge->EndRollWithLevels();
      } else {
        dodge->isInRollPreEnd = true;
        skillRun->animationLoopPassedTime = 0;
      }
    } else {
      GotoIdle();
    }
  } else if (animation == ObjectAnimation::AttackAfterRoll && _status == RoleState::RollAttack) {
    GotoIdle();
  } else if (_status == RoleState::SpecialAttack) {
    GotoIdle();
    checked = true;
  } else if (animation == ObjectAnimation::Defend && _status == RoleState::Defend) {
    if (usingDefendSkillState && usingDefendSkillState->Data() &&
        usingDefendSkillState->Data()->HasAction(SkillActionFlag::SpecialParry)) {
      GotoIdle();
    }
  } else if (animation == ObjectAnimation::Parry && _status == RoleState::Parry) {
    GotoIdle();
  } else if (animation == ObjectAnimation::ShiftOut && _status == RoleState::ShiftOut) {
    Hide(ShowPart::All);
  } else if (animation == ObjectAnimation::WeaponBack && _status == RoleState::WeaponBack) {
    GotoIdle();
  } else if (animation == ObjectAnimation::ShiftBack && _status == RoleState::Idle) {
    PlayAnimation(ObjectAnimation::Idle);
  } else if (animation == ObjectAnimation::AttackPre) {
    OnAttackPreComplete();
  } else if (animation == ObjectAnimation::Revive && _status == RoleState::Revive) {
    GotoIdle();
  } else {
    if (animation != ObjectAnimation::Idle && _status == RoleState::Idle && !IsStaggered(*this)) {
      PlayAnimation(ObjectAnimation::Idle);
    }
    checked = true;
  }
  if (!checked) return;
  if (animation == ObjectAnimation::Hurt) {
    std::string bare(name);
    const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
    if (weapon && !weapon->animationPrefix.empty() && bare.starts_with(weapon->animationPrefix)) {
      bare.erase(0, weapon->animationPrefix.size());
    }
    RoleEntity::OnAnimationComplete(animation, bare, track);
  } else if (animation == ObjectAnimation::SkillUp) {
    usingUpperSkillState = nullptr;
    if (ObjectSprite* sprite = SpriteController()) sprite->ClearAnimation(track);
  }
}

// The decisions of an attack's end: loop again, end a loop, or let the state end.
void PlayerEntity::OnAttackAnimationComplete() {
  AttackRecord record = GetCurrentAttackStatus();
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (record && CanWeaponAutoAttack()) {
    if (record->loopState == AttackActionLoopState::Loop) {
      EndLoopAttack(false, true);
      return;
    }
    if (record->loopState == AttackActionLoopState::None) {
      if (IsBulletsEmpty()) {
        EndLoopAttack(true, true);
        return;
      }
      if (CanComboAutoAttack()) {
        StartLoopAttack();
        return;
      }
    }
  } else if (record && weapon && weapon->isKeepAttack) {
    EndLoopAttack(false, true);
    return;
  }
  isCurrentStateEnding = true;
  if (aiCommander) aiCommander->OnAttackAnimationEnd();
}

void PlayerEntity::OnAnimationLoopingComplete_Real(ObjectAnimation animation, std::string_view /*name*/,
                                                   int /*track*/) {
  if (animation != ObjectAnimation::Attack || _status != RoleState::Attack) return;
  AttackRecord record = GetCurrentAttackStatus();
  if (!record || record->loopState != AttackActionLoopState::Loop) return;
  if (IsBulletsEmpty()) {
    EndLoopAttack(true, true);
  } else if (!CanComboAutoAttack()) {
    EndLoopAttack(false, true);
  } else {
    attackState->isAttackFaced = false;
    AttackRecord next = StartNewAttackId(AttackActionType::LightAttack, SkillNumAttack, currentUsingCombo);
    next->loopState = AttackActionLoopState::Loop;
  }
}

bool PlayerEntity::OnTryAnimationLoopByEvent_Real(ObjectAnimation animation) {
  if (!skillRun->isAnimationInLoop) {
    if (_status == RoleState::Skill) {
      skillRun->animationLoopMaxTime =
          usingSkillState ? usingSkillState->GetFloat(SkillParameter::DurationLoop) : 0;
      skillRun->animationLoopPassedTime = 0;
    }
    skillRun->isAnimationInLoop = true;
  }
  bool repeat = true;
  if (animation == ObjectAnimation::Skill && usingSkill && usingSkillState) {
    if (usingSkill->HasParam(SkillParameter::CountLoop)) {
      ++skillRun->loopCount;
      repeat = skillRun->loopCount < usingSkillState->GetInt(SkillParameter::CountLoop);
    }
    if (Effects().HaveEffect(EffectTypeNew::SkillRepeat) &&
        usingSkill->HasParam(SkillParameter::RepeatCastOnLoop)) {
      ammo->skillRepeatCastCoroutine =
          StartRoutine(SkillRepeatCastCoroutine(usingSkillState->GetInt(SkillParameter::RepeatCastOnLoop)));
    }
    if (usingSkill->HasAction(SkillActionFlag::SpecialRoll)) {
      if (dodge->rollAnimationLongAddTime > 0) {
        skillRun->animationLoopMaxTime = dodge->rollAnimationLongAddTime;
        skillRun->animationLoopPassedTime = 0;
        dodge->isRollAnimationLooping = skillRun->isAnimationInLoop = true;
        LogInfo("isRollAnimationLooping {}", dodge->isRollAnimationLooping);
        LogInfo("animationLoopMaxTime {}", skillRun->animationLoopMaxTime);
      } else {
        repeat = false;
      }
    }
  }
  if (_status == RoleState::Attack) {
    if (IsBulletsEmpty()) {
      ShowFailMessageML(MLKey::game_battle_noArrow);
      if (ObjectSprite* sprite = SpriteController()) sprite->BreakLoop(0);
      return false;
    }
    StartNewAttackId(AttackActionType::LightAttack, SkillNumAttack, currentUsingCombo);
  }
  if (!repeat) {
    if (ObjectSprite* sprite = SpriteController()) sprite->BreakLoop(0);
  }
  return repeat;
}

}  // namespace game
