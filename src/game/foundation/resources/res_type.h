#pragma once

#include <set>

#include "engine/reflect/described.h"

namespace game {

// The kind of a resource, which decides the folder that its name is looked up in.
ENGINE_ENUM(ResType, PrefabUndefined = 0, PrefabSkillEffect = 1, PrefabOtherEffect = 2, PrefabUI = 3,
            PrefabUIScaleL = 4, Icon = 5, IconUnpack = 6, ControllerIcon = 7, SettingsAsset = 8,
            PrefabDecorate = 9, Root = 10, CharacterFace = 11, CharacterImage = 12, CharacterSkeleton = 13,
            CharacterSkeletonExtra = 14, Monster = 15, PrefabMap = 16, PrefabInteractable = 17, Material = 18,
            PrefabBullet = 19, IapImage = 20, MapLight = 21, KeyboardIcon = 22, UI = 23, HelpImage = 24,
            Video = 31, PrefabObjects = 32);

// The templates that code creates by id. Each is named after its member, in the folder of its range.
ENGINE_ENUM(ResDefine, None = 0, ResType_Other = 1000, EnemySkillHint = 1001, ResType_Other_End = 1999,
            ResType_OtherEffect = 2000, BloodHitParticles = 2001, BloodHitParticlesS = 2002,
            EnemyReadyAttack = 2003, RoomLine = 2004, HpRecover = 2005, ResType_OtherEffect_End = 2999);

namespace ResDefineExtensions {
inline constexpr std::string_view CensorSuffix = "Censor";
inline std::string GetFileName(ResDefine res) { return std::string(engine::EnumName(res)); }
inline const std::set<ResDefine> hasCensorVersion{ResDefine::EnemySkillHint,     ResDefine::BloodHitParticles,
                                                  ResDefine::BloodHitParticlesS, ResDefine::EnemyReadyAttack,
                                                  ResDefine::RoomLine,           ResDefine::HpRecover};
inline bool HasCensorVersion(ResDefine res) { return hasCensorVersion.contains(res); }
}  // namespace ResDefineExtensions

}  // namespace game
