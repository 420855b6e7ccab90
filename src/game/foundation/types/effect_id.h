#pragma once

#include "engine/reflect/described.h"

namespace game {

// The effects that code adds by itself. The content must define each of them.
ENGINE_ENUM(EffectId, None = 0, EnemyDead = 20, EnemyDeadFadeOut = 39, Boss1StunOnWall = 47,
            PlayerRollInvincible = 50, EnemyGhost = 52, FadeOut = 54, FadeIn = 55, FadeInStrong = 60,
            ShiftFadeOut = 68, ShiftFadeIn = 69, SummonDuration = 71, BackupSkill = 101, Attracted = 109,
            PlayerBlinkInvincible = 110, EnemyHurtS = 2001, HurtFlash = 2001, PlayerHurtS = 2002,
            PlayerHurtFlash = 2002, PlayerHurtDefend = 2003, EnemyHurtDefend = 2004, EnemyHurtM = 2005,
            EnemyHurtL = 2006, EnemyHurtParried = 2007, PlayerHurtM = 2008, PlayerHurtL = 2009,
            PlayerHurtProtect = 2010, RoleHurtProtect = 2010, PlayerHurtProtectStand = 2011,
            PlayerHurtParried = 2012, ObjectHurtFlash = 2013, BossHurtPhaseChange = 2014,
            PlayerHurtParryFlash = 2015, PlayerRecoverHp = 2016, PlayerRecoverMp = 2017, PlayerHurtDie = 2022,
            BossHurtFlash = 2025);

}  // namespace game
