#pragma once

#include "engine/reflect/described.h"

namespace game {

// Every screen of the game. The template of a panel is the UI template "Panel" + its name here.
// clang-format off
ENGINE_ENUM(PanelType,
  None = 0, Start = 1, Multiplayer = 2, Options = 3, JoystickSettings = 4, Pause = 5, ConfigTouch = 6,
  CharSelect = 7, HostGame = 8, FindGame = 9, SelectTalents = 10, EnhancePages = 11, EnhanceDone = 12,
  PickWeapon = 13, PickSkill = 14, PickPowerUp = 15, Confirm = 16, Message = 17, Loading = 18,
  CharSelectNew = 19, Heal = 20, AbilitiesRandom = 21, SetBackup = 22, PickWeaponNew = 23, PickItem = 24,
  Policy = 31, Account = 32, Credits = 33, ChangeLog = 36, ServicePages = 37, ExchangeCode = 40,
  ConfirmLarge = 41, MessageLarge = 42, ConfirmMid = 43, Selection = 44, CharSelectPages = 51,
  SelectDifficulty = 52, BindDevice = 61, ReadyPause = 101, MainGamePause = 102, BlockStart = 103,
  Transport = 104, PortalMap = 111, SelectionsConfirm = 151, WaitRebind = 161, FirstControlSettings = 171,
  StorageSelect = 181, UnlockTalents = 201, Rune = 202, ConfirmRune = 203, SellRune = 204, TalentConfirm = 205,
  RuneNPC = 206, PurchaseRuneDetail = 207, PurchaseRuneConfirm = 208, RuneConfirm = 210, RuneConfirmGain = 211,
  LevelUpConfirm = 251, LevelUpConfirmLose = 252, PassAwardConfirm = 253, GetAwardConfirm = 261, AdAwardConfirm = 262,
  IAP = 301,
  IAPDetail = 302, GachaRate = 303, Ad = 321, GuideBook = 401, GuidanceHighlight = 403, InputBindingMap = 411,
  Gallery = 421, MenuOthers = 431, Win = 500, Lose = 501, WinTrue = 502, Movie = 601, BossIntro1 = 602,
  BossIntro2 = 603, BossIntro3 = 604, BossIntro4 = 605, BossIntro4Samurai = 606, BossIntro4Assassin = 607,
  BossIntro4Warrior = 608, PauseItemDescPopup = 701, RuneFusionPreview = 702, GamepadMapping = 703,
  OptionsJoystickBindings = 704, RuneExtraMenu = 705, BlockMask = 801, Return = 999);
// clang-format on

// Which root of the canvas a new UI object goes under.
ENGINE_ENUM(UILayer, Normal, Top, All);

// Who is darkening the screen.
ENGINE_ENUM(FadeBlackUsage, None = 0, UITransition = 1, Transport = 2, Respawn = 3, BossDie = 8, Usage1 = 10,
            Usage2 = 11, Usage3 = 12);

ENGINE_ENUM(CursorType, Default = 0, Arrow = 10, Crosshair = 11);

// FadeIn and FadeInBlack apply only to opening, FadeOut and FadeOutBlack only to closing.
ENGINE_ENUM(PanelTransitionMode, None = -1, Fade = 0, FadeBlack = 1, FadeIn = 8, FadeOut = 9,
            FadeInBlack = 10, FadeOutBlack = 11, Custom = 16);
ENGINE_ENUM(PanelTransitionSpeed, Default, Slow, Fast);

}  // namespace game
