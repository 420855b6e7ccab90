// The numbers and names that the whole service side shares for login ways and channel SDKs.
#pragma once

#include "engine/reflect/described.h"

namespace sdk {

// A login way or channel SDK. The numbers are fixed and have gaps.
ENGINE_ENUM(UniversalSdkType, Unknown = 0, AccountName = 1, Phone = 2, Email = 3, Carrier = 4, SMS = 5,
            HuLuXia = 6, Google = 8, AppleGameCenter = 9, Steam = 10, Guest = 11, Apple = 12, BiliBili = 13,
            ShangYou = 14, Game4399 = 15, GooglePlay = 16, TapTap = 17, SamSung = 18, LianYun233 = 19,
            MoMoYu = 20, KuaiShou = 21, XiaoMi = 22, UC = 23, HeZi4399 = 24, ByteDance = 25, Game7723 = 26,
            BaiDu = 27, FaceBook = 29, HuaWeiOVS = 30);

ENGINE_ENUM(PrivacyPolicyKind, ChinaMainland = 0, None = 1);

ENGINE_ENUM(RealNameSourcePolicy, ThirdPartyChannel = 0, VelkaroServer = 1, VelkaroServerVietnam = 2);
ENGINE_ENUM(RealNameCheckPolicy, LocalClient = 0, LocalClientVietnam = 1, VelkaroServerChina = 2,
            VelkaroServerVietnam = 3);
ENGINE_ENUM(AntiAddictionCheckPolicy, ThirdPartyChannel = 0, VelkaroChinaMainland = 1, VelkaroVietnam = 2);

}  // namespace sdk
