/*
 * Numbers the uses of sounds and music, and tells by number alone whether a use belongs to the
 * interface. Every member has an explicit value, so reordering lines or adding one in a gap leaves
 * the other numbers as they are. The ranges carry meaning: IsForUI looks at the value and not at
 * the heading a member stands under, so a new interface sound needs a free number in the
 * interface's range.
 */
#pragma once

#include "engine/reflect/described.h"

namespace game {

// What a sound or a piece of music is for. The audio settings give each use its clips.
// clang-format off
ENGINE_ENUM(AudioUseType,
  None = 0,
  // Heroes
  Attack = 1, HitEnemy = 2, FootStep = 3, Roll = 4, ShieldDefend = 5, HitEnemyMetal = 6, PlayerHurt = 7,
  PlayerDie = 8, BlinkStart = 14, BlinkEnd = 15, AttackShieldHit = 22, AttackShieldHitMetal = 23,
  SnapFinger = 25, AttackChargeUp = 26, AttackChargeLoop = 27, UseSkill = 28, UseUltraSkill = 29,
  HitEnemyImpact = 31, Parry = 32,
  // Weapons and spells
  SwingLight = 101, SwingHeavy = 102, Thrust = 103, BowShot = 104, ArrowHit = 105, MagicShot = 106,
  MagicHit = 107, FireCast = 108, IceCast = 109, LightningCast = 110, LaserLoop = 111,
  // Loot
  TreasureBoxOpen = 201, TreasureBoxFlash = 202,
  ItemDropCoin = 301, ItemPickCoin = 302, ItemDropDiamond = 303, ItemPickDiamond = 304, ItemDropWeapon = 305,
  ItemPickWeapon = 306, ItemDropPowerUp = 307, ItemPickPowerUp = 308, ItemDropHeart = 309, ItemPickHeart = 310,
  ItemDropPotion = 311, ItemPickPotion = 312, ItemDropPowerUpSpecific = 313, ItemPickPowerUpSpecific = 314,
  // Interface
  UIDefault = 400, UISelect = 403, UIConfirm = 404, UICancel = 405, UIHold = 406, UILocking = 407,
  // Monsters
  EnemySwing = 2001, EnemyShoot = 2002, EnemyCast = 2003, EnemyDie = 2004, EnemyRoar = 2005,
  EnemyHitImpact = 2011, EnemyHitStab = 2012, EnemyHitGround = 2013, EnemySmoke = 2021,
  EnemyBombAlarmA = 2031, EnemyBombAlarmB = 2032, EnemyBellToll = 2041, EnemyTideWash = 2042,
  EnemyRoll = 2607,
  Boss1Chain = 2803, Boss2Bite = 2807, Boss2Chew = 2808, Boss2Shake = 2810, Boss2Spit = 2811,
  // The keep
  DungeonPurchase = 3001, DungeonTransport = 3002, DungeonFloorStab = 3003, DungeonDoorSlide = 3004,
  DungeonSummon = 3005, DungeonTriggerTreasure = 3006, DungeonExitTrigger = 3007, DungeonRayTrap = 3010,
  BreakWood = 3021, BreakPot = 3022, BreakStone = 3023, Rain = 3101,
  ExplosionS = 4001, ExplosionM = 4002, ExplosionL = 4003,
  // Music
  BgmDungeon = 5001, BgmBattleTriggerRoom = 5002, BgmBattleBoss = 5003, BgmBattleElite = 5004,
  BgmMenuStart = 5006, BgmMenuCharacter = 5007, BgmLose = 5008, BgmWin = 5009,
  // Effects
  SkillBuff = 7001, ShieldAbsorb = 7011);
// clang-format on

namespace AudioUseTypeExtensions {

// The interface's sounds are numbered from 400 to 499.
constexpr bool IsForUI(AudioUseType use) {
  // The lower bound is included and the upper one is not: UIDefault at 400 passes, as would 499,
  // while 500 fails. Numbers in the range that no member uses yet, such as 408, pass too, so a
  // sound added there needs no change here. None, being 0, and music such as BgmDungeon at 5001
  // give false.
  return static_cast<int>(use) >= 400 && static_cast<int>(use) < 500;
}

}  // namespace AudioUseTypeExtensions

}  // namespace game
