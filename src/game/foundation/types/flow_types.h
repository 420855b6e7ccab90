// The enumerations by which the rest of the game talks about scenes, levels and the end of a run.
#pragma once

#include "engine/reflect/described.h"

namespace game {

// Start and SelectCharacter are no scenes of their own: they live on as the menu's sub-scenes.
ENGINE_ENUM(GameScene, None, Start, SelectCharacter, Main, Menu);
ENGINE_ENUM(GameSubScene, None, Start, SelectCharacter);

ENGINE_ENUM(AppQuitType, Unknown, FatalError, InitFailed, QVSDKInitFailed, DisagreePolicy = 10,
            WithdrawPolicyAgreement, PausePanel, TitlePanel, StorageError = 15, OptionsChange, Suspend = 20);
ENGINE_ENUM(GameQuitType, Unknown, GotoTitle, PausePanel, Suspend);

// The run save holds these two.
ENGINE_ENUM(LevelType, Speical = -1, None, Normal, Rest, Boss);
// Guidance is the tutorial. From MonsterTest on they serve the developer tools.
ENGINE_ENUM(SpecialLevelType, None, Guidance = 10, RestLevel, MonsterTest = 100, TestDrops = 200,
            NewGame = 300, JumpLevel = 400);

ENGINE_ENUM(GameEntryType, None, LoadGame, NewGame, NextLevel);
ENGINE_ENUM(GameEndType, GamePassLevel, GameFinished, GameFailed, GameQuit);
ENGINE_ENUM(GameEndSettleType, None, Win = 11, Lose = 21, AboutToLose, Discard = 31);
ENGINE_ENUM(RequestServerResult, NotStarted, Waiting, Received, Failed);

// What the player did with an offer of power-ups.
ENGINE_ENUM(SkillBookChooseType, None, Pick, Refresh, Banish);

ENGINE_ENUM(FloatTextStyle, Normal, RecoverHp, RecoverMp, DamageEnemyS, DamageEnemyM, DamageEnemyL, Fail,
            DamagePlayer, DamageKill = 11);
ENGINE_ENUM(FlashColorType, Hit, Hurt, Critical);

// Within one type the strongest slowing counts; different types multiply.
ENGINE_ENUM(TimeSlowType, None, Hit, Effect, GameProcess, SkillSelectTarget, SkillTimeStop, System);
// What a new slowing does to those that are running.
ENGINE_ENUM(TimeSlowMode, Default, OverrideSameType, OverrideAll, SuspendAll);

}  // namespace game
